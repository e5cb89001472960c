#pragma once

#include "menus/menutree.h"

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

} // namespace zirbel::menus
