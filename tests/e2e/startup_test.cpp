#include "support/desktop.h"
#include "support/mediamaker.h"
#include "support/playerprocess.h"
#include "support/programfolder.h"
#include "support/screen.h"
#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace zirbel::test;

namespace {

TEST(Startup, ShowsTheMainWindowAndEndsCleanlyOnSigterm)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    PlayerProcess player(folder);
    ASSERT_TRUE(player.start());

    const auto window = player.waitForWindow();
    ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();

    // The window really is on the screen: the screenshot is not all black where it sits
    // (a window without a window manager sits at 0,0).
    const QImage image = screenImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_NE(image.pixelColor(10, 10), QColor(Qt::black));

    EXPECT_TRUE(player.terminate()) << player.errorOutput().constData();
}

// Whether the process has its own handler for SIGTERM yet (/proc/PID/status, SigCgt).
bool catchesSigterm(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

// A session that ends while the player is still starting, opening its start file: the
// player saves its state and ends, rather than coming up with the end request lost and
// every later one refused.
TEST(Startup, EndsOnSigtermThatComesWhileTheStartFileOpens)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    QTemporaryDir media;
    const QString file = media.filePath(QStringLiteral("tone.mp3"));
    ASSERT_TRUE(makeTone(file, 20));
    PlayerProcess player(folder, {file});
    ASSERT_TRUE(player.start());

    // As soon as the player handles the signal: its start-up is still under way.
    QElapsedTimer timer;
    timer.start();
    while (!catchesSigterm(player.pid()) && timer.elapsed() < 20000)
        QThread::usleep(500);
    ASSERT_TRUE(catchesSigterm(player.pid()));
    ::kill(pid_t(player.pid()), SIGTERM);

    int exitCode = -1;
    ASSERT_TRUE(player.waitForExit(30000, &exitCode)) << "the end request was lost";
    EXPECT_EQ(exitCode, 0) << player.errorOutput().constData();
    // The exit procedure ran: the list is saved whole.
    EXPECT_TRUE(readFile(folder.file(QStringLiteral("list.m3u"))).contains(file.toUtf8()));
}

// Whether the process has libmpv mapped: its load has ended.
bool mapsLibmpv(qint64 pid)
{
    return readFile(QStringLiteral("/proc/%1/maps").arg(pid)).contains("libmpv");
}

// The band of the Graphite main window that holds the title, time and count labels and
// nothing else (the buttons sit above it, the sliders below).
QImage labelBand(const QImage &mainWindow)
{
    return mainWindow.copy(0, 28, mainWindow.width(), 40);
}

// The window shows before the saved medium has opened, while libmpv still loads: its first
// frame already shows the saved entry's title and time and the count, as the open leaves
// them, never the empty player's texts or a length of its own making.
TEST(Startup, TheFirstFrameOfASavedListShowsTheSavedTitleAndTime)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    QTemporaryDir media;
    const QString song = media.filePath(QStringLiteral("first frame.mp3"));
    ASSERT_TRUE(makeTone(song, 60));
    // The last list, resumed 12 s into its one minute and opened paused; the time shown as
    // what remains; the title not scrolled.
    ASSERT_TRUE(folder.writeOptions("[check]\r\nCheck4=0\r\nCheck5=1\r\nCheck6=0\r\nCheck8=1\r\n"
                                    "[history]\r\nlistnow=0\r\ntime=12000\r\nmax=60000\r\n"
                                    "[label1]\r\nlabel1=1\r\n[volume]\r\nbar2=65535\r\n"));
    ASSERT_TRUE(writeFile(folder.file(QStringLiteral("list.m3u")), song.toUtf8() + "\r\n"));
    PlayerProcess player(folder);
    player.delayMpvLoad(5000);
    ASSERT_TRUE(player.start());
    const auto window = player.waitForWindow();
    ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();
    EXPECT_EQ(windowName(*window), QStringLiteral("first frame * 01:00"));

    // The first frame: the picture once it stands still, libmpv still loading.
    QImage first;
    ASSERT_TRUE(waitUntil([&] {
        const QImage now = windowImage(*window);
        const bool still = !now.isNull() && now == first;
        first = now;
        return still;
    }));
    ASSERT_FALSE(mapsLibmpv(player.pid())) << "the frame was taken after the open";
    keepScreenshot(first, QStringLiteral("first-frame-before-open"));

    // Once open and paused the time label blinks; shown, the texts are those of the first frame.
    ASSERT_TRUE(waitUntil([&] { return mapsLibmpv(player.pid()); }, 15000));
    bool blinked = false;
    QImage shown;
    EXPECT_TRUE(waitUntil(
        [&] {
            shown = windowImage(*window);
            if (labelBand(shown) != labelBand(first))
                blinked = true;
            return blinked && labelBand(shown) == labelBand(first);
        },
        15000))
        << "the texts after the open differ from the first frame's";
    keepScreenshot(shown, QStringLiteral("first-frame-after-open"));
    EXPECT_EQ(windowName(*window), QStringLiteral("first frame * 01:00"));
    EXPECT_TRUE(player.terminate());
}

