// The live settings without a display: what start-up loads from option.ini, the text
// boxes' rules and the change signals.
#include "settings/optionfile.h"
#include "settings/searchscope.h"
#include "settings/settingsmodel.h"

#include "support/testsupport.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel;
using settings::SettingsModel;

namespace {

// Per the table, the count rule turns empty or zero text into 30, caps values at 65535 and
// otherwise keeps the text. The strip rule caps values at 500 and keeps all else as typed, so ""
// and "00" stay as they are.
TEST(SettingsRules, TheNumberTextsEndWithinTheirRanges)
{
    const struct
    {
        const char *typed;
        const char *count;
        const char *seepix;
    } cases[] = {
        {"", "30", ""},
        {"0", "30", "0"},
        {"00", "30", "00"},
        {"7", "7", "7"},
        {"65535", "65535", "500"},
        {"65536", "65535", "500"},
        {"70000", "65535", "500"},
        {"500", "500", "500"},
        {"501", "501", "500"},
        {"600", "600", "500"},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_EQ(settings::entriesPerColumnRule(typed), QString::fromLatin1(c.count)) << c.typed;
        EXPECT_EQ(settings::autoHideStripRule(typed), QString::fromLatin1(c.seepix)) << c.typed;
    }
}

// What a load leaves in the model, as a row of expectations.
struct Loaded
{
    const char *behaviour;
    const char *ini; // nullptr: no option.ini at all
    // The ten switches as '0'/'1', Check0 first.
    const char *switches;
    const char *strip;
    const char *perColumn;
    int perColumnValue;
    int mainPresence;
    int videoPresence;
    SettingsModel::SearchScope scope;
    const char *target; // the drive or the folders, by the scope
    std::array<int, 3> icons;
    // Parsed from the [list] key "list". In the second row "9,3,x,,3" yields {3, 9}: non-numbers
    // and empty parts drop, doubles merge and the result is sorted.
    QList<int> fileTypes;
};

TEST(SettingsModel, LoadTakesEachKeyAsStartUpDoes)
{
    using Scope = SettingsModel::SearchScope;
    // Second row: key and section names match regardless of case (check1 under [CHECK]). The
    // slider keys set the three icons by position, with negatives kept. option3=8 picks one drive
    // and 9 picks folders. Third row: count=123456 is cut to five characters, giving 12345.
    // seepix=9999 is ruled down to 500.
    const Loaded rows[] = {
        {"without a settings file every switch is off and the texts read 0",
         nullptr,
         "0000000000",
         "0",
         "30",
         30,
         0,
         4,
         Scope::Folders,
         "0",
         {0, 0, 0},
         {}},
        {"each key in its place; values a switch cannot take leave it as it was",
         "[CHECK]\r\ncheck1=1\r\nCheck3=\r\nCheck4=abc\r\nCheck5=2\r\nCheck8=1\r\n"
         "[window]\r\nseepix=50\r\n[menu]\r\ncount=25\r\n"
         "[slider]\r\nslider2=3\r\nslider3=-2\r\n"
         "[options]\r\noption1=2\r\noption2=6\r\noption3=8\r\ntext=/mnt/\r\n"
         "[list]\r\nlist=9,3,x,,3\r\nlist2=1000\r\n",
         "0100110010",
         "50",
         "25",
         25,
         2,
         6,
         Scope::OneDrive,
         "/mnt/",
         {0, 3, -2},
         {3, 9}},
        {"texts cut to their boxes and ruled; presence outside a window's options is its first",
         "[window]\r\nseepix=9999\r\n[menu]\r\ncount=123456\r\n"
         "[slider]\r\nslider1=x\r\n"
         "[options]\r\noption1=7\r\noption2=2\r\noption3=9\r\ntext=/a/|/b/\r\n",
         "0000000000",
         "500",
         "12345",
         12345,
         0,
         4,
         Scope::Folders,
         "/a/|/b/",
         {0, 0, 0},
         {}},
        {"an empty or zero count is 30, an empty strip stays empty",
         "[window]\r\nseepix=\r\n[menu]\r\ncount=\r\n[options]\r\noption3=8\r\n",
         "0000000000",
         "",
         "30",
         30,
         0,
         4,
         Scope::OneDrive,
         "0",
         {0, 0, 0},
         {}},
    };
    for (const Loaded &row : rows) {
        SCOPED_TRACE(row.behaviour);
        QTemporaryDir dir;
        const OptionFile options = OptionFile::inFolder(dir.path() + QLatin1Char('/'));
        // With no file written, every key reads as absent.
        if (row.ini) {
            ASSERT_TRUE(test::writeFile(options.path(), row.ini));
        }
        SettingsModel model;
        // Every switch on beforehand shows which ones the load leaves alone.
        for (int k = 0; k < SettingsModel::kSwitches; ++k)
            model.setOn(SettingsModel::Switch(k), k == 4 || k == 5);
        model.load(options);

        for (int k = 0; k < SettingsModel::kSwitches; ++k)
            EXPECT_EQ(model.isOn(SettingsModel::Switch(k)), row.switches[k] == '1') << "Check" << k;
        EXPECT_EQ(model.autoHideStripText(), QString::fromUtf8(row.strip));
        EXPECT_EQ(model.entriesPerColumnText(), QString::fromUtf8(row.perColumn));
        EXPECT_EQ(model.entriesPerColumn(), row.perColumnValue);
        EXPECT_EQ(model.mainPresence(), row.mainPresence);
        EXPECT_EQ(model.videoPresence(), row.videoPresence);
        EXPECT_EQ(model.searchScope(), row.scope);
        const QString target = QString::fromUtf8(row.target);
        // The other of drive and folders keeps the dialog's design text.
        if (row.scope == Scope::OneDrive) {
            EXPECT_EQ(model.searchDrive(), target);
            EXPECT_EQ(model.searchFolders(), defaultSearchFolders());
        } else {
            EXPECT_EQ(model.searchFolders(), target);
            EXPECT_EQ(model.searchDrive(), allDrivesText());
        }
        for (int k = 0; k < SettingsModel::kIcons; ++k)
            EXPECT_EQ(model.icon(SettingsModel::Icon(k)), row.icons[size_t(k)]) << "icon " << k;
        EXPECT_EQ(model.fileTypes(), row.fileTypes);
    }
}

TEST(SettingsModel, AnIconPastTheIconListIsTheFirstAndNamesItsFile)
{
    SettingsModel model;
    // With three icons the last position is 2. Position 2 stays, 5 is past the end and falls back
    // to 0, and -1 is left as set and names no file.
    model.setMainIcon(2);
    model.setVideoIcon(5);
    model.setFileTypeIcon(-1);
    model.setIcons({QStringLiteral("a.ico"), QStringLiteral("b.ico"), QStringLiteral("c.ico")});
    EXPECT_EQ(model.lastIconPosition(), 2);
    EXPECT_EQ(model.mainIcon(), 2);
    EXPECT_EQ(model.videoIcon(), 0);
    EXPECT_EQ(model.fileTypeIcon(), -1) << "only a position past the end is taken back";
    EXPECT_EQ(model.iconFile(SettingsModel::MainIcon), QStringLiteral("c.ico"));
    EXPECT_EQ(model.iconFile(SettingsModel::FileTypeIcon), QString());

    // An empty list moves the last position to 0 and brings the main icon back to 0, which names
    // no file.
    model.setIcons({});
    EXPECT_EQ(model.lastIconPosition(), 0);
    EXPECT_EQ(model.mainIcon(), 0);
    EXPECT_EQ(model.iconFile(SettingsModel::MainIcon), QString());
}

// Another value of a property's type than the one it holds.
QVariant otherValue(const QVariant &value)
{
    // Each branch returns a value unequal to its input: booleans flip, ints rise by one, and
    // strings alternate between 7 and 8. Each write therefore changes the property.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return !value.toBool();
    case QMetaType::Int:
        return value.toInt() + 1;
    case QMetaType::QString:
        // Short digit strings, which the rules test shows the number rules keep as typed (7 gives
        // 7).
        return value.toString() == QLatin1String("7") ? QStringLiteral("8") : QStringLiteral("7");
    case QMetaType::QStringList:
        // Long enough that no icon position is taken back.
        return QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    default:
        break;
    }
    // These types are not covered by the switch on typeId, so they are matched by meta type
    // instead.
    if (value.metaType() == QMetaType::fromType<QList<int>>())
        return QVariant::fromValue(QList<int>{2, 4});
    if (value.metaType() == QMetaType::fromType<SettingsModel::SearchScope>()) {
        return QVariant::fromValue(value.value<SettingsModel::SearchScope>() ==
                                           SettingsModel::SearchScope::OneDrive
                                       ? SettingsModel::SearchScope::Folders
                                       : SettingsModel::SearchScope::OneDrive);
    }
    // An invalid value fails the test with the property's type name, flagging a type this helper
    // does not handle.
    return {};
}

