#include "support/playerprocess.h"
#include "support/programfolder.h"
#include "support/testsupport.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    QTemporaryDir shots;
    const QString shot = shots.filePath(QStringLiteral("screen.png"));
    ASSERT_TRUE(screenshot(shot));
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_NE(image.pixelColor(10, 10), QColor(Qt::black));

    EXPECT_TRUE(player.terminate()) << player.errorOutput().constData();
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

} // namespace
