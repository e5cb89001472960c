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

TEST(Startup, ReadsASettingsFileWithChineseTextAndStillStarts)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(folder.writeOptions("[check]\r\nCheck0=1\r\n[skin]\r\nlogo=\xC0\xB6\r\n"));
    PlayerProcess player(folder);
    ASSERT_TRUE(player.start());
    ASSERT_TRUE(player.waitForWindow().has_value()) << player.errorOutput().constData();
    EXPECT_TRUE(player.terminate());
    // Starting and ending changes nothing the user wrote.
    EXPECT_EQ(readFile(folder.file(QStringLiteral("option.ini"))),
              QByteArray("[check]\r\nCheck0=1\r\n[skin]\r\nlogo=\xC0\xB6\r\n"));
}

} // namespace
