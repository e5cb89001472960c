/*
 * Tests the playlist window's widgets: the popup menu's items and order, the window's initial
 * state, the controls' fonts and colours, the layout on resize, and mouse handling in the list
 * (selection, drag reordering, right click, double click and drops). PlaylistWindowTest makes sure
 * one QApplication exists before any widget is built. PlaylistWindowList backs the window with
 * eight real files and shows it. Its helpers build mouse events at the centre of an entry and send
 * them straight to the list's viewport, then read the result back as 1-based entry numbers.
 */
#include "playlist/ui/playlistwindow.h"

#include "playlist/playlistmodel.h"
#include "playlist/ui/addmediacommands.h"
#include "playlist/ui/displaylist.h"

#include "menus/ui/menubuilder.h"
#include "support/application.h"
#include "support/menuexpect.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

using namespace zirbel;

namespace {

class PlaylistWindowTest : public ::testing::Test
{
protected:
    // Widgets cannot be built without a QApplication, and this runs once before the suite's first
    // test.
    static void SetUpTestSuite() { zirbel::test::ensureApplication<QApplication>(); }
};

TEST_F(PlaylistWindowTest, PopupOffersTheListCommandsInOrder)
{
    // Each item gives the object name, the text and a flag that is true only for listOnTop.
    // Separators use "-" with the names m1 to m4.
    const std::vector<test::ExpectedItem> expected = {
        {"playEntry", "播放", false},
        {"entryTags", "媒体文件信息", false},
        {"m1", "-", false},
        {"addMedia", "添加媒体文件", false},
        {"addMediaFolder", "添加媒体文件目录", false},
        {"m2", "-", false},
        {"saveMediaAs", "媒体文件另存为", false},
        {"renameMedia", "重命名", false},
        {"deleteMedia", "删除媒体文件", false},
        {"saveListAs", "媒体文件列表另存为", false},
        {"m3", "-", false},
        {"removeSelected", "从列表中移除已选定媒体文件", false},
        {"removeUnselected", "从列表中移除未选媒体文件", false},
        {"clearList", "清空媒体文件列表", false},
        {"m4", "-", false},
        {"listOnTop", "列表总在最顶层", true},
        {"closeList", "关闭列表", false},
    };
    playlist::PlaylistModel model;
    const PlaylistWindow window(model);
    const QMenu *menu = window.popupMenu;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("playlistMenu"));
    EXPECT_EQ(menu->title(), QStringLiteral("MusicList"));
    // The menu's parent is the window, so it is destroyed with it.
    EXPECT_EQ(menu->parent(), &window);

    test::expectFlatMenu(*menu, window, expected);
}

TEST_F(PlaylistWindowTest, WindowIsCreatedHiddenAsDesigned)
{
    playlist::PlaylistModel model;
    const PlaylistWindow window(model);
    EXPECT_EQ(window.objectName(), QStringLiteral("playlistWindow"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zirbel_MusicList"));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.acceptDrops());
    EXPECT_EQ(window.menuShownFlag, QStringLiteral("0")) << "the menu-shown flag starts cleared";

    // Left 4065, top 630, 3855 x 4875 twips at 15 twips per pixel.
    EXPECT_EQ(window.pos(), QPoint(271, 42));
    EXPECT_EQ(window.size(), QSize(257, 325));

    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_EQ(window.windowType(), Qt::Tool) << "no taskbar button";
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));
    // A maximum left at QWIDGETSIZE_MAX in both directions means the user can resize the window.
    EXPECT_EQ(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) << "sizeable";
    EXPECT_EQ(window.findChild<QMenuBar *>(), nullptr) << "the menu is a popup only";
}

TEST_F(PlaylistWindowTest, ControlsExistWithTheirDesignValues)
{
    playlist::PlaylistModel model;
    PlaylistWindow window(model);
    window.show();

    ASSERT_NE(window.displayList, nullptr);
    ASSERT_NE(window.statusStrip, nullptr);
    EXPECT_EQ(window.displayList->objectName(), QStringLiteral("displayList"));
    EXPECT_EQ(window.statusStrip->objectName(), QStringLiteral("statusStrip"));
    EXPECT_EQ(window.findChild<QListWidget *>(QStringLiteral("displayList")), window.displayList);
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("statusStrip")), window.statusStrip);

    // Every control, whatever it is, shows 9-point SimSun; the popup menu does not count.
    for (const QWidget *control : window.findChildren<QWidget *>()) {
        // The popup menu is a separate window, so it is skipped.
        if (control->isWindow())
            continue;
        EXPECT_EQ(control->font().family(), QStringLiteral("SimSun"))
            << control->objectName().toStdString();
        EXPECT_EQ(control->font().pointSize(), 9) << control->objectName().toStdString();
    }

    const QListWidget *list = window.displayList;
    EXPECT_TRUE(list->isVisible());
    // The model is empty, so there are no rows yet.
    EXPECT_EQ(list->count(), 0) << "filled when the window is first shown with a playlist";
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(128, 64, 64));
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(255, 255, 0));
    // A click toggles one entry's selection and leaves the others as they are.
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::MultiSelection);

    const QLabel *strip = window.statusStrip;
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(strip->text().startsWith(QLatin1Char(' '))) << "the contact line";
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
    playlist::PlaylistModel model;
    PlaylistWindow window(model);
    window.show();
    for (const Case &c : cases) {
        // On a shown window, resize delivers the resize event at once, so the geometry can be
        // checked right after it.
        window.resize(c.client);
        EXPECT_EQ(window.displayList->geometry(), c.list) << c.what;
        EXPECT_EQ(window.statusStrip->geometry(), c.strip) << c.what;
    }
}

