// The real player driven by its keys: next, previous, pause and quit, and the state it
// saves and restores.
#include "platform/inifile.h"
#include "platform/textcodec.h"
#include "support/desktop.h"
#include "support/mediamaker.h"
#include "support/playerprocess.h"
#include "support/programfolder.h"
#include "support/soundserver.h"
#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

using namespace zirbel::test;
using zirbel::platform::readIni;

namespace {

// An ASSERT here returns only from this helper, not from the calling test. The test then goes on
// and fails at its next check.
void press(const QString &window, const char *key)
{
    ASSERT_TRUE(typeKey(window, QLatin1String(key)));
}

TEST(Keys, NextPreviousPauseAndQuitThenTheNextStartResumesPaused)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    QTemporaryDir media;
    QStringList songs;
    for (const char *name : {"one", "two", "three"}) {
        songs << media.filePath(QLatin1String(name) + QStringLiteral(".mp3"));
        ASSERT_TRUE(makeTone(songs.last(), 30));
    }
    const QString list = media.filePath(QStringLiteral("three.m3u"));
    // The list is written in the legacy code page, its entries joined by CR LF with no line break
    // after the last.
    ASSERT_TRUE(writeFile(list, zirbel::platform::toAnsi(songs.join(QStringLiteral("\r\n")))));
    ASSERT_TRUE(folder.writeOptions("[volume]\r\nbar2=65535\r\n"
                                    "[check]\r\nCheck5=1\r\nCheck8=1\r\nCheck6=0\r\n"));
    const QString options = folder.file(QStringLiteral("option.ini"));
    const auto saved = [&](const char *key) {
        return readIni(options, QStringLiteral("history"), QLatin1String(key));
    };

    // The saved time is kept outside the first player's scope, to be compared after the restart.
    qint64 savedTime = 0;
    {
        PlayerProcess player(folder, {list});
        ASSERT_TRUE(player.start());
        const auto window = player.waitForWindow();
        ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();
        // The window text follows the current entry: its name and length.
        ASSERT_TRUE(waitUntil([&] {
            return windowName(*window).startsWith(QStringLiteral("one"));
        })) << windowName(*window);

        // Each "b" moves one entry on and "z" one back. The sequence ends on "two", so the entry
        // that stays is the second.
        press(*window, "b");
        EXPECT_TRUE(
            waitUntil([&] { return windowName(*window).startsWith(QStringLiteral("two")); }));
        press(*window, "b");
        EXPECT_TRUE(
            waitUntil([&] { return windowName(*window).startsWith(QStringLiteral("three")); }));
        press(*window, "z");
        EXPECT_TRUE(
            waitUntil([&] { return windowName(*window).startsWith(QStringLiteral("two")); }));
        EXPECT_TRUE(waitUntil([&] { return playing(player.pid()); }));
        // About 1.2 s of play, so that the saved time exceeds the 800 ms checked below.
        QThread::msleep(1200);

        // Space toggles pause. Three presses leave the player paused, and that paused state is
        // what Alt+Q saves.
        press(*window, "space");
        EXPECT_TRUE(waitUntil([&] { return corked(player.pid()); })) << "Space pauses";
        press(*window, "space");
        EXPECT_TRUE(waitUntil([&] { return playing(player.pid()); })) << "Space plays on";
        press(*window, "space");
        EXPECT_TRUE(waitUntil([&] { return corked(player.pid()); }));

        ASSERT_TRUE(altQ(*window));
        int exitCode = -1;
        ASSERT_TRUE(player.waitForExit(10000, &exitCode)) << "Alt+Q ends the player";
        EXPECT_EQ(exitCode, 0);
        // On exit the player writes the list back in the code page with CR LF after every entry,
        // the last one included.
        EXPECT_EQ(
            readFile(folder.file(QStringLiteral("list.m3u"))),
            zirbel::platform::toAnsi(songs.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        // Index 1, counting from zero, is "two", the entry left current.
        EXPECT_EQ(saved("listnow"), QStringLiteral("1"));
        savedTime = saved("time").toLongLong();
        EXPECT_GT(savedTime, 800);
        // The stored length is in milliseconds: the 30 s tone gives about 30000.
        EXPECT_NEAR(saved("max").toInt(), 30000, 100);
    }

    // No start file: the last list comes back and its entry stands paused where it was.
    PlayerProcess again(folder);
    ASSERT_TRUE(again.start());
    const auto window = again.waitForWindow();
    ASSERT_TRUE(window.has_value()) << again.errorOutput().constData();
    EXPECT_TRUE(waitUntil([&] { return windowName(*window).startsWith(QStringLiteral("two")); }))
        << windowName(*window);
    EXPECT_TRUE(waitUntil([&] { return corked(again.pid()); })) << "paused, not playing";
    // A second passes while the restored player stays paused. An unchanged saved time then shows
    // that no playing happened.
    QThread::msleep(1000);
    ASSERT_TRUE(again.terminate());
    EXPECT_EQ(saved("listnow"), QStringLiteral("1"));
    EXPECT_EQ(saved("time").toLongLong(), savedTime) << "nothing played while paused";
}

} // namespace
