#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QMenu;
class QMimeData;
class QTimer;

namespace zirbel {

class MainWindow;

// The main window's commands unit: what its image buttons, labels and background do,
// its sliders' key releases, and auto-hide at the screen edges. The command items are
// found by name in the command tree and triggered, as a key or a popup entry would.
class MainWindowCommands : public QObject
{
    Q_OBJECT
public:
    struct Needs
    {
        MainWindow &window;
        // The window that holds the command tree; its items are found there by name.
        const QObject &tree;
        // The command tree's file menu (button 0, a right click on the background) and
        // the open-choice menu (a right click on button 11).
        QMenu &fileMenu;
        QMenu &openMenu;
        std::function<void(QPoint at)> showListMenu;
        // The minimise button minimises where the window keeps its taskbar button and
        // hides it elsewhere.
        std::function<bool()> minimiseKeepsTaskbarButton;
        std::function<void()> cycleSkin;
        std::function<void()> exit;
        std::function<void()> stop;
        std::function<void()> openFiles;
        std::function<void(int mode)> choosePlayMode;
        // A left click on label i.
        std::function<void(int label)> labelClicked;
        // The menu-shown flag: a press on the background clears it; a popup built at run
        // time sets it, so that the release closing that popup opens no other.
        std::function<bool()> menuShown;
        std::function<void()> clearMenuShown;
        // Auto-hide: whether it is on, and how many pixels of a hidden window stay on the
        // screen.
        std::function<bool()> autoHide;
        std::function<double()> autoHideStrip;
        // The refresh timer, whose every tick takes an auto-hide step.
        QTimer &refreshTimer;
        std::function<void(const QMimeData &dropped)> dropped;
        // The windows' key-up path, which a key released on a slider takes.
        std::function<void(int key, bool altAlone)> keyUp;
    };

    explicit MainWindowCommands(Needs needs, QObject *parent = nullptr);

    // Button b's action (the left button released inside it).
    void buttonAction(int button);
    // At the end of every refresh tick: with auto-hide on, a window at a screen edge slides
    // out when the pointer leaves it and back when the pointer touches its strip.
    void autoHideStep();

private:
    void trigger(const char *name);
    void labelReleased(int label, Qt::MouseButton button);

    Needs m_needs;
};

} // namespace zirbel
