/*
 * Tests where the player keeps its files. UserFolders::resolve takes the config, cache and data
 * locations from absolute values and falls back under home for empty or relative ones.
 * FileLocations::decide then uses the program folder's layout, whether it can be written, and
 * those user folders to pick the settings folder, the skin folders in search order, skin region
 * files, the shipped option file and the installed desktop entry. prepare makes the settings
 * folder and seeds a missing option file. forProgramFolder makes the same decision from the
 * environment.
 */
#include "platform/filelocations.h"

#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel::platform;

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(UserFolders, SetAbsoluteVariablesAreTakenOthersFallBackUnderHome)
{
    // Each folder gains a trailing slash and a doubled slash is collapsed: "/d//x" gives "/d/x/".
    const UserFolders set = UserFolders::resolve(S("/home/u"), S("/cfg"), S("/tmp/c/"), S("/d//x"));
    EXPECT_EQ(set.configHome, S("/cfg/"));
    EXPECT_EQ(set.cacheHome, S("/tmp/c/"));
    EXPECT_EQ(set.dataHome, S("/d/x/"));

    // Unset (empty) and relative values are ignored, as the base-directory rules say.
    const UserFolders unset = UserFolders::resolve(S("/home/u/"), {}, S("rel/cache"), S(""));
    EXPECT_EQ(unset.configHome, S("/home/u/.config/"));
    EXPECT_EQ(unset.cacheHome, S("/home/u/.cache/"));
    EXPECT_EQ(unset.dataHome, S("/home/u/.local/share/"));
}

// A temporary root holding the layouts a program folder can have, and the user's folders.
class FileLocationsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }

    QString at(const QString &relative) const { return m_root.path() + u'/' + relative; }
    void makeFolder(const char *relative) const { ASSERT_TRUE(QDir().mkpath(at(S(relative)))); }

    UserFolders user() const
    {
        // The data value is left empty, so the user's skins fall under
        // home/.local/share/zirbel/skins/.
        return UserFolders::resolve(at(S("home")), at(S("config")), at(S("cache")), {});
    }

    QTemporaryDir m_root;
};

TEST_F(FileLocationsTest, TheProgramFoldersLayoutAndAccessDecideWhereFilesLive)
{
    makeFolder("portable/skins");
    makeFolder("bare");
    makeFolder("usr/bin");
    makeFolder("usr/share/zirbel/skins");
    makeFolder("usr/share/applications");
    const QString entry = at(S("usr/share/applications/org.zirbel.Zirbel.desktop"));
    ASSERT_TRUE(zirbel::test::writeFile(entry, "[Desktop Entry]\n"));
    // The same entry above a portable folder names nothing: only an installed program has one.
    makeFolder("share/applications");
    ASSERT_TRUE(zirbel::test::writeFile(at(S("share/applications/org.zirbel.Zirbel.desktop")),
                                        "[Desktop Entry]\n"));
    const QString config = at(S("config/zirbel/"));
    const QString userSkins = at(S("home/.local/share/zirbel/skins/"));

    struct Case
    {
        const char *name;
        const char *programFolder;
        bool writable;
        bool portable;
        QString settings;
        QStringList skins;
        // Portable folders keep region files beside the skin; every other case puts them in the
        // user's cache.
        QString region; // of the skin "Blue"
        QString shippedOptions;
        QString installedEntry;
    };
    // A program folder is installed when it is usr/bin with usr/share/zirbel beside it; then even
    // write access does not make it portable. A writable folder is portable whether or not it has
    // skins. A read-only portable folder uses the user's folders but still ships its own
    // option.ini and skins, searched after the user's.
    const Case cases[] = {
        {"a writable program folder with its skins keeps everything beside it",
         "portable",
         true,
         true,
         at(S("portable/")),
         {at(S("portable/skins/"))},
         at(S("portable/skins/Blue/rgn")),
         {},
         {}},
        {"a writable folder without skins stays portable",
         "bare",
         true,
         true,
         at(S("bare/")),
         {at(S("bare/skins/"))},
         at(S("bare/skins/Blue/rgn")),
         {},
         {}},
        {"a read-only portable folder writes to the user's folders",
         "portable",
         false,
         false,
         config,
         QStringList{userSkins, at(S("portable/skins/"))},
         at(S("cache/zirbel/skins/Blue/rgn")),
         at(S("portable/option.ini")),
         {}},
        {"an installed program uses the user's folders even where it may write (root)", "usr/bin",
         true, false, config, QStringList{userSkins, at(S("usr/share/zirbel/skins/"))},
         at(S("cache/zirbel/skins/Blue/rgn")), at(S("usr/share/zirbel/option.ini")), entry},
        {"an installed program that cannot be written", "usr/bin", false, false, config,
         QStringList{userSkins, at(S("usr/share/zirbel/skins/"))},
         at(S("cache/zirbel/skins/Blue/rgn")), at(S("usr/share/zirbel/option.ini")), entry},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FileLocations files =
            FileLocations::decide(at(S(c.programFolder)), c.writable, user());
        EXPECT_EQ(files.isPortable(), c.portable);
        EXPECT_EQ(files.settingsFolder(), c.settings);
        EXPECT_EQ(files.optionFile(), c.settings + S("option.ini"));
        EXPECT_EQ(files.listFile(), c.settings + S("list.m3u"));
        EXPECT_EQ(files.lyricFile(), c.settings + S("lyric.rml"));
        EXPECT_EQ(files.skinsFolders(), c.skins);
        EXPECT_EQ(files.regionFile(S("Blue")), c.region);
        EXPECT_EQ(files.shippedOptions(), c.shippedOptions);
        EXPECT_EQ(files.installedDesktopEntry(), c.installedEntry);
    }
}

