/*
 * Checks the VideoWindow as constructed: its two popup menus item by item, its name, title,
 * colours, size and flags, and its video surface, timers and file dialog. collect walks a menu
 * depth first into SeenItem rows. expectMenu then compares those rows with an expected table and
 * checks that every item can be found from the window by its name alone.
 */
#include "playback/ui/videowindow.h"

#include "menus/ui/menubuilder.h"
#include "support/application.h"
#include "windowing/ui/windowstyle.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

using namespace zirbel;

namespace {

class VideoWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { zirbel::test::ensureApplication<QApplication>(); }
};

enum class Kind { Command, Separator, Submenu };

// One expected row: name is the action's objectName, caption its text, and menu the objectName of
// the menu holding it.
struct Item
{
    const char *name;
    const char *caption;
    Kind kind;
    bool checkable;
    const char *menu; // the menu or submenu that holds the item
};

// One row per menu item as the built menus list them, depth first.
struct SeenItem
{
    QString name;
    QString caption;
    Kind kind;
    bool checkable;
    QString menu;
    // Kept so expectMenu can check the action's state and compare it with what a lookup by name
    // returns.
    const QAction *action;
};

// Appends each action of menu in order. A submenu's own row is written just before the rows of its
// items, so a table lists a submenu's contents right after it.
void collect(const QMenu *menu, std::vector<SeenItem> &out)
{
    for (const QAction *action : menu->actions()) {
        // Separator is tested first, so a separator row is never taken for a submenu or a command.
        const Kind kind = action->isSeparator() ? Kind::Separator
                          : action->menu()      ? Kind::Submenu
                                                : Kind::Command;
        out.push_back({action->objectName(), action->text(), kind, action->isCheckable(),
                       menu->objectName(), action});
        if (kind == Kind::Submenu)
            collect(action->menu(), out);
    }
}

void expectMenu(const VideoWindow &window, const QMenu *menu, const std::vector<Item> &expected)
{
    std::vector<SeenItem> seen;
    collect(menu, seen);
    // On a count mismatch, ASSERT returns from this helper, so the loop below never indexes past
    // the end of seen.
    ASSERT_EQ(seen.size(), expected.size()) << menu->objectName().toStdString();
    for (size_t i = 0; i < expected.size(); ++i) {
        const Item &want = expected[i];
        const SeenItem &got = seen[i];
        const QString name = QString::fromUtf8(want.name);
        // Every failure below is tagged with the position and the expected name, since one helper
        // call checks dozens of rows.
        SCOPED_TRACE(testing::Message() << "position " << i << ", item " << want.name);
        // Compared as UTF-8 so that a failure shows the texts.
        EXPECT_EQ(got.name.toStdString(), want.name);
        EXPECT_EQ(got.caption.toStdString(), want.caption);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.checkable, want.checkable);
        EXPECT_EQ(got.menu.toStdString(), want.menu);
        // As designed: usable, shown and without a check mark until start-up sets them.
        EXPECT_TRUE(got.action->isEnabled());
        EXPECT_TRUE(got.action->isVisible());
        EXPECT_FALSE(got.action->isChecked());
        // Commands and the run-time popups reach every item by its name alone.
        EXPECT_EQ(menus::findItem(&window, name), got.action);
        // A submenu is also reachable as a QMenu child under the same name, and it must be the
        // menu its action opens.
        if (want.kind == Kind::Submenu) {
            EXPECT_EQ(window.findChild<QMenu *>(name), got.action->menu());
        }
    }
}

TEST_F(VideoWindowTest, FileMenuHoldsEveryCommandInOrder)
{
    const VideoWindow window;
    // Short aliases keep the table at one row per item.
    constexpr auto C = Kind::Command;
    constexpr auto S = Kind::Separator;
    constexpr auto M = Kind::Submenu;
    // Separators carry names too ("a", "c", "d") and are matched by name like commands. Only
    // percentsize, ontop and the four lround items are checkable, and the lround items fill the
    // round submenu in order 0 to 3.
    const std::vector<Item> expected = {
        {"add", "添加媒体文件      C", C, false, "file"},
        {"open", "打开媒体文件目录  X", C, false, "file"},
        {"a", "", S, false, "file"},
        {"play", "播放          Space", C, false, "file"},
        {"pause", "暂停          Space", C, false, "file"},
        {"prew", "前进           -->", C, false, "file"},
        {"back", "后退           <--", C, false, "file"},
        {"up", "上一首          Z", C, false, "file"},
        {"down", "下一首          B", C, false, "file"},
        {"c", "", S, false, "file"},
        {"pwindow", "视窗", M, false, "file"},
        {"full", "全屏        Esc", C, false, "pwindow"},
        {"wsize", "恢复视频原始大小", C, false, "pwindow"},
        {"hideplay", "隐藏播放", C, false, "pwindow"},
        {"percentsize", "按比例伸展视频", C, true, "pwindow"},
        {"ontop", "视窗总在最顶层", C, true, "pwindow"},
        {"plist", "列表", M, false, "file"},
        {"musicinfo", "媒体文件信息", C, false, "plist"},
        {"editlist", "显示媒体文件列表窗口", C, false, "plist"},
        {"savemusic", "媒体文件另存为", C, false, "plist"},
        {"savelist", "媒体文件列表另存为", C, false, "plist"},
        {"clearlist", "清空媒体文件列表", C, false, "plist"},
        {"round", "循环", M, false, "file"},
        {"lround(0)", "默认", C, true, "round"},
        {"lround(1)", "单曲循环", C, true, "round"},
        {"lround(2)", "列表循环", C, true, "round"},
        {"lround(3)", "随机方式播放", C, true, "round"},
        {"find", "搜索", M, false, "file"},
        {"listfind", "在列表中搜索媒体文件     F", C, false, "find"},
        {"diskfind", "在硬盘中搜索媒体文件     G", C, false, "find"},
        {"d", "", S, false, "file"},
        {"showlyric", "歌词SHOW", C, false, "file"},
        {"options", "选项", C, false, "file"},
        {"about", "关于(Zirbel)...", C, false, "file"},
        {"quit", "退出          Alt+Q", C, false, "file"},
    };
    ASSERT_NE(window.file, nullptr);
    EXPECT_EQ(window.file->objectName(), QStringLiteral("file"));
    // The file menu's title is its own object name, unlike opensel below, whose title is a
    // caption.
    EXPECT_EQ(window.file->title(), QStringLiteral("file"));
    expectMenu(window, window.file, expected);
}

