#pragma once

#include <QString>

#include <array>
#include <vector>

class QAction;
class QObject;

// The main popup as data: what it holds at the moment it is shown, read from the command
// tree, and which item a chosen number runs. menus/ui/popupmenus.h turns it into menus.
namespace zirbel::menus {

// The mark of a popup entry: at most one of grey (not selectable) and checked.
enum class Mark { None, Grey, Checked };
// What menuItemFlags looks at: the item's check mark, or (any other selector) whether it
// is disabled.
enum class Selector { Checked, Enabled };

// The mark a design-time item gives its popup entry.
Mark menuItemFlags(const QAction *item, Selector selector);

struct PopupEntry
{
    enum Kind { Command, Separator, Submenu, ListMenu };
    Kind kind = Command;
    int number = 0; // Command: the command number
    QString caption;
    Mark mark = Mark::None;
    int submenu = 0; // Submenu: which of the popups 1..4 it opens
};

// Popup 0 and its submenus 1 to 4 (pwindow, plist, round, find). Popup 0 holds a ListMenu
// entry where the list menu is attached.
struct MainPopupLayout
{
    std::array<std::vector<PopupEntry>, 5> menus;
};

// The main popup for the command tree held by tree, as it stands now; with an empty list
// there is no list menu and no separator for it.
MainPopupLayout mainPopupLayout(const QObject *tree, bool listEmpty);

// The item of the command tree a main popup number runs ("play", "lround(2)"), or an empty
// name for a number that names no command.
QString mainPopupItem(int number);

} // namespace zirbel::menus
