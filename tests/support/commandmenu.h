#pragma once

#include "menus/menutree.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

// The player's menus walked with the keys as a person does, an item chosen by its name
// ("editlist", "showlyric", "renameMedia"), the way there read from the menu's design table.
namespace zirbel::test {

// The keys that choose the item in an open menu with nothing selected yet: Up from the
// menu's foot to the item or to the submenu holding it, then Right and Down inside the
// submenu, and Return. Grey items, which the keys pass over, are named in `grey` (none of
// the foot's items ever is). The command tree's keys serve the main popup on the picture
// too: its foot, from 视窗 down, is the tree's.
QStringList menuKeys(std::span<const menus::MenuRow> menu, const QString &item,
                     const QStringList &grey = {});

// Opens the command menu with Alt+F on the main window and chooses the item of the command
// tree there.
bool chooseCommand(const QString &mainWindow, const QString &item, const QStringList &grey = {});

// The visible windows of the process that owns the window.
QStringList visibleWindowsOf(const QString &window);
// Waits for a visible window of that process that is not among `before` (a menu that just
// opened) and returns it.
std::optional<QString> waitForNewWindow(const QString &window, const QStringList &before);

} // namespace zirbel::test
