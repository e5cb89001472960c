// The real player's video window and its popups: the window at its remembered place, full
// screen and back with Esc, hidden and shown, the picture kept in proportion; the main
// popup on the picture and the list menu of Alt+L, chosen with the keys as a person does.
// Screenshots of the video window and of the opened menus are kept in screenshots/.
#include "platform/inifile.h"
#include "platform/textcodec.h"
#include "support/commandmenu.h"
#include "support/desktop.h"
#include "support/mediamaker.h"
#include "support/playerprocess.h"
#include "support/programfolder.h"
#include "support/screen.h"
#include "support/testsupport.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace zirbel::test;
using zirbel::platform::readIni;

namespace {

const QString kDown = QStringLiteral("Down");
const QString kRight = QStringLiteral("Right");
const QString kReturn = QStringLiteral("Return");

QStringList downs(int n)
{
    return QStringList(n, kDown);
}

// A run of pixel rows of a picture, first and last.
using Band = std::pair<int, int>;

// The runs of pixel rows whose pixels between the columns x0 and x1 are not all the
// picture's ground (its most frequent colour), inside a frame of 3 pixels: in a menu, the
// rows of its captions, or of its check marks.
std::vector<Band> bands(const QImage &picture, int x0, int x1)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            ++counts[picture.pixel(x, y)];
    QRgb ground = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(ground))
            ground = it.key();
    }
    std::vector<Band> found;
    bool inside = false;
    for (int y = 3; y < picture.height() - 3; ++y) {
        bool marked = false;
        for (int x = x0; x < x1 && !marked; ++x)
            marked = picture.pixel(x, y) != ground;
        if (marked && !inside)
            found.push_back({y, y});
        if (marked)
            found.back().second = y;
        inside = marked;
    }
    return found;
}

// Where the check column of a menu ends and the captions begin.
constexpr int kCheckColumnEnd = 22;

class MenusEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_media.isValid());
    }

    QString saved(const char *section, const char *key) const
    {
        return readIni(m_folder.file(QStringLiteral("option.ini")), QLatin1String(section),
                       QLatin1String(key));
    }

    // An M3U list of the files, written beside them.
    QString list(const QStringList &files)
    {
        const QString path = m_media.filePath(QStringLiteral("list.m3u"));
        writeFile(path, zirbel::platform::toAnsi(files.join(QStringLiteral("\r\n"))));
        return path;
    }

    // A right click on the video window's picture, the pointer then moved off the popup so
    // that only the keys choose.
    static bool openMainPopup(const QString &video)
    {
        if (!clickAt(video, QPoint(60, 60), 3))
            return false;
        QThread::msleep(500);
        return xdotool(
            {QStringLiteral("mousemove"), QStringLiteral("1200"), QStringLiteral("780")});
    }

    ProgramFolder m_folder;
    QTemporaryDir m_media;
};

