// File-type association on a temporary XDG home: the desktop entry, its icon, and the
// defaults in mimeapps.list beside other programs' lines.
#include "app/filetypeassociation.h"
#include "platform/associations.h"
#include "platform/filelocations.h"
#include "platform/inifile.h"
#include "platform/mediatypes.h"
#include "settings/optionfile.h"
#include "support/application.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel;
using platform::AssociationStore;

namespace {

const QString kId = QStringLiteral("zirbel.desktop");

TEST(MimeappsDefaults, ClaimsAndReleasesOnlyItsOwnLines)
{
    // Another program's file with CRLF line ends, a comment line and both sections; the player is
    // listed in an Added Associations line too, and the cases show that only lines under Default
    // Applications are claimed or released.
    const QByteArray others = "# kept\r\n"
                              "[Added Associations]\r\n"
                              "audio/mpeg=zirbel.desktop;vlc.desktop;\r\n"
                              "\r\n"
                              "[Default Applications]\r\n"
                              "audio/ogg=vlc.desktop\r\n"
                              "audio/mpeg=vlc.desktop\r\n"
                              "audio/x-wav=zirbel.desktop\r\n"
                              "video/mpeg=zirbel.desktop;mpv.desktop;\r\n"
                              "audio/flac=zirbel.desktop\r\n";
    // Each case runs before through withDefaults with the claim and release lists and expects
    // after byte for byte; name labels a failing case.
    const struct
    {
        const char *name;
        QByteArray before;
        QStringList claim;
        QStringList release;
        QByteArray after;
    } cases[] = {
        {"a claimed type replaces another program's default, a released one of ours goes, "
         "another program's stays",
         others,
         {QStringLiteral("audio/mpeg"), QStringLiteral("audio/x-aiff")},
         {QStringLiteral("audio/x-wav"), QStringLiteral("audio/ogg"), QStringLiteral("video/mpeg")},
         "# kept\r\n"
         "[Added Associations]\r\n"
         "audio/mpeg=zirbel.desktop;vlc.desktop;\r\n"
         "\r\n"
         "[Default Applications]\r\n"
         "audio/ogg=vlc.desktop\r\n"
         "audio/mpeg=zirbel.desktop\r\n"
         "video/mpeg=mpv.desktop;\r\n"
         "audio/flac=zirbel.desktop\r\n"
         "audio/x-aiff=zirbel.desktop\n"},
        {"no file yet",
         "",
         {QStringLiteral("audio/mpeg")},
         {},
         "[Default Applications]\naudio/mpeg=zirbel.desktop\n"},
        {"no defaults section, no last line end",
         "[Added Associations]\naudio/ogg=vlc.desktop;",
         {QStringLiteral("audio/mpeg")},
         {},
         "[Added Associations]\naudio/ogg=vlc.desktop;\n"
         "[Default Applications]\naudio/mpeg=zirbel.desktop\n"},
        {"new defaults join the section, not the one after it",
         "[Default Applications]\naudio/ogg=vlc.desktop\n\n[Added Associations]\nx/y=a;\n",
         {QStringLiteral("audio/mpeg")},
         {},
         "[Default Applications]\naudio/ogg=vlc.desktop\naudio/mpeg=zirbel.desktop\n\n"
         "[Added Associations]\nx/y=a;\n"},
        {"nothing to do leaves every byte", others, {}, {QStringLiteral("audio/ogg")}, others},
        {"a released default of ours is found with blanks around the value",
         "[Default Applications]\r\naudio/ogg = zirbel.desktop \r\n"
         "audio/mpeg=\tzirbel.desktop;vlc.desktop;\r\n",
         {},
         {QStringLiteral("audio/ogg"), QStringLiteral("audio/mpeg")},
         "[Default Applications]\r\naudio/mpeg=vlc.desktop;\r\n"},
    };
    // First case traced: audio/mpeg under the defaults turns from vlc to the player while the
    // Added Associations line stays; our audio/x-wav line goes; audio/ogg stays because it is
    // vlc's; video/mpeg keeps only mpv.desktop; audio/x-aiff, new, is appended with a bare LF even
    // though the file uses CRLF.
    for (const auto &c : cases) {
        // Compared as std::string so that a mismatch prints both texts in full.
        EXPECT_EQ(platform::withDefaults(c.before, kId, c.claim, c.release).toStdString(),
                  c.after.toStdString())
            << c.name;
    }
}

TEST(DesktopEntry, QuotesTheProgramPathForItsExecLine)
{
    // Expected Exec line traced: the path is quoted, each double quote and dollar sign gets an
    // escaped backslash before it, the percent sign is doubled, and %f follows the closing quote;
    // MimeType ends with a semicolon after the last type.
    const QString entry = QString::fromUtf8(platform::desktopEntry(
        QStringLiteral("/opt/my \"best\" $player/100%/zirbel"), QStringLiteral("/h/i.png"),
        {QStringLiteral("audio/mpeg"), QStringLiteral("audio/x-wav")}));
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n"))) << entry;
    EXPECT_TRUE(entry.contains(
        QStringLiteral("\nExec=\"/opt/my \\\\\"best\\\\\" \\\\$player/100%%/zirbel\" %f\n")))
        << entry;
    EXPECT_TRUE(entry.contains(QStringLiteral("\nIcon=/h/i.png\n"))) << entry;
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=audio/mpeg;audio/x-wav;\n"))) << entry;
}

TEST(DesktopEntry, AProgramPathWithLineBreaksStaysOnTheExecLine)
{
    // The path carries an Exec line of its own between line breaks.
    const QString entry =
        QString::fromUtf8(platform::desktopEntry(QStringLiteral("/opt/a\nExec=other\r\n/zirbel"),
                                                 QString(), {QStringLiteral("audio/mpeg")}));
    // Exactly one Exec line: the breaks are written as backslash-n and backslash-r inside the
    // quotes, so the planted Exec never starts a line.
    EXPECT_EQ(entry.count(QStringLiteral("\nExec=")), 1) << entry;
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/a\\nExec=other\\r\\n/zirbel\" %f\n")))
        << entry;
}

