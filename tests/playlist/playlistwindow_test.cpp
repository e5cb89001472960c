#include "playlist/ui/playlistwindow.h"

#include "menus/ui/menubuilder.h"
#include "support/application.h"
#include "support/menuexpect.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <vector>

using namespace zirbel;

namespace {

class PlaylistWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { zirbel::test::ensureApplication<QApplication>(); }
};

TEST_F(PlaylistWindowTest, PopupOffersTheListCommandsInOrder)
{
    const std::vector<test::ExpectedItem> expected = {
        {"MusicPlay", "播放", false},
        {"MusicinFos", "媒体文件信息", false},
        {"m1", "-", false},
        {"AddMusic", "添加媒体文件", false},
        {"AddMusicDir", "添加媒体文件目录", false},
        {"m2", "-", false},
        {"SaveMusics", "媒体文件另存为", false},
        {"RnameMusic", "重命名", false},
        {"DeleMusic", "删除媒体文件", false},
        {"SaveLists", "媒体文件列表另存为", false},
        {"m3", "-", false},
        {"DelselectMusic", "从列表中移除已选定媒体文件", false},
        {"DelnoSelectMusic", "从列表中移除未选媒体文件", false},
        {"ClearLists", "清空媒体文件列表", false},
        {"m4", "-", false},
        {"ListonTop", "列表总在最顶层", true},
        {"CloseList", "关闭列表", false},
    };
    const PlaylistWindow window;
    const QMenu *menu = window.MusicList;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("MusicList"));
    EXPECT_EQ(menu->title(), QStringLiteral("MusicList"));
    EXPECT_EQ(menu->parent(), &window);

    test::expectFlatMenu(*menu, window, expected);
}

TEST_F(PlaylistWindowTest, WindowIsCreatedHiddenAsDesigned)
{
    const PlaylistWindow window;
    EXPECT_EQ(window.objectName(), QStringLiteral("Form4"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zirbel_MusicList"));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.acceptDrops());
    EXPECT_EQ(window.tag, QStringLiteral("0")) << "the menu-shown flag starts cleared";

    // Left 4065, top 630, 3855 x 4875 twips at 15 twips per pixel.
    EXPECT_EQ(window.pos(), QPoint(271, 42));
    EXPECT_EQ(window.size(), QSize(257, 325));

    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_EQ(window.windowType(), Qt::Tool) << "no taskbar button";
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) << "sizeable";
    EXPECT_EQ(window.findChild<QMenuBar *>(), nullptr) << "the menu is a popup only";
}

TEST_F(PlaylistWindowTest, ControlsExistWithTheirDesignValues)
{
    PlaylistWindow window;
    window.show();

    ASSERT_NE(window.List1, nullptr);
    ASSERT_NE(window.Picture1, nullptr);
    EXPECT_EQ(window.List1->objectName(), QStringLiteral("List1"));
    EXPECT_EQ(window.Picture1->objectName(), QStringLiteral("Picture1"));
    EXPECT_EQ(window.findChild<QListWidget *>(QStringLiteral("List1")), window.List1);
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("Picture1")), window.Picture1);

    // Every control, whatever it is, shows 9-point SimSun; the popup menu does not count.
    for (const QWidget *control : window.findChildren<QWidget *>()) {
        if (control->isWindow())
            continue;
        EXPECT_EQ(control->font().family(), QStringLiteral("SimSun"))
            << control->objectName().toStdString();
        EXPECT_EQ(control->font().pointSize(), 9) << control->objectName().toStdString();
    }

    const QListWidget *list = window.List1;
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), 0) << "filled when the window is first shown with a playlist";
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(128, 64, 64));
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(255, 255, 0));
    // A click toggles one entry's selection and leaves the others as they are.
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::MultiSelection);

    const QLabel *strip = window.Picture1;
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(strip->text().isEmpty());
    EXPECT_EQ(strip->alignment(), Qt::AlignLeft | Qt::AlignTop);
}

// The list takes the client height less 190 twips; the 300-twip strip's top is the list's
// height plus half of (client height - list height - 150 twips). Pixels are 15 twips.
TEST_F(PlaylistWindowTest, ListAndStripFollowTheClientArea)
{
    struct Case
    {
        const char *what;
        QSize client;
        QRect list;
        QRect strip;
    } cases[] = {
        // 4875 twips high: list 4685 -> 312 px (4680 twips); strip top 4702.5 -> 313.5 px.
        {"designed size", {257, 325}, {0, 0, 257, 312}, {0, 314, 257, 20}},
        // 6000: list 5810 -> 387 px (5805); strip top 5827.5 -> 388.5 px.
        {"enlarged", {400, 400}, {0, 0, 400, 387}, {0, 389, 400, 20}},
        // 150: list |150 - 190| = 40 -> 3 px (45); strip top 45 + (150 - 45 - 150) / 2.
        {"shorter than the margin", {120, 10}, {0, 0, 120, 3}, {0, 2, 120, 20}},
    };
    PlaylistWindow window;
    window.show();
    for (const Case &c : cases) {
        window.resize(c.client);
        EXPECT_EQ(window.List1->geometry(), c.list) << c.what;
        EXPECT_EQ(window.Picture1->geometry(), c.strip) << c.what;
    }
}

} // namespace