TEST_F(FileLocationsTest, TheUsersSkinsComeFirstAndMissingNamesPointAtTheShippedFolder)
{
    makeFolder("p/skins/Blue");
    makeFolder("p/skins/Green");
    makeFolder("home/.local/share/zirbel/skins/Blue");
    // Not writable, so the user's skins are searched before the shipped ones.
    const FileLocations files = FileLocations::decide(at(S("p")), false, user());
    EXPECT_EQ(files.skinFolder(S("Blue")), at(S("home/.local/share/zirbel/skins/Blue/")));
    EXPECT_EQ(files.skinFolder(S("Green")), at(S("p/skins/Green/")));
    // A name found in neither folder resolves to the shipped folder.
    EXPECT_EQ(files.skinsEntry(S("gone.ico")), at(S("p/skins/gone.ico")));
    // An empty name is the shipped folder itself, as a skin name that was never set.
    EXPECT_EQ(files.skinFolder({}), at(S("p/skins//")));
}

TEST_F(FileLocationsTest, PrepareMakesTheSettingsFolderAndSeedsOnlyAMissingOptionFile)
{
    makeFolder("usr/bin");
    makeFolder("usr/share/zirbel/skins");
    const QString shipped = at(S("usr/share/zirbel/option.ini"));
    ASSERT_TRUE(zirbel::test::writeFile(shipped, "[volume]\r\nbar2=65535\r\n"));
    // The shipped file is read-only, so the copy's write bit shows that prepare does not carry the
    // source permissions over.
    ASSERT_TRUE(QFile::setPermissions(shipped, QFile::ReadOwner | QFile::ReadOther));

    const FileLocations files = FileLocations::decide(at(S("usr/bin")), true, user());
    ASSERT_TRUE(files.prepare());
    EXPECT_EQ(zirbel::test::readFile(files.optionFile()), "[volume]\r\nbar2=65535\r\n");
    EXPECT_TRUE(QFile::permissions(files.optionFile()) & QFile::WriteOwner)
        << "the user's copy can be written although the shipped file cannot";

    // The user's own settings are never replaced.
    ASSERT_TRUE(zirbel::test::writeFile(files.optionFile(), "[volume]\r\nbar2=7\r\n"));
    ASSERT_TRUE(files.prepare());
    EXPECT_EQ(zirbel::test::readFile(files.optionFile()), "[volume]\r\nbar2=7\r\n");

    // Nothing shipped: the folder is made, the file is left to the first write.
    const FileLocations bare = FileLocations::decide(
        at(S("usr/bin")), true, UserFolders::resolve(at(S("other")), {}, {}, {}));
    ASSERT_TRUE(QFile::remove(shipped));
    ASSERT_TRUE(bare.prepare());
    EXPECT_TRUE(QFileInfo(bare.settingsFolder()).isDir());
    EXPECT_FALSE(QFile::exists(bare.optionFile()));

    // A portable folder needs nothing made.
    makeFolder("portable/skins");
    // A portable folder is its own settings folder, so prepare writes no option file there.
    ASSERT_TRUE(FileLocations::decide(at(S("portable")), true, user()).prepare());
    EXPECT_FALSE(QFile::exists(at(S("portable/option.ini"))));
}

TEST_F(FileLocationsTest, TheProgramsDecisionReadsTheEnvironment)
{
    makeFolder("usr/bin");
    makeFolder("usr/share/zirbel/skins");
    const QByteArray config = at(S("xdg-config")).toUtf8();
    const QByteArray data = at(S("xdg-data")).toUtf8();
    // The variables are set only around forProgramFolder and unset right after, so no other test
    // sees them.
    qputenv("XDG_CONFIG_HOME", config);
    qputenv("XDG_DATA_HOME", data);
    const FileLocations files = FileLocations::forProgramFolder(at(S("usr/bin/")));
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(files.optionFile(), at(S("xdg-config/zirbel/option.ini")));
    EXPECT_EQ(files.skinsFolders().value(0), at(S("xdg-data/zirbel/skins/")));
}

} // namespace