TEST_F(MenusEndToEnd, VideoWindowPlacedFullScreenHiddenAndInProportion)
{
    const QString clip = m_media.filePath(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(makeVideo(clip, 30));
    ASSERT_TRUE(m_folder.writeOptions("[check]\r\nCheck6=1\r\n"));
    PlayerProcess player(m_folder, {clip});
    ASSERT_TRUE(player.start());
    const auto video = player.waitForWindow(QStringLiteral("videoWindow"));
    ASSERT_TRUE(video.has_value()) << player.errorOutput().constData();

    // The remembered geometry: 5000 x 4000 twips centred across the 1280-pixel screen,
    // 200 twips from the top (15 twips a pixel).
    const QRect normal(473, 13, 333, 267);
    ASSERT_TRUE(waitUntil([&] { return windowGeometry(*video) == normal; }))
        << windowGeometry(*video).x() << "," << windowGeometry(*video).y() << " "
        << windowGeometry(*video).width() << "x" << windowGeometry(*video).height();
    QThread::msleep(800);
    QImage shot = screenImage();
    keepScreenshot(shot.copy(normal), QStringLiteral("video-window"));
    EXPECT_GT(brightShare(shot, normal.adjusted(5, 5, -5, -5)), 0.5);

    // Esc fills the screen, Esc again brings the window back where it was.
    ASSERT_TRUE(typeKey(*video, QStringLiteral("Escape")));
    ASSERT_TRUE(waitUntil([&] { return windowGeometry(*video) == QRect(0, 0, 1280, 800); }));
    QThread::msleep(800);
    shot = screenImage();
    keepScreenshot(shot, QStringLiteral("video-full-screen"));
    EXPECT_GT(brightShare(shot, QRect(10, 10, 1260, 780)), 0.5);
    ASSERT_TRUE(typeKey(*video, QStringLiteral("Escape")));
    ASSERT_TRUE(waitUntil([&] { return windowGeometry(*video) == normal; }));

    // 视窗 > 按比例伸展视频 from the main popup: the picture keeps its 4:3 shape in a wide
    // window, with black bars at its sides.
    ASSERT_TRUE(openMainPopup(*video));
    ASSERT_TRUE(pressKeys(menuKeys(zirbel::menus::fileMenu(), QStringLiteral("percentsize"))));
    ASSERT_TRUE(waitUntil([&] { return saved("window", "window") == QLatin1String("True"); }));
    ASSERT_TRUE(xdotool(
        {QStringLiteral("windowsize"), *video, QStringLiteral("640"), QStringLiteral("240")}));
    QThread::msleep(1000);
    shot = screenImage();
    const QRect wide = windowGeometry(*video);
    ASSERT_EQ(wide.size(), QSize(640, 240));
    keepScreenshot(shot.copy(wide), QStringLiteral("video-proportional"));
    // 240 pixels high at 4:3 is 320 wide: 160 black pixels each side.
    EXPECT_LT(brightShare(shot, QRect(wide.x() + 10, wide.y() + 10, 130, 220)), 0.02);
    EXPECT_LT(brightShare(shot, QRect(wide.right() - 140, wide.y() + 10, 130, 220)), 0.02);
    EXPECT_GT(brightShare(shot, QRect(wide.x() + 180, wide.y() + 10, 280, 220)), 0.5);

    // 视窗 > 隐藏播放 hides the window; 显示视窗, the only item that is not grey then,
    // shows it again, chosen from the command tree that Alt+F opens on the main window.
    ASSERT_TRUE(openMainPopup(*video));
    ASSERT_TRUE(pressKeys(menuKeys(zirbel::menus::fileMenu(), QStringLiteral("hideplay"))));
    EXPECT_TRUE(waitUntil([&] { return isHidden(*video); }));
    const auto main = player.waitForWindow();
    ASSERT_TRUE(main.has_value());
    // The grey 全屏 and 恢复 rows are passed over.
    ASSERT_TRUE(chooseCommand(*main, QStringLiteral("hideplay"),
                              {QStringLiteral("full"), QStringLiteral("wsize")}));
    EXPECT_TRUE(waitUntil([&] { return isViewable(*video); }));
    EXPECT_TRUE(player.terminate());
    // The log names the output mpv chose.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("video output: (gpu|x11)"))
                    .match(QString::fromUtf8(player.errorOutput()))
                    .hasMatch())
        << player.errorOutput().constData();
}