class RegisterTypesTest : public ::testing::Test
{
protected:
    // One application for the whole suite, made before any test runs.
    static void SetUpTestSuite() { test::ensureApplication<QGuiApplication>(); }

    // Each test gets a fresh temporary home holding its option file, a store whose data and config
    // folders lie under it, and a 32 by 32 ICO picture as the icon.
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_options = std::make_unique<OptionFile>(m_home.filePath(QStringLiteral("option.ini")));
        m_store = std::make_unique<AssociationStore>(m_home.filePath(QStringLiteral("data")),
                                                     m_home.filePath(QStringLiteral("config")));
        m_icon = m_home.filePath(QStringLiteral("note.ico"));
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(QColor(200, 30, 30));
        ASSERT_TRUE(picture.save(m_icon, "ICO"));
    }

    // One false per associable extension, then true at each given index; the icon and the program
    // path are the same for every choice, and the path is the one the Exec checks below expect.
    TypeChoice choose(std::initializer_list<int> indexes) const
    {
        TypeChoice choice;
        for (int i = 0; i < platform::associableExtensions().size(); ++i)
            choice.selected << false;
        for (const int i : indexes)
            choice.selected[i] = true;
        choice.iconFile = m_icon;
        choice.programPath = QStringLiteral("/opt/zirbel/zirbel");
        return choice;
    }

    // The list/list value of the option file: the registered indexes joined by commas, as "13,20".
    QString list() const
    {
        return platform::readIni(m_options->path(), QStringLiteral("list"), QStringLiteral("list"));
    }
    QByteArray mimeapps() const { return test::readFile(m_store->mimeappsPath()); }

    QTemporaryDir m_home;
    std::unique_ptr<OptionFile> m_options;
    std::unique_ptr<AssociationStore> m_store;
    QString m_icon;
};