TEST(Startup, AppliesTheSettingsFileAndKeepsWhatTheUserWrote)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray userLines = "; mine\r\n[check]\r\nCheck0=1\r\n";
    // A skin that does not exist.
    ASSERT_TRUE(folder.writeOptions(userLines + "[skin]\r\nlogo=\xC0\xB6\r\nindex=1\r\n"));
    PlayerProcess player(folder);
    ASSERT_TRUE(player.start());
    const auto window = player.waitForWindow();
    ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();

    // Check0: the main window stays on top.
    QByteArray state;
    ASSERT_TRUE(runTool(QStringLiteral("xprop"),
                        {QStringLiteral("-id"), *window, QStringLiteral("_NET_WM_STATE")}, &state));
    EXPECT_TRUE(state.contains("_NET_WM_STATE_ABOVE")) << state.constData();

    EXPECT_TRUE(player.terminate());
    // The exit adds the saved state after the user's lines, which stay as they were.
    const QByteArray after = readFile(folder.file(QStringLiteral("option.ini")));
    EXPECT_TRUE(after.startsWith(userLines)) << after.constData();
    // The missing skin gave way to the first skin of the list, and start-up recorded it.
    EXPECT_TRUE(after.contains("[skin]\r\nlogo=Graphite\r\nindex=0\r\n")) << after.constData();
    EXPECT_TRUE(after.contains("[history]\r\nlistnow=0\r\ntime=0\r\nmax=0\r\n"))
        << after.constData();
}

// A start from a shell in the media's folder, naming the file as the shell has it there: the
// title shows its name, and the list saved at exit brings it back at a start from elsewhere.
TEST(Startup, AFileNamedRelativeToTheShellsFolderIsPlayedSavedAndFoundAgain)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(folder.writeOptions("[check]\r\nCheck8=1\r\n[volume]\r\nbar2=65535\r\n"));
    QTemporaryDir media;
    const QString song = media.filePath(QStringLiteral("song one.mp3"));
    ASSERT_TRUE(makeTone(song, 30));
    const auto titled = [](const QString &window) {
        return windowName(window).startsWith(QStringLiteral("song one * "));
    };
    {
        PlayerProcess player(QStringLiteral("sh"),
                             {QStringLiteral("-c"),
                              QStringLiteral("cd \"$1\" && exec \"$2\" \"$3\""),
                              QStringLiteral("sh"), media.path(), folder.executable(),
                              QStringLiteral("song one.mp3")});
        ASSERT_TRUE(player.start());
        const auto window = player.waitForWindow();
        ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();
        EXPECT_TRUE(waitUntil([&] { return titled(*window); })) << windowName(*window);
        EXPECT_TRUE(player.terminate());
    }
    EXPECT_EQ(readFile(folder.file(QStringLiteral("list.m3u"))), song.toUtf8() + "\r\n");

    PlayerProcess again(folder);
    ASSERT_TRUE(again.start());
    const auto window = again.waitForWindow();
    ASSERT_TRUE(window.has_value()) << again.errorOutput().constData();
    EXPECT_TRUE(waitUntil([&] { return titled(*window); })) << windowName(*window);
    EXPECT_TRUE(again.terminate());
}

} // namespace
