// The real player with the skins it ships: the shaped window as it shows on the screen,
// its buttons' pictures, the play-mode and change-skin buttons, and the arrow keys.
#include "platform/inifile.h"
#include "support/desktop.h"
#include "support/mediamaker.h"
#include "support/playerprocess.h"
#include "support/programfolder.h"
#include "support/soundserver.h"
#include "support/testsupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace zirbel::test;
using zirbel::platform::ReadIni;

namespace {

constexpr double kTwipsPerPixel = 15; // Xvfb's 96 dots per inch

// One skin of the program folder, read the way a person would check it against the screen.
class Skin
{
public:
    Skin(const ProgramFolder &folder, const QString &name)
        : m_folder(folder.file(QStringLiteral("skins/") + name + QLatin1Char('/')))
    {}

    QString read(const char *section, const QString &key) const
    {
        return ReadIni(m_folder + QStringLiteral("skin.ini"), QLatin1String(section), key);
    }
    QImage image(const char *key) const
    {
        return QImage(m_folder + read("skin", QLatin1String(key)));
    }

    QPoint buttonPlace(int b) const
    {
        const QStringList xy =
            read("button", QStringLiteral("button%1").arg(b)).split(QLatin1Char(','));
        return {int(xy.value(0).toDouble() / kTwipsPerPixel),
                int(xy.value(1).toDouble() / kTwipsPerPixel)};
    }

    // What button b looks like showing cell `cell` of its sheet: the cell drawn over the
    // background where the button sits.
    QImage buttonPicture(int b, int cell) const
    {
        const char *sheetKey = b < 6 ? "button1" : b < 12 ? "button2" : "button3";
        const QImage sheet = image(sheetKey);
        const int columns = b < 12 ? 6 : 4;
        const QSize size(sheet.width() / columns, sheet.height() / 3);
        const QRect area(buttonPlace(b), size);
        QImage picture = image("main").copy(area).convertToFormat(QImage::Format_RGB32);
        QPainter painter(&picture);
        painter.drawImage(
            0, 0,
            sheet.copy(QRect(
                QPoint((cell % columns) * size.width(), (cell / columns) * size.height()), size)));
        return picture;
    }

private:
    QString m_folder;
};

// The share of pixels of two pictures of one size that differ by more than 3 in a channel.
double difference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) > 3 || std::abs(p.green() - q.green()) > 3 ||
                std::abs(p.blue() - q.blue()) > 3)
                ++differing;
        }
    return double(differing) / (a.width() * a.height());
}

class SkinEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // The player's window as the screen shows it.
    static QImage grab(const QString &window)
    {
        QTemporaryDir dir;
        const QString shot = dir.filePath(QStringLiteral("screen.png"));
        if (!screenshot(shot))
            return {};
        return QImage(shot).convertToFormat(QImage::Format_RGB32).copy(windowGeometry(window));
    }

    // A screenshot of the window kept beside the test for a person to look at.
    static void keep(const QImage &picture, const QString &name)
    {
        QDir().mkpath(QStringLiteral("screenshots"));
        picture.save(QStringLiteral("screenshots/") + name + QStringLiteral(".png"));
    }

    QString saved(const char *section, const char *key) const
    {
        return ReadIni(m_folder.file(QStringLiteral("option.ini")), QLatin1String(section),
                       QLatin1String(key));
    }

    ProgramFolder m_folder;
};

TEST_F(SkinEndToEnd, EachSkinShowsAShapedWindowWithItsPictures)
{
    for (const char *name : {"Graphite", "Linen"}) {
        SCOPED_TRACE(name);
        const Skin skin(m_folder, QLatin1String(name));
        ASSERT_TRUE(m_folder.writeOptions(QByteArray("[skin]\r\nlogo=") + name + "\r\n"));
        PlayerProcess player(m_folder);
        ASSERT_TRUE(player.start());
        const auto window = player.waitForWindow();
        ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();
        QThread::msleep(700);

        const QImage mask = skin.image("mask");
        EXPECT_EQ(windowGeometry(*window).size(), mask.size());
        const QImage shown = grab(*window);
        keep(shown, QStringLiteral("main-") + QLatin1String(name));
        // Where the mask is white the screen's black shows through.
        ASSERT_EQ(mask.pixelColor(0, 0), QColor(Qt::white));
        EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::black));
        // The file button in its normal picture; with nothing to play, stop in its
        // disabled (pressed) look.
        const QPoint file = skin.buttonPlace(0);
        const QImage fileShown = shown.copy(QRect(file, skin.buttonPicture(0, 0).size()));
        EXPECT_LT(difference(fileShown, skin.buttonPicture(0, 0)), 0.02);
        const QImage stop = skin.buttonPicture(9, 9);

        EXPECT_LT(difference(shown.copy(QRect(skin.buttonPlace(9), stop.size())), stop), 0.02);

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
    QThread::msleep(500);

    const Skin graphite(m_folder, QStringLiteral("Graphite"));
    const QPoint mode = graphite.buttonPlace(12) + QPoint(4, 4);
    const auto modeShown = [&](int m) {
        const QImage expected = graphite.buttonPicture(12, m);
        return waitUntil([&] {
            return difference(grab(*window).copy(QRect(graphite.buttonPlace(12), expected.size())),
                              expected) < 0.02;
        });
    };
    EXPECT_TRUE(modeShown(2)) << "the saved mode";
    // Four clicks: 3, 0, 1 and back to 2, each showing its mode's normal picture.
    for (int m : {3, 0, 1, 2}) {
        ASSERT_TRUE(clickAt(*window, mode));
        EXPECT_TRUE(modeShown(m)) << m;
    }

    // The change-skin button: the next skin of the list.
    ASSERT_TRUE(clickAt(*window, graphite.buttonPlace(4) + QPoint(4, 4)));
    const Skin linen(m_folder, QStringLiteral("Linen"));
    const QImage file = linen.buttonPicture(0, 0);
    EXPECT_TRUE(waitUntil([&] {
        return difference(grab(*window).copy(QRect(linen.buttonPlace(0), file.size())), file) <
               0.02;
    }));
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
    ASSERT_TRUE(waitUntil([&] {
        const QList<SinkInput> mine = sinkInputsOf(player.pid());
        return !mine.isEmpty() && !mine.first().corked;
    }));

    // Paused, the keys move the position only: five steps forward and two back are six
    // of 2 % of 100 seconds from where the pause left it.
    ASSERT_TRUE(typeKey(*window, QStringLiteral("space")));
    ASSERT_TRUE(waitUntil([&] {
        const QList<SinkInput> mine = sinkInputsOf(player.pid());
        return !mine.isEmpty() && mine.first().corked;
    }));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(typeKey(*window, QStringLiteral("Right")));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(typeKey(*window, QStringLiteral("Left")));
    QThread::msleep(300);
    EXPECT_TRUE(player.terminate());
    const int time = saved("history", "time").toInt();
    EXPECT_GE(time, 6000);
    EXPECT_LT(time, 9000) << "the pause came within three seconds of the start";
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