// A window over a list of eight files, shown, entries numbered 1 to 8.
class PlaylistWindowList : public PlaylistWindowTest
{
protected:
    void SetUp() override
    {
        // Files are named with one Chinese character followed by the numbers 1 to 8; order() reads
        // the number back from each name.
        ASSERT_TRUE(m_dir.isValid());
        QStringList paths;
        for (int i = 1; i <= 8; ++i) {
            paths << m_dir.filePath(QStringLiteral("歌%1.mp3").arg(i));
            ASSERT_TRUE(zirbel::test::writeFile(paths.last(), "x"));
        }
        m_model.setPaths(paths);
        m_model.rebuildDisplayList();
        m_window.show();
        // Item rectangles are only valid once the window is exposed, and entry() depends on them.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    // The point in the list's viewport at the middle of entry n (1-based).
    QPoint entry(int n) const
    {
        // visualItemRect is in viewport coordinates, matching the viewport the events are sent to.
        return m_window.displayList->visualItemRect(m_window.displayList->item(n - 1)).center();
    }
    void send(QEvent::Type type, int n, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers keys = {})
    {
        QWidget *viewport = m_window.displayList->viewport();
        const QPoint at = entry(n);
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, keys);
        QApplication::sendEvent(viewport, &event);
    }
    // A move without buttons (the hover index follows), a press and a release.
    void click(int n, Qt::KeyboardModifiers keys = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseMove, n, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, n, button, button, keys);
        send(QEvent::MouseButtonRelease, n, button, Qt::NoButton, keys);
    }
    void drag(int from, int to)
    {
        send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // Moving with the left button held turns the press into a drag.
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // The 1-based numbers of the selected entries, in order.
    std::vector<int> selected() const
    {
        std::vector<int> numbers;
        // One flag per entry, in list order.
        const std::vector<bool> states = m_window.selectionStates();
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i])
                numbers.push_back(int(i) + 1);
        }
        return numbers;
    }
    // The files of the entries in list order, by their numbers in the original list.
    std::vector<int> order() const
    {
        std::vector<int> numbers;
        for (int i = 0; i < m_model.count(); ++i) {
            const QString name = m_model.path(i).section(QLatin1Char('/'), -1);
            // For an entry named with one character and then "5.mp3", the dot is at index 2, so
            // mid(1, 1) gives "5". Each row's text is also checked to be "n. name" for its current
            // position.
            numbers.push_back(name.mid(1, name.indexOf(QLatin1Char('.')) - 1).toInt());
            EXPECT_EQ(m_window.displayList->item(i)->text(),
                      QStringLiteral("%1. %2").arg(i + 1).arg(name));
        }
        return numbers;
    }

    QTemporaryDir m_dir;
    playlist::PlaylistModel m_model;
    PlaylistWindow m_window{m_model};
};

TEST_F(PlaylistWindowList, PlainShiftAndCtrlClicksSelectByTheListsRules)
{
    // Ctrl-clicks add entries 1 and 2. The plain click then leaves only 4 and sets the anchor at
    // 4. Shift on 7 selects 4 to 7, Ctrl on 5 deselects it, and Shift on 2 adds 2 to 4 while
    // keeping 6 and 7.
    click(1, Qt::ControlModifier);
    click(2, Qt::ControlModifier);
    EXPECT_EQ(selected(), (std::vector<int>{1, 2}));
    click(4);
    EXPECT_EQ(selected(), (std::vector<int>{4})) << "a plain click leaves only its entry";
    click(7, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::vector<int>{4, 5, 6, 7})) << "Shift selects from the anchor";
    click(5, Qt::ControlModifier);
    EXPECT_EQ(selected(), (std::vector<int>{4, 6, 7})) << "Ctrl toggles one entry";
    click(2, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::vector<int>{2, 3, 4, 6, 7})) << "upwards from the anchor too";
    EXPECT_EQ(m_window.statusStrip->text(), QLatin1Char(' ') + m_model.path(1))
        << "the strip shows the clicked entry's path";
}

