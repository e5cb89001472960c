#pragma once

#include <QChar>
#include <QString>

namespace zirbel::menus {

struct CommandItems;

// The character keys of the player's windows: the command item a key runs, or an empty
// name when it runs none. Letters count in lower case only; items that can be disabled
// act only while enabled. "v" opens media files, as the open-choice menu's first item.
QString keyPressItem(QChar character, const CommandItems &items);

// The Alt keys on release, when Alt is the only modifier held.
enum class AltKey { None, Quit, FileMenu, ListMenu };
AltKey altKeyUp(int key, bool altAlone);

} // namespace zirbel::menus
