#include "menus/menutree.h"

namespace zirbel::menus {

// The lyric window's popup menu "lyricfile" (filled with the lyric window's layout).
std::span<const MenuRow> lyricFileMenu()
{
    return {};
}

} // namespace zirbel::menus
