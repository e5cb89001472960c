/*
 * Tests the start and exit helpers. startFileFromCommandLine turns a command line into the
 * absolute path of an existing file. restorePosition brings back the list index and seek position
 * from the [history] section of an option file. writeSavedState and writeLastList write the state
 * keys and the list of files that still exist. Each test works in a QTemporaryDir, writing files
 * with test::writeFile and comparing the bytes read back, whose lines end in CRLF.
 */
#include "app/savedstate.h"
#include "app/startfile.h"
#include "playback/slidervalue.h"
#include "playlist/playlistmodel.h"
#include "settings/optionfile.h"

#include "platform/textcodec.h"
#include "support/testsupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel;

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Surrounding quotes are dropped; a missing file, a folder or an empty line each give an empty
// QString.
TEST(StartFile, TakesThePathWithOrWithoutQuotesWhenItNamesAFile)
{
    QTemporaryDir dir;
    const QString song = dir.filePath(S("晴 天.mp3"));
    ASSERT_TRUE(test::writeFile(song, "x"));
    struct Case
    {
        QString commandLine;
        QString startFile;
    } cases[] = {
        {song, song},
        {QLatin1Char('"') + song + QLatin1Char('"'), song},
        {dir.filePath(S("missing.mp3")), QString()},
        {QLatin1Char('"') + dir.filePath(S("missing.mp3")) + QLatin1Char('"'), QString()},
        {dir.path(), QString()}, // a folder is no start file
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(startFileFromCommandLine(c.commandLine), c.startFile) << c.commandLine;
}

TEST(StartFile, ARelativeNameIsTheWorkingFoldersWholePath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(S("音乐")));
    const QString song = dir.filePath(S("音乐/晴 天.mp3"));
    ASSERT_TRUE(test::writeFile(song, "x"));
    const QString before = QDir::currentPath();
    // Relative names resolve against the current folder, so the test moves into the temporary
    // folder and goes back to the saved one at its end.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    struct Case
    {
        QString commandLine;
        QString startFile;
    } cases[] = {
        {S("音乐/晴 天.mp3"), song},
        {S("\"音乐/晴 天.mp3\""), song},
        {S("./音乐/../音乐/晴 天.mp3"), song},
        {S("音乐/missing.mp3"), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(startFileFromCommandLine(c.commandLine), c.startFile) << c.commandLine;
    // From inside 音乐 the bare file name resolves to the same absolute path.
    ASSERT_TRUE(QDir::setCurrent(dir.filePath(S("音乐"))));
    EXPECT_EQ(startFileFromCommandLine(S("晴 天.mp3")), song);
    QDir::setCurrent(before);
}

// Only the first row restores: listnow=2 fits the three-item list, resume is on and there is no
// start file. Without resume, with a start file, with listnow 3 (past index 2), -1, a negative
// time or a non-number, the index ends at 0 and the slider at value 0 with max 0.
TEST(SavedState, ThePositionComesBackOnlyWhenItFitsTheListAndTheSettingAsksForIt)
{
    struct Case
    {
        const char *history;
        bool startFile;
        bool resume;
        int index;
        int value;
        int max;
    } cases[] = {
        {"listnow=2\r\ntime=83000\r\nmax=200000\r\n", false, true, 2, 83000, 200000},
        {"listnow=2\r\ntime=83000\r\nmax=200000\r\n", false, false, 0, 0, 0},
        {"listnow=2\r\ntime=83000\r\nmax=200000\r\n", true, true, 0, 0, 0},
        {"listnow=3\r\ntime=83000\r\n", false, true, 0, 0, 0},
        {"listnow=-1\r\ntime=83000\r\n", false, true, 0, 0, 0},
        {"listnow=1\r\ntime=-5\r\n", false, true, 0, 0, 0},
        {"listnow=x\r\ntime=5\r\n", false, true, 0, 0, 0},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const OptionFile options = OptionFile::inFolder(dir.path() + QLatin1Char('/'));
        ASSERT_TRUE(test::writeFile(options.path(), QByteArray("[history]\r\n") + c.history));
        playlist::PlaylistModel list;
        list.append({S("/a.mp3"), S("/b.mp3"), S("/c.mp3")});
        // Set to 1 so a rejected row shows the index was moved to 0, not left alone.
        list.setCurrentIndex(1);
        playback::SliderValue seek;
        restorePosition(options, c.startFile, c.resume, list, seek);
        EXPECT_EQ(list.currentIndex(), c.index) << c.history << c.startFile << c.resume;
        EXPECT_EQ(seek.value(), c.value) << c.history;
        EXPECT_EQ(seek.max(), c.max) << c.history;
    }
}

TEST(SavedState, TheExitWritesTheKeysAndAListOfTheFilesThatStillExist)
{
    QTemporaryDir dir;
    const OptionFile options = OptionFile::inFolder(dir.path() + QLatin1Char('/'));
    SavedState state;
    state.index = 4;
    state.time = 83000;
    state.max = 245000;
    state.volume = 40000;
    state.playMode = 3;
    state.timeMode = 1;
    state.left = 1500;
    state.top = 97.5;
    // The expected bytes show where each field goes: volume to [volume] bar2, playMode to [round]
    // image1(12), timeMode to [label1] label1, and top keeps its fraction, 97.5.
    writeSavedState(options, state);
    EXPECT_EQ(test::readFile(options.path()),
              QByteArray("[history]\r\nlistnow=4\r\ntime=83000\r\nmax=245000\r\n"
                         "[volume]\r\nbar2=40000\r\n[round]\r\nimage1(12)=3\r\n"
                         "[label1]\r\nlabel1=1\r\n[window]\r\nleft=1500\r\ntop=97.5\r\n"));

    const QString first = dir.filePath(S("一.mp3"));
    const QString third = dir.filePath(S("三.mp3"));
    ASSERT_TRUE(test::writeFile(first, "x"));
    ASSERT_TRUE(test::writeFile(third, "x"));
    const QString list = dir.filePath(S("list.m3u"));
    // 二.mp3 is never created, so it is left out while the order of the others is kept.
    ASSERT_TRUE(writeLastList(list, {first, dir.filePath(S("二.mp3")), third}));
    EXPECT_EQ(test::readFile(list), platform::toAnsi(first + S("\r\n") + third + S("\r\n")));
    // An empty list leaves an empty file, replacing the two lines written before.
    ASSERT_TRUE(writeLastList(list, {}));
    EXPECT_EQ(test::readFile(list), QByteArray());
}

} // namespace
