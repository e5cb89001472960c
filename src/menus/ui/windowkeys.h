#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QMenu;
class QWidget;

namespace zirbel::menus {

struct CommandItems;
class PopupMenus;

// The keys of every window of the player: a typed character runs its command item
// (handleKeyPress); a key released (handleKeyUp) quits on Alt+Q, pops up the file menu on
// Alt+F and the list menu on Alt+L, and goes on to the sliders' key handler.
class WindowKeys : public QObject
{
    Q_OBJECT
public:
    struct Needs
    {
        // The window that holds the command tree; its items are found there by name.
        const QObject &tree;
        const CommandItems &items;
        QMenu &fileMenu;
        PopupMenus &popups;
        // The main window, whose file and list menus open over their buttons.
        const QWidget &mainWindow;
        std::function<QPoint()> fileMenuPlace;
        std::function<QPoint()> listMenuPlace;
        // The exit procedure.
        std::function<void()> quit;
        // The sliders' key handler, which every released key reaches.
        std::function<void(int key)> sliderKeyUp;
    };

    explicit WindowKeys(Needs needs, QObject *parent = nullptr);

    // Takes the keys of `target` (a window or one of its controls) as keys of `window`.
    void watch(QObject *target, QWidget *window);

    void handleKeyPress(QChar character);
    void handleKeyUp(QWidget *window, int key, bool altAlone);

private:
    Needs m_needs;
};

} // namespace zirbel::menus