TEST_F(RegisterTypesTest, Mp3AndWavBecomeThePlayersAndClearingEveryTypeTakesThemBack)
{
    const QStringList mp3 = platform::mimeTypesOfExtension(QStringLiteral("mp3"));
    const QStringList wav = platform::mimeTypesOfExtension(QStringLiteral("WAV"));
    ASSERT_TRUE(mp3.contains(QStringLiteral("audio/mpeg"))) << mp3.join(u' ').toStdString();
    ASSERT_FALSE(wav.isEmpty());
    // Another program's default for a type the player does not take.
    const QByteArray other = "[Default Applications]\r\nvideo/x-msvideo=vlc.desktop\r\n";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(m_store->mimeappsPath()).absolutePath()));
    ASSERT_TRUE(test::writeFile(m_store->mimeappsPath(), other));

    // With 1 the choice is registered; with 0 and nothing chosen, further down, everything is
    // taken back.
    registerTypes(1, *m_options, *m_store, choose({13, 20}));
    EXPECT_EQ(list(), QStringLiteral("13,20"));
    EXPECT_FALSE(test::readFile(m_options->path()).contains("list2"))
        << "a choice of old types alone keeps the one key";
    const QByteArray defaults = mimeapps();
    EXPECT_TRUE(defaults.startsWith(other)) << defaults.constData();
    // Each MIME type of both extensions is a line of its own naming the player's entry; the WAV
    // lookup is given in capitals and still finds types.
    for (const QString &type : mp3 + wav)
        EXPECT_TRUE(defaults.contains('\n' + type.toUtf8() + "=zirbel.desktop\n"))
            << type.toStdString() << '\n'
            << defaults.constData();
    const QByteArray entry = test::readFile(m_store->desktopEntryPath());
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/zirbel/zirbel\" %f\n")) << entry.constData();
    EXPECT_TRUE(entry.contains("\nIcon=" + m_store->iconPath().toUtf8() + '\n'))
        << entry.constData();
    // The ICO icon is stored as a PNG of the same 32 by 32 size.
    const QImage icon(m_store->iconPath(), "PNG");
    EXPECT_EQ(icon.size(), QSize(32, 32));

    // Every type cleared: the entry, its icon and the player's defaults go; the other
    // program's line stays as it was.
    registerTypes(0, *m_options, *m_store, choose({}));
    EXPECT_EQ(list(), QString());
    EXPECT_FALSE(QFileInfo::exists(m_store->desktopEntryPath()));
    EXPECT_FALSE(QFileInfo::exists(m_store->iconPath()));
    // The file is back to the other program's bytes exactly, not just without our lines.
    EXPECT_EQ(mimeapps(), other);

    // Nothing registered: clearing again does nothing at all.
    const QByteArray planted = other + "audio/mpeg=zirbel.desktop\r\n";
    // A default naming the player that it did not write: with no types in the option file the
    // clear touches nothing, so the line survives.
    ASSERT_TRUE(test::writeFile(m_store->mimeappsPath(), planted));
    registerTypes(0, *m_options, *m_store, choose({}));
    EXPECT_EQ(mimeapps(), planted);
}

// Every type ticked is more than one value's 127 bytes: the old types' positions stay in
// list/list, the others go to list/list2, and the whole choice reads back.
TEST_F(RegisterTypesTest, EveryTypeTickedIsKeptWholeAndTheOldKeyKeepsItsMeaning)
{
    const int count = int(platform::associableExtensions().size());
    TypeChoice all = choose({});
    QStringList old;
    QStringList more;
    QList<int> every;
    // Indexes 0 to 27 are expected in list/list and the rest in list/list2, and registeredTypes
    // must join both back into one list.
    for (int i = 0; i < count; ++i) {
        all.selected[i] = true;
        (i < 28 ? old : more) << QString::number(i);
        every << i;
    }
    registerTypes(1, *m_options, *m_store, all);
    EXPECT_EQ(list(), old.join(u','));
    EXPECT_EQ(platform::readIni(m_options->path(), QStringLiteral("list"), QStringLiteral("list2")),
              more.join(u','));
    EXPECT_EQ(registeredTypes(*m_options), every);
    const QByteArray defaults = mimeapps();
    for (const char *type : {"\naudio/flac=", "\nvideo/mp2t=", "\naudio/x-scpls="})
        EXPECT_TRUE(defaults.contains(type)) << type << '\n' << defaults.constData();
    // Any type of the .ts extension with linguist in its name must not be claimed.
    EXPECT_FALSE(defaults.contains("linguist")) << ".ts is the player's as a video only";

    // Choosing fewer types again leaves no stale indexes in list2.
    registerTypes(1, *m_options, *m_store, choose({13, 20}));
    EXPECT_EQ(registeredTypes(*m_options), (QList<int>{13, 20}));
    // Only a newer type left: clearing still takes it back.
    registerTypes(1, *m_options, *m_store, choose({count - 1}));
    EXPECT_EQ(list(), QString());
    EXPECT_EQ(registeredTypes(*m_options), QList<int>{count - 1});
    registerTypes(0, *m_options, *m_store, choose({}));
    EXPECT_EQ(registeredTypes(*m_options), QList<int>{});
    EXPECT_FALSE(QFileInfo::exists(m_store->desktopEntryPath()));
}

