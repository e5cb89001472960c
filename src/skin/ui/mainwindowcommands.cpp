/*
 * Turns the main window's signals into player commands. The constructor connects the button,
 * label, background, drop and slider-key signals, and the refresh timer, to handlers. Most
 * handlers call back through the Needs functions or trigger command-tree items found by name.
 * Buttons and labels are dispatched by index, and menus open at the pointer or at a place the
 * window computes.
 */
#include "skin/ui/mainwindowcommands.h"

#include "menus/ui/menubuilder.h"
#include "skin/ui/bar.h"
#include "skin/ui/mainwindow.h"

#include <QAction>
#include <QCursor>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

namespace zirbel {

MainWindowCommands::MainWindowCommands(Needs needs, QObject *parent)
    : QObject(parent)
    , m_needs(std::move(needs))
{
    MainWindow &main = m_needs.window;
    connect(&main, &MainWindow::buttonAction, this, &MainWindowCommands::buttonAction);
    // Button 11's menu is the open-choice menu; for any other button the "round" item's submenu
    // runs modally at the pointer, and the item is set visible once it closes. Without a "round"
    // item nothing opens.
    connect(&main, &MainWindow::buttonMenu, this, [this](int b) {
        if (b == 11) {
            m_needs.openMenu.exec(QCursor::pos());
        } else if (QAction *round = menus::findItem(&m_needs.tree, QStringLiteral("round"))) {
            round->menu()->exec(QCursor::pos());
            round->setVisible(true);
        }
    });
    connect(&main, &MainWindow::labelReleased, this, &MainWindowCommands::labelReleased);
    connect(&main, &MainWindow::backgroundPressed, this, [this] { m_needs.clearMenuShown(); });
    // The file menu opens without blocking, and only on a right release; the flag check stops the
    // release that closed another popup from opening it.
    connect(&main, &MainWindow::backgroundReleased, this, [this](Qt::MouseButton button) {
        if (button == Qt::RightButton && !m_needs.menuShown())
            m_needs.fileMenu.popup(QCursor::pos());
    });
    connect(&main, &MainWindow::backgroundPressDone, this, [this] {
        if (m_needs.autoHide())
            m_needs.window.keepOnScreen();
    });
    connect(&m_needs.refreshTimer, &QTimer::timeout, this, &MainWindowCommands::autoHideStep);
    connect(&main, &MainWindow::droppedOnPlayer, this,
            [this](QDropEvent *event) { m_needs.dropped(*event->mimeData()); });
    // A key released on a slider takes the main window's key-up path, so the Alt keys work
    // there too; the arrows reach the sliders' key handler through it.
    for (Bar *slider : main.sliders)
        connect(slider, &Bar::keyReleased, this,
                [this](int key, int shift) { m_needs.keyUp(key, shift == 4); });
}

// The item is looked up by its Latin-1 name on every call; an unknown name does nothing.
void MainWindowCommands::trigger(const char *name)
{
    if (QAction *item = menus::findItem(&m_needs.tree, QString::fromLatin1(name)))
        item->trigger();
}

void MainWindowCommands::buttonAction(int button)
{
    MainWindow &main = m_needs.window;
    switch (button) {
    case 0:
        m_needs.fileMenu.popup(main.fileMenuPlace());
        break;
    case 1:
        m_needs.showListMenu(main.listMenuPlace(false));
        break;
    case 2:
        trigger("hideplay");
        break;
    case 3:
        // When the window is hidden rather than minimised, hiddenFlag is set to "1" to mark it so.
        if (m_needs.minimiseKeepsTaskbarButton()) {
            main.showMinimized();
        } else {
            main.hiddenFlag = QStringLiteral("1");
            main.hide();
        }
        break;
    case 4:
        m_needs.cycleSkin();
        break;
    case 5:
        m_needs.exit();
        break;
    case 6:
        trigger("up");
        break;
    case 7:
        trigger("play");
        break;
    case 8:
        trigger("pause");
        break;
    case 9:
        m_needs.stop();
        break;
    case 10:
        trigger("down");
        break;
    case 11:
        m_needs.openFiles();
        break;
    case 12:
        // The mode cycles 0, 1, 2, 3 and then back to 0; for example, mode 2 asks for 3 and mode 3
        // asks for 0.
        m_needs.choosePlayMode(main.playMode() < 3 ? main.playMode() + 1 : 0);
        break;
    default:
        break;
    }
}

// A left release reports a click for any label; a right release opens a menu only over the title
// label, and every other release is ignored.
void MainWindowCommands::labelReleased(int label, Qt::MouseButton button)
{
    if (button == Qt::LeftButton) {
        m_needs.labelClicked(label);
    } else if (button == Qt::RightButton && label == 1) {
        // The title label offers the list commands.
        if (QAction *plist = menus::findItem(&m_needs.tree, QStringLiteral("plist"))) {
            plist->menu()->exec(QCursor::pos());
            plist->setVisible(true);
        }
    }
}

void MainWindowCommands::autoHideStep()
{
    if (m_needs.autoHide())
        m_needs.window.autoHideStep(m_needs.autoHideStrip());
}

} // namespace zirbel