TEST(SettingsModel, EverySettingSignalsItsOwnChangeOnceAndNoOther)
{
    SettingsModel model;
    const QMetaObject &meta = SettingsModel::staticMetaObject;
    // Counts only the model's own properties, starting from propertyOffset, so inherited QObject
    // properties are left out.
    ASSERT_EQ(meta.propertyCount() - meta.propertyOffset(), 23);
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        SCOPED_TRACE(property.name());
        ASSERT_TRUE(property.hasNotifySignal());
        // Every signal of the model is watched, to see that only this one fires.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        int own = -1;
        for (int p = meta.propertyOffset(); p < meta.propertyCount(); ++p) {
            if (p == i)
                own = int(spies.size());
            // The '2' prefix is the marker that Qt's SIGNAL macro puts before a signature, which
            // lets QSignalSpy take the signature as text.
            spies.push_back(std::make_unique<QSignalSpy>(
                &model, QByteArray("2" + meta.property(p).notifySignal().methodSignature())));
        }
        const QVariant before = property.read(&model);
        const QVariant changed = otherValue(before);
        ASSERT_TRUE(changed.isValid()) << property.typeName();
        ASSERT_TRUE(property.write(&model, changed));
        EXPECT_EQ(property.read(&model), changed);
        // Writing the same value a second time must not signal again, which the expected count of
        // 1 checks.
        ASSERT_TRUE(property.write(&model, changed));
        for (size_t s = 0; s < spies.size(); ++s)
            EXPECT_EQ(spies[s]->count(), int(s) == own ? 1 : 0) << "signal of property " << s;
        // The first argument of the one emission must be the new value.
        EXPECT_EQ(spies[size_t(own)]->first().value(0), changed) << "carries the new value";
    }
}

} // namespace
