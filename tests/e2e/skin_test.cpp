// The real player with the skins it ships: the shaped window as it shows on the screen,
// its buttons' pictures, the play-mode and change-skin buttons, and the arrow keys.
#include "platform/inifile.h"
#include "support/desktop.h"
#include "support/mediacontrols.h"
#include "support/mediamaker.h"
#include "support/playerprocess.h"
#include "support/programfolder.h"
#include "support/screen.h"
#include "support/skinlook.h"
#include "support/soundserver.h"
#include "support/testsupport.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace zirbel::test;
using zirbel::platform::readIni;

namespace {

class SkinEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    QString saved(const char *section, const char *key) const
    {
        return readIni(m_folder.file(QStringLiteral("option.ini")), QLatin1String(section),
                       QLatin1String(key));
    }

    ProgramFolder m_folder;
};

TEST_F(SkinEndToEnd, EachSkinShowsAShapedWindowWithItsPictures)
{
    for (const char *name : {"Graphite", "Linen"}) {
        SCOPED_TRACE(name);
        const SkinLook skin(m_folder, QLatin1String(name));
        ASSERT_TRUE(m_folder.writeOptions(QByteArray("[skin]\r\nlogo=") + name + "\r\n"));
        PlayerProcess player(m_folder);
        ASSERT_TRUE(player.start());
        const auto window = player.waitForWindow();
        ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();
        // The file button in its normal picture; with nothing to play, stop in its disabled
        // (pressed) look.
        QImage shown;
        EXPECT_TRUE(waitUntil([&] {
            shown = windowImage(*window);
            return skin.shows(shown, 0, 0) && skin.shows(shown, 9, 9);
        }));
        keepScreenshot(shown, QStringLiteral("main-") + QLatin1String(name));
        const QImage mask = skin.image("mask");
        EXPECT_EQ(windowGeometry(*window).size(), mask.size());
        // Where the mask is white the screen's black shows through.
        ASSERT_EQ(mask.pixelColor(0, 0), QColor(Qt::white));
        EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::black));

        EXPECT_TRUE(player.terminate());
        EXPECT_EQ(saved("skin", "logo"), QLatin1String(name));
    }
}

TEST_F(SkinEndToEnd, ThePlayModeButtonCyclesAndTheSkinButtonChangesTheSkin)
{
    ASSERT_TRUE(m_folder.writeOptions("[skin]\r\nlogo=Graphite\r\nindex=0\r\n"
                                      "[round]\r\nimage1(12)=2\r\n"));
    PlayerProcess player(m_folder);
    ASSERT_TRUE(player.start());
    const auto window = player.waitForWindow();
    ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();

    const SkinLook graphite(m_folder, QStringLiteral("Graphite"));
    const QPoint mode = graphite.buttonPlace(12) + QPoint(4, 4);
    const auto modeShown = [&](int m) {
        return waitUntil([&] { return graphite.shows(windowImage(*window), 12, m); });
    };
    EXPECT_TRUE(modeShown(2)) << "the saved mode";
    // Four clicks: 3, 0, 1 and back to 2, each showing its mode's normal picture.
    for (int m : {3, 0, 1, 2}) {
        ASSERT_TRUE(clickAt(*window, mode));
        EXPECT_TRUE(modeShown(m)) << m;
    }

    // The change-skin button: the next skin of the list.
    ASSERT_TRUE(clickAt(*window, graphite.buttonPlace(4) + QPoint(4, 4)));
    const SkinLook linen(m_folder, QStringLiteral("Linen"));
    EXPECT_TRUE(waitUntil([&] { return linen.shows(windowImage(*window), 0, 0); }));
    EXPECT_EQ(saved("skin", "logo"), QStringLiteral("Linen"));
    EXPECT_EQ(saved("skin", "index"), QStringLiteral("1"));
    EXPECT_TRUE(player.terminate());
    EXPECT_EQ(saved("round", "image1(12)"), QStringLiteral("2"));
}

TEST_F(SkinEndToEnd, TheArrowKeysSeekBackAndForward)
{
    QTemporaryDir media;
    const QString song = media.filePath(QStringLiteral("long.mp3"));
    ASSERT_TRUE(makeTone(song, 100));
    ASSERT_TRUE(m_folder.writeOptions("[volume]\r\nbar2=65535\r\n"));
    PlayerProcess player(m_folder, {song});
    ASSERT_TRUE(player.start());
    const auto window = player.waitForWindow();
    ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(waitForPlaying(player.pid()));

    // Paused, the keys move the position only: five steps forward and two back are six
    // of 2 % of 100 seconds from where the pause left it.
    ASSERT_TRUE(typeKey(*window, QStringLiteral("space")));
    ASSERT_TRUE(waitForCorked(player.pid()));
    const double paused = reportedPosition();
    ASSERT_GE(paused, 0);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(typeKey(*window, QStringLiteral("Right")));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(typeKey(*window, QStringLiteral("Left")));
    EXPECT_TRUE(waitUntil([&] { return std::abs(reportedPosition() - (paused + 6)) < 0.05; }))
        << reportedPosition() << " after " << paused;
    EXPECT_TRUE(player.terminate());
    EXPECT_NEAR(saved("history", "time").toInt(), (paused + 6) * 1000, 50);
}

TEST_F(SkinEndToEnd, ADraggedWindowDocksAtTheEdgeAndHidesUntilThePointerComesBack)
{
    // Auto-hide on, a strip of 150 twips (10 pixels); the window starts at 300, 300.
    ASSERT_TRUE(m_folder.writeOptions("[check]\r\nCheck3=1\r\n[window]\r\nseepix=150\r\n"
                                      "left=4500\r\ntop=4500\r\n"));
    PlayerProcess player(m_folder);
    ASSERT_TRUE(player.start());
    const auto window = player.waitForWindow();
    ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(waitUntil([&] { return windowGeometry(*window).topLeft() == QPoint(300, 300); }))
        << windowGeometry(*window).x();
    const QSize size = windowGeometry(*window).size();

    // Dragged by the background (the display panel's free space) 400 pixels to the left: past
    // the edge, so the window ends flush against it.
    const QPoint grip(size.width() / 2, 60);
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), *window,
                         QString::number(grip.x()), QString::number(grip.y())}));
    ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    for (int step = 1; step <= 4; ++step)
        ASSERT_TRUE(
            xdotool({QStringLiteral("mousemove"), QString::number(300 + grip.x() - 100 * step),
                     QString::number(300 + grip.y())}));
    ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    EXPECT_TRUE(waitUntil([&] { return windowGeometry(*window).x() == 0; }))
        << windowGeometry(*window).x();

    // The pointer leaves: only the strip stays on the screen.
    ASSERT_TRUE(
        xdotool({QStringLiteral("mousemove"), QStringLiteral("700"), QStringLiteral("500")}));
    EXPECT_TRUE(waitUntil([&] { return windowGeometry(*window).x() == 10 - size.width(); }))
        << windowGeometry(*window).x();
    // The pointer touches the strip: the window comes back.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("3"), QStringLiteral("310")}));
    EXPECT_TRUE(waitUntil([&] { return windowGeometry(*window).x() == 0; }))
        << windowGeometry(*window).x();
    EXPECT_TRUE(player.terminate());
}

} // namespace
