/*
 * Tests the lyric window: the popup menu's commands and their order, the window's initial hidden
 * state, flags and twip-derived geometry, its child widgets with their design values, and how a
 * resize moves them. Every test constructs a LyricWindow, which needs the QApplication that the
 * suite sets up once before the first test.
 */
#include "lyrics/ui/lyricwindow.h"

#include "menus/ui/menubuilder.h"
#include "support/application.h"
#include "support/menuexpect.h"
#include "windowing/ui/windowstyle.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

using namespace zirbel;

namespace {

class LyricWindowTest : public ::testing::Test
{
protected:
    // Widgets cannot be built without a QApplication, so one is made before any test of the suite
    // runs.
    static void SetUpTestSuite() { zirbel::test::ensureApplication<QApplication>(); }
};

TEST_F(LyricWindowTest, PopupOffersTheLyricCommandsInOrder)
{
    // Separators are written as an empty object name with the text "-". The third flag is set only
    // on lyrictop.
    const std::vector<test::ExpectedItem> expected = {
        {"lyricrelat", "关联歌词", false},
        {"lyriccancel", "取消关联", false},
        {"lyricref", "刷新", false},
        {"lyricinfo", "查看信息", false},
        {"Lyricedit", "编辑", false},
        {"", "-", false},
        {"lyricprew", "提前一秒", false},
        {"lyricback", "延迟一秒", false},
        {"", "-", false},
        {"lyricmin", "最小化", false},
        {"lyrictop", "始终最上面", true},
        {"", "-", false},
        {"lyricabout", "关于歌词SHOW", false},
        {"lyricquit", "关闭", false},
        {"", "-", false},
        {"lyricfont", "歌词字体、颜色设置", false},
        {"lyricfontcolor", "当前歌词颜色", false},
        {"lyricbackcolor", "背景颜色", false},
    };
    const LyricWindow window;
    // The menu is the window's member, not a menu bar entry, so it is reached directly.
    const QMenu *menu = window.lyricMenu;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("lyricfile"));
    EXPECT_EQ(menu->title(), QStringLiteral("文件(&F)"));
    // The window is the menu's parent and so owns it.
    EXPECT_EQ(menu->parent(), &window);

    // Checks the items one by one and in order against expected, at a single level.
    test::expectFlatMenu(*menu, window, expected);
}

TEST_F(LyricWindowTest, WindowIsCreatedHiddenAsDesigned)
{
    const LyricWindow window;
    EXPECT_EQ(window.objectName(), QStringLiteral("lyricWindow"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zirbel_歌词SHOW"));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.shownFlag, QStringLiteral("0"))
        << "the lyric window shown flag starts cleared";

    // Left 3990, top 1230, 3975 x 4455 twips at 15 twips per pixel.
    EXPECT_EQ(window.pos(), QPoint(266, 82));
    // 3975/15 = 265 and 4455/15 = 297.
    EXPECT_EQ(window.size(), QSize(265, 297));

    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_EQ(window.windowType(), Qt::Window);
    // The style bits are read from the windowing module, and the AppWindow bit must be clear.
    EXPECT_FALSE(windowing::windowStyle(window) & windowing::AppWindow) << "no taskbar button";
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint)) << "no title bar";
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // An unlimited maximum size means the user can resize the window.
    EXPECT_EQ(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) << "sizeable";
    EXPECT_EQ(window.findChild<QMenuBar *>(), nullptr) << "the menu is a popup only";
}

TEST_F(LyricWindowTest, ControlsExistWithTheirDesignValues)
{
    LyricWindow window;
    // The window is shown so that the children's isVisible checks can pass, since a child reports
    // visible only inside a visible window.
    window.show();

    const struct
    {
        const char *name;
        QWidget *part;
    } parts[] = {{"contentStrip", window.contentStrip},
                 {"clientSurface", window.clientSurface},
                 {"menuSquare", window.menuSquare}};
    for (const auto &p : parts) {
        ASSERT_NE(p.part, nullptr) << p.name;
        EXPECT_EQ(p.part->objectName().toStdString(), p.name);
        EXPECT_TRUE(p.part->isVisible()) << p.name;
        EXPECT_TRUE(p.part->autoFillBackground()) << p.name;
    }
    QWidget *strip = window.contentStrip;
    QWidget *surface = window.clientSurface;
    QWidget *square = window.menuSquare;

    // The client surface covers the whole window and takes dropped files.
    EXPECT_EQ(surface->parentWidget(), &window);
    EXPECT_EQ(surface->geometry(), window.rect());
    EXPECT_EQ(surface->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_TRUE(surface->acceptDrops());
    EXPECT_TRUE(surface->testAttribute(Qt::WA_SetCursor)) << "a pointer of its own";

    // The content strip lies inside the surface, as wide as the window.
    EXPECT_EQ(strip->parentWidget(), surface);
    EXPECT_EQ(strip->x(), 0);
    EXPECT_EQ(strip->width(), window.width());
    EXPECT_EQ(strip->palette().color(QPalette::Window), QColor(Qt::black));

    // The menu square: 160 twips in the top-left corner, above the strip, in the
    // desktop's window-text colour.
    EXPECT_EQ(square->parentWidget(), surface);
    // 160 twips / 15 ≈ 10.7, giving an 11-pixel square at the origin.
    EXPECT_EQ(square->geometry(), QRect(0, 0, 11, 11));
    // childAt at (5, 5) returns the square, not the strip that also covers that point, so the
    // square lies above it.
    EXPECT_EQ(surface->childAt(5, 5), square);
    EXPECT_EQ(square->palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::WindowText));
    EXPECT_EQ(square->toolTip(), QStringLiteral("文件菜单(File)"));

    // Only the header exists until a lyric is loaded.
    ASSERT_EQ(window.labels.size(), 1u);
    const LyricLabel *header = window.labels.front().get();
    EXPECT_EQ(header->objectName(), QStringLiteral("label(0)"));
    // 300 twips / 15 = 20 pixels.
    EXPECT_EQ(header->pos(), QPoint(20, 0)) << "300 twips from the strip's left edge";
    EXPECT_EQ(header->textColor(), QColor(0, 0xC0, 0));

    ASSERT_NE(window.timer, nullptr);
    EXPECT_EQ(window.timer->objectName(), QStringLiteral("lyricTimer"));
    // A repeating 500 ms tick, and no timed lines or association before any load.
    EXPECT_EQ(window.timer->interval(), 500);
    EXPECT_FALSE(window.timer->isSingleShot());
    EXPECT_TRUE(window.timedLines.isEmpty());
    EXPECT_FALSE(window.associated());
}

TEST_F(LyricWindowTest, ResizeStretchesSurfaceAndStripAndBringsTheHeaderBack)
{
    LyricWindow window;
    window.show();
    QWidget *strip = window.contentStrip;
    LyricLabel *header = window.labels.front().get();
    // Where a scrolling banner and a centred line may have left them.
    strip->setGeometry(0, -40, window.width(), 700);
    header->move(QPoint(150, 12));

    // The resize stretches the surface and the strip's width to the new window. It keeps the
    // strip's top and height, puts the header back at x = 20 and leaves its y as it was.
    window.resize(400, 180);
    EXPECT_EQ(window.clientSurface->geometry(), QRect(0, 0, 400, 180));
    EXPECT_EQ(strip->geometry(), QRect(0, -40, 400, 700)) << "top and height stay";
    // 300 twips from the left edge, at the same height.
    EXPECT_EQ(header->pos(), QPoint(20, 12));
}

} // namespace