TEST_F(PlaylistWindowList, DraggingAnEntryMovesItRenumbersAndTheCurrentEntryFollows)
{
    m_model.setCurrentIndex(1); // entry 2 plays
    // Entry 2 is dropped on entry 5, so it moves to index 4. The entries in between move up one,
    // and the current index follows the moved entry from 1 to 4.
    drag(2, 5);
    EXPECT_EQ(order(), (std::vector<int>{1, 3, 4, 5, 2, 6, 7, 8}));
    EXPECT_EQ(m_model.currentIndex(), 4) << "the playing entry was moved";
    EXPECT_EQ(selected(), (std::vector<int>{5})) << "the moved entry is selected";

    drag(5, 2); // back where it was; entry 3 now plays
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    m_model.setCurrentIndex(2);
    // With index 2 playing, the 5th entry moves to index 1. Everything from index 1 to 3 moves
    // down one, so the playing entry's index goes from 2 to 3.
    drag(5, 2);
    EXPECT_EQ(order(), (std::vector<int>{1, 5, 2, 3, 4, 6, 7, 8}));
    EXPECT_EQ(m_model.currentIndex(), 3) << "an entry dragged across the playing one";

    click(6, Qt::ShiftModifier);
    // A Shift press-and-drag extends the selection and never reorders entries.
    send(QEvent::MouseButtonPress, 7, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    send(QEvent::MouseMove, 8, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    send(QEvent::MouseButtonRelease, 8, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(order(), (std::vector<int>{1, 5, 2, 3, 4, 6, 7, 8})) << "Shift never moves";
}

TEST_F(PlaylistWindowList, ARightClickSelectsWithoutMovingTheCaretAndOpensTheMenu)
{
    click(3);
    // A plain right click selects entry 7 alone but leaves the caret on entry 3 (index 2). The
    // popup is hidden afterwards so it does not stay open into the next step.
    click(7, {}, Qt::RightButton);
    EXPECT_EQ(selected(), (std::vector<int>{7}));
    EXPECT_EQ(m_window.caret(), 2) << "single-entry commands still act on entry 3";
    EXPECT_TRUE(m_window.popupMenu->isVisible());
    m_window.popupMenu->hide();

    click(5, Qt::ControlModifier, Qt::RightButton);
    EXPECT_EQ(selected(), (std::vector<int>{5, 7})) << "Ctrl adds the entry";
    m_window.popupMenu->hide();
}

TEST_F(PlaylistWindowList, DoubleClickPlaysTheCaretEntryAndTheCloseBoxOnlyHides)
{
    QSignalSpy play(&m_window, &PlaylistWindow::playRequested);
    click(6);
    send(QEvent::MouseButtonDblClick, 6, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(play.size(), 1);
    // The signal carries the caret's 0-based index, 5 for entry 6.
    EXPECT_EQ(play.first().first().toInt(), 5);
    EXPECT_EQ(selected(), (std::vector<int>{6})) << "the second press toggles nothing";

    // close() returns false because closing is refused. The window is only hidden and keeps its 8
    // rows.
    EXPECT_FALSE(m_window.close());
    EXPECT_TRUE(m_window.isHidden());
    EXPECT_EQ(m_window.displayList->count(), 8);
}

TEST_F(PlaylistWindowList, FilesDroppedOnTheListGoToTheEntryUnderThePointer)
{
    std::vector<int> hovers;
    QObject::connect(&m_window, &PlaylistWindow::droppedOnList,
                     [&](QDropEvent *, int hover) { hovers.push_back(hover); });
    QMimeData data;
    // What a file manager sends: a URL list, folders with a trailing "/", others too.
    data.setData(QStringLiteral("text/uri-list"),
                 QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("a b.mp3"))).toEncoded() +
                     "\r\nfile://" + QUrl::toPercentEncoding(m_dir.path(), "/") +
                     "/\r\nhttps://example.invalid/x.mp3\r\n");
    // Entered over entry 1, dropped on entry 3.
    QWidget *viewport = m_window.displayList->viewport();
    QDragEnterEvent enter(entry(1), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(entry(3), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(entry(3)), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    // One drop is reported, with hover index 2, the entry under the pointer when the drop happens
    // (entry 3) rather than the one it entered over.
    EXPECT_EQ(hovers, std::vector<int>{2});
    // The local file and the folder come back as local paths, the folder without its trailing
    // slash, and the https URL is left out. "a b.mp3" is returned though it was never written.
    EXPECT_EQ(playlist::droppedFiles(data),
              (QStringList{m_dir.filePath(QStringLiteral("a b.mp3")), m_dir.path()}));

    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    // Text that is not a URL list gives no value at all, rather than an empty list.
    EXPECT_FALSE(playlist::droppedFiles(text).has_value());
}

} // namespace
