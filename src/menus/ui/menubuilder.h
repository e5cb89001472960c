#pragma once

#include "menus/menutree.h"

#include <functional>
#include <span>

class QAction;
class QMenu;
class QObject;
class QString;

namespace zirbel::menus {

// Builds a design-time menu from its table into menu: each row becomes a QAction (a
// separator for "-") or, when deeper rows follow it, a submenu; objects are named after
// the items ("play", "lround(2)", a submenu's QMenu and its menu action alike). Items are
// enabled, visible and unchecked as designed; their clicks are connected by the windows.
void buildMenu(QMenu *menu, std::span<const MenuRow> rows);

// The item of that name inside a window or menu, or nullptr.
QAction *findItem(const QObject *owner, const QString &name);

// Runs command whenever the item of that name inside owner is chosen, for as long as
// context lives. Each subsystem's commands unit connects its own items with it.
void onItem(const QObject *owner, const QString &name, const QObject *context,
            std::function<void()> command);

} // namespace zirbel::menus