TEST_F(VideoWindowTest, OpenselMenuOffersTheFourWaysToOpenAndAdd)
{
    const VideoWindow window;
    const std::vector<Item> expected = {
        {"openonefile", "打开媒体文件      V", Kind::Command, false, "opensel"},
        {"opendirfile", "打开媒体文件目录  X", Kind::Command, false, "opensel"},
        {"addonefile", "添加媒体文件", Kind::Command, false, "opensel"},
        {"adddirfile", "添加媒体文件目录", Kind::Command, false, "opensel"},
    };
    ASSERT_NE(window.opensel, nullptr);
    EXPECT_EQ(window.opensel->objectName(), QStringLiteral("opensel"));
    EXPECT_EQ(window.opensel->title(), QStringLiteral("打开选择"));
    expectMenu(window, window.opensel, expected);
}

TEST_F(VideoWindowTest, WindowIsCreatedHiddenAsDesigned)
{
    const VideoWindow window;
    EXPECT_EQ(window.objectName(), QStringLiteral("videoWindow"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zirbel_视频窗口"));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_TRUE(window.autoFillBackground());
    // 5000 x 4000 twips at 15 twips per pixel.
    EXPECT_EQ(window.size(), QSize(333, 267));

    const Qt::WindowFlags flags = window.windowFlags();
    // An ordinary window, which a taskbar lists, without a button until its presence option
    // gives it one.
    EXPECT_EQ(window.windowType(), Qt::Window);
    EXPECT_FALSE(windowing::windowStyle(window) & windowing::AppWindow);
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint)) << "no title bar";
    // The menus are popups only.
    EXPECT_EQ(window.findChild<QMenuBar *>(), nullptr);
}

TEST_F(VideoWindowTest, ControlsExistWithTheirNamesAndDesignValues)
{
    VideoWindow window;
    // Shown so that the window and the surface get native windows; before that internalWinId() is
    // 0, and the id checks below could not tell them apart.
    window.show();

    ASSERT_NE(window.videoSurface, nullptr);
    EXPECT_EQ(window.videoSurface->objectName(), QStringLiteral("videoSurface"));
    EXPECT_EQ(window.videoSurface->parentWidget(), &window);
    EXPECT_TRUE(window.videoSurface->testAttribute(Qt::WA_NativeWindow));
    // Its own native window, apart from the window's: the engine draws into exactly it.
    EXPECT_NE(window.videoSurface->internalWinId(), WId(0));
    EXPECT_NE(window.videoSurface->internalWinId(), window.internalWinId());
    EXPECT_EQ(window.videoSurface->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_TRUE(window.videoSurface->autoFillBackground());
    // The surface covers the whole client area, from (0, 0) at the window's own size.
    EXPECT_EQ(window.videoSurface->geometry(), QRect(QPoint(0, 0), window.size()));
    EXPECT_TRUE(window.videoSurface->isVisible());

    ASSERT_NE(window.positionTimer, nullptr);
    ASSERT_NE(window.refreshTimer, nullptr);
    EXPECT_EQ(window.positionTimer->objectName(), QStringLiteral("positionTimer"));
    EXPECT_EQ(window.refreshTimer->objectName(), QStringLiteral("refreshTimer"));
    // Both timers repeat every 500 ms, but only the refresh timer is started by the constructor.
    for (const QTimer *timer : {window.positionTimer, window.refreshTimer}) {
        EXPECT_EQ(timer->interval(), 500);
        EXPECT_FALSE(timer->isSingleShot());
    }
    EXPECT_FALSE(window.positionTimer->isActive()) << "the position timer waits for the first Play";
    EXPECT_TRUE(window.refreshTimer->isActive()) << "the refresh timer runs from creation";

    // Asked for twice: the second call must return the same dialog, which is parented to the
    // window and still hidden.
    QFileDialog *dialog = window.fileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("fileDialog"));
    EXPECT_EQ(dialog->parent(), &window);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(window.fileDialog(), dialog) << "one dialog shared by every command";
}

} // namespace