TEST_F(RegisterTypesTest, AnIconThatCannotBeReadLeavesTheEntryWithoutOne)
{
    TypeChoice choice = choose({9});
    // No icon files: the slider names the skins folder itself.
    choice.iconFile = m_home.path() + u'/';
    registerTypes(1, *m_options, *m_store, choice);
    // The failed icon does not stop the registration: the index is stored and the entry is written
    // with its types but no Icon line.
    EXPECT_EQ(list(), QStringLiteral("9"));
    const QByteArray entry = test::readFile(m_store->desktopEntryPath());
    EXPECT_FALSE(entry.contains("Icon=")) << entry.constData();
    EXPECT_TRUE(entry.contains("MimeType=")) << entry.constData();
}

TEST_F(RegisterTypesTest, AnInstalledPlayerNamesItsInstalledEntryAndWritesNoneOfItsOwn)
{
    // The layout of an installed player: bin/zirbel with share/zirbel/skins/ and
    // share/applications/ beside bin/.
    const QString prefix = m_home.filePath(QStringLiteral("usr"));
    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/bin")));
    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/share/zirbel/skins")));
    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/share/applications")));
    const QString installed =
        prefix + QStringLiteral("/share/applications/org.zirbel.Zirbel.desktop");
    const QByteArray shipped = "[Desktop Entry]\nType=Application\nExec=zirbel %f\n";
    ASSERT_TRUE(test::writeFile(installed, shipped));
    // The variables point at the same data and config folders as the fixture's store, so the
    // checks on its entry and icon paths cover where the player's own files would go.
    qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
    // With bin/ beside share/applications/ the shipped entry is found, and its file name becomes
    // the desktop id.
    const platform::FileLocations files =
        platform::FileLocations::forProgramFolder(prefix + QStringLiteral("/bin/"));
    const AssociationStore store = AssociationStore::forUser(files.installedDesktopEntry());
    EXPECT_EQ(store.desktopId(), QStringLiteral("org.zirbel.Zirbel.desktop"));

    // Defaults name the shipped entry's id; neither an own entry nor an icon is written.
    registerTypes(1, *m_options, store, choose({13}));
    const QByteArray defaults = test::readFile(store.mimeappsPath());
    EXPECT_TRUE(defaults.contains("\naudio/mpeg=org.zirbel.Zirbel.desktop\n"))
        << defaults.constData();
    EXPECT_FALSE(defaults.contains("=zirbel.desktop")) << defaults.constData();
    EXPECT_FALSE(QFileInfo::exists(m_store->desktopEntryPath()));
    EXPECT_FALSE(QFileInfo::exists(m_store->iconPath()));

    // Cleared: the defaults go, the installed entry stays as shipped.
    registerTypes(0, *m_options, store, choose({}));
    EXPECT_FALSE(test::readFile(store.mimeappsPath()).contains("Zirbel"));
    // Clearing removes only the defaults; the shipped entry keeps its bytes.
    EXPECT_EQ(test::readFile(installed), shipped);

    // A program folder without that layout keeps its own entry.
    const platform::FileLocations portable =
        platform::FileLocations::forProgramFolder(m_home.path() + u'/');
    // Without share/applications beside it, the store falls back to the player's own id.
    EXPECT_EQ(AssociationStore::forUser(portable.installedDesktopEntry()).desktopId(), kId);
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
}

} // namespace
