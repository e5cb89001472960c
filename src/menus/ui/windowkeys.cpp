/*
 * Routes the keys of the player's windows. Each watched object's KeyForwarder signals reach this
 * object; typed characters trigger the command item that keyPressItem names. Released keys go
 * through altKeyUp before reaching the sliders' handler.
 */
#include "menus/ui/windowkeys.h"

#include "menus/keys.h"
#include "menus/ui/keyforwarder.h"
#include "menus/ui/menubuilder.h"
#include "menus/ui/popupmenus.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace zirbel::menus {

WindowKeys::WindowKeys(Needs needs, QObject *parent)
    : QObject(parent)
    , m_needs(std::move(needs))
{}

void WindowKeys::watch(QObject *target, QWidget *window)
{
    auto *keys = new KeyForwarder(target, window);
    connect(keys, &KeyForwarder::characterTyped, this, &WindowKeys::handleKeyPress);
    connect(keys, &KeyForwarder::keyReleased, this, &WindowKeys::handleKeyUp);
}

void WindowKeys::handleKeyPress(QChar character)
{
    const QString name = keyPressItem(character, m_needs.items);
    // An empty name skips the lookup, so characters without a command do nothing.
    if (QAction *item = name.isEmpty() ? nullptr : findItem(&m_needs.tree, name))
        item->trigger();
}

void WindowKeys::handleKeyUp(QWidget *window, int key, bool altAlone)
{
    // Menus open over the main window's buttons only when the key came from that very window,
    // compared by address.
    const bool main = window == &m_needs.mainWindow;
    switch (altKeyUp(key, altAlone)) {
    case AltKey::Quit:
        m_needs.quit();
        return;
    case AltKey::FileMenu:
        // Over the file button of the main window, at the top-left corner of any other.
        m_needs.fileMenu.popup(main ? m_needs.fileMenuPlace() : window->mapToGlobal(QPoint(0, 0)));
        break;
    case AltKey::ListMenu:
        if (main) {
            m_needs.popups.showListMenu(m_needs.listMenuPlace());
        } else {
            const QPoint edge = window->frameGeometry().topLeft();
            // Negative frame coordinates, as for a window partly past the screen's top or left
            // edge, are clamped to 0.
            m_needs.popups.showListMenu({std::max(edge.x(), 0), std::max(edge.y(), 0)});
        }
        break;
    case AltKey::None:
        break;
    }
    // Alt+Q returned above, so quitting is the one case that skips the sliders' handler.
    m_needs.sliderKeyUp(key);
}

} // namespace zirbel::menus
