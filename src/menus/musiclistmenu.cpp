#include "menus/menutree.h"

namespace zirbel::menus {

// The playlist window's popup menu "MusicList" (filled with the playlist window's layout).
std::span<const MenuRow> musicListMenu()
{
    return {};
}

} // namespace zirbel::menus