TEST_F(MenusEndToEnd, MainPopupOnThePicturePlaysTheNextEntry)
{
    QStringList clips;
    for (const char *name : {"first.mp4", "second.mp4"}) {
        clips << m_media.filePath(QLatin1String(name));
        ASSERT_TRUE(makeVideo(clips.last(), 30));
    }
    ASSERT_TRUE(m_folder.writeOptions("[check]\r\nCheck6=1\r\n"));
    PlayerProcess player(m_folder, {list(clips)});
    ASSERT_TRUE(player.start());
    const auto video = player.waitForWindow(QStringLiteral("videoWindow"));
    ASSERT_TRUE(video.has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(waitUntil([&] { return windowName(*video) == clips[0]; })) << windowName(*video);

    ASSERT_TRUE(openMainPopup(*video));
    keepScreenshot(screenImage(), QStringLiteral("main-popup"));
    ASSERT_TRUE(pressKeys(menuKeys(zirbel::menus::fileMenu(), QStringLiteral("down")))); // 下一首
    EXPECT_TRUE(waitUntil([&] { return windowName(*video) == clips[1]; })) << windowName(*video);
    EXPECT_TRUE(player.terminate());
}

TEST_F(MenusEndToEnd, AltLListsFortyEntriesWithTheCurrentCheckedAndPlaysTheChosen)
{
    const QString tone = m_media.filePath(QStringLiteral("tone.mp3"));
    ASSERT_TRUE(makeTone(tone, 30));
    QStringList songs;
    for (int i = 1; i <= 40; ++i) {
        songs << m_media.filePath(QStringLiteral("曲%1.mp3").arg(i, 2, 10, QLatin1Char('0')));
        ASSERT_TRUE(QFile::copy(tone, songs.last()));
    }
    ASSERT_TRUE(m_folder.writeOptions("[check]\r\nCheck6=1\r\nCheck9=1\r\n"));
    PlayerProcess player(m_folder, {list(songs)});
    ASSERT_TRUE(player.start());
    const auto main = player.waitForWindow();
    ASSERT_TRUE(main.has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(waitUntil([&] { return windowName(*main).startsWith(QStringLiteral("曲01")); }));
    // The third entry becomes current.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(typeKey(*main, QStringLiteral("b")));
    ASSERT_TRUE(waitUntil([&] { return windowName(*main).startsWith(QStringLiteral("曲03")); }));

    const QStringList windows = visibleWindowsOf(*main);
    ASSERT_TRUE(altKey(*main, QStringLiteral("l")));
    const auto menu = waitForNewWindow(*main, windows);
    ASSERT_TRUE(menu.has_value()) << "the list menu opens";
    QImage shown;
    std::vector<Band> marked;
    std::vector<Band> captions;
    // Once drawn: one row carries a mark in the check column, the third caption's row.
    EXPECT_TRUE(waitUntil([&] {
        shown = windowImage(*menu);
        marked = bands(shown, 3, kCheckColumnEnd);
        captions = bands(shown, kCheckColumnEnd + 6, shown.width() - 20);
        return marked.size() == 1 && captions.size() > 30;
    })) << marked.size()
        << " marked rows, " << captions.size() << " captions";
    keepScreenshot(shown, QStringLiteral("list-menu"));
    ASSERT_EQ(marked.size(), 1u);
    ASSERT_GT(captions.size(), 3u);
    EXPECT_TRUE(marked[0].first <= captions[2].second && captions[2].first <= marked[0].second)
        << "the mark spans rows " << marked[0].first << "-" << marked[0].second
        << ", the third caption " << captions[2].first << "-" << captions[2].second;
    ASSERT_TRUE(pressKeys(downs(12) << kReturn));
    EXPECT_TRUE(waitUntil([&] { return windowName(*main).startsWith(QStringLiteral("曲12")); }))
        << windowName(*main);

    // The second column, through the link at the foot of the first.
    ASSERT_TRUE(altKey(*main, QStringLiteral("l")));
    QThread::msleep(600);
    ASSERT_TRUE(pressKeys(downs(31) << kRight));
    QThread::msleep(400);
    keepScreenshot(screenImage(), QStringLiteral("list-menu-second-column"));
    ASSERT_TRUE(pressKeys(downs(4) << kReturn));
    EXPECT_TRUE(waitUntil([&] { return windowName(*main).startsWith(QStringLiteral("曲35")); }))
        << windowName(*main);
    EXPECT_TRUE(player.terminate());
}

} // namespace
