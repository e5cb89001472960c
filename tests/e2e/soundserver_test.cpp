// The sound server goes away while the real player plays, and comes back: the session's
// PulseAudio daemon killed by its PID and started again on the same socket.
#include "support/desktop.h"
#include "support/headlesssession.h"
#include "support/mediacontrols.h"
#include "support/mediamaker.h"
#include "support/playerprocess.h"
#include "support/programfolder.h"
#include "support/soundserver.h"
#include "support/testsupport.h"

#include "platform/textcodec.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel::test;

namespace {

bool titled(const QString &window, const char *name)
{
    return waitUntil([&] { return windowName(window).startsWith(QLatin1String(name)); });
}

TEST(SoundServerLoss, PlaysOnSilentlyStaysResponsiveAndSoundsAgainWhenTheServerIsBack)
{
    HeadlessSession *session = HeadlessSession::running();
    ASSERT_NE(session, nullptr);
    ProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    // Half the volume: a server that came back at its own full volume would show.
    ASSERT_TRUE(folder.writeOptions("[volume]\r\nbar2=32768\r\n"));
    QTemporaryDir media;
    const QString one = media.filePath(QStringLiteral("one.mp3"));
    const QString two = media.filePath(QStringLiteral("two.mp3"));
    ASSERT_TRUE(makeTone(one, 60, 440));
    ASSERT_TRUE(makeTone(two, 60, 660));
    const QString list = media.filePath(QStringLiteral("list.m3u"));
    ASSERT_TRUE(writeFile(list, zirbel::platform::toAnsi(one + QStringLiteral("\r\n") + two)));

    PlayerProcess player(folder, {list});
    ASSERT_TRUE(player.start());
    const auto window = player.waitForWindow();
    ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(titled(*window, "one")) << windowName(*window);
    ASSERT_TRUE(waitUntil([&] { return playing(player.pid()); }));
    EXPECT_EQ(sinkVolumePercent(), 50);

    // Gone: the medium plays on by the clock, silent, and the position shown runs on.
    ASSERT_TRUE(session->killSoundServer());
    const double lost = reportedPosition();
    EXPECT_TRUE(waitUntil([&] { return reportedPosition() > lost + 1.5; }))
        << lost << " then " << reportedPosition();

    // The window reacts at once: Next opens the second entry with no server to play into,
    // the volume keys' master volume calls find no server, and Previous goes back.
    ASSERT_TRUE(typeKey(*window, QStringLiteral("b")));
    EXPECT_TRUE(titled(*window, "two")) << windowName(*window);
    for (const char *key : {"Up", "Up", "Up", "Down", "Down", "Down"})
        ASSERT_TRUE(typeKey(*window, QLatin1String(key)));
    ASSERT_TRUE(typeKey(*window, QStringLiteral("z")));
    EXPECT_TRUE(titled(*window, "one")) << windowName(*window);
    const double reopened = reportedPosition();
    EXPECT_TRUE(waitUntil([&] { return reportedPosition() > reopened + 1; }))
        << "the entry opened without a server plays on the clock";

    // Back: the same sink on the same socket. The sound returns by itself while the medium
    // plays, at the player's volume rather than the new server's own.
    ASSERT_TRUE(session->startSoundServer());
    EXPECT_TRUE(waitUntil([&] { return playing(player.pid()); }, 10000))
        << "no stream on the server that came back";
    EXPECT_TRUE(waitUntil([] { return sinkVolumePercent() == 50; })) << sinkVolumePercent();
    EXPECT_GT(sinkLoudness(1000), 100.0) << "the tone is heard again";

    // And Play, after a pause, starts again on the new server without a restart.
    ASSERT_TRUE(typeKey(*window, QStringLiteral("space")));
    EXPECT_TRUE(waitUntil([&] { return corked(player.pid()); })) << "Space pauses";
    const double paused = reportedPosition();
    ASSERT_TRUE(typeKey(*window, QStringLiteral("space")));
    EXPECT_TRUE(waitUntil([&] { return playing(player.pid()); })) << "Space plays";
    EXPECT_TRUE(waitUntil([&] { return reportedPosition() > paused + 1; }))
        << paused << " then " << reportedPosition();
    EXPECT_GT(sinkLoudness(1000), 100.0);
    EXPECT_TRUE(player.terminate()) << player.errorOutput().constData();
}

} // namespace
