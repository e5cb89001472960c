#pragma once

#include <QLatin1String>

#include <span>

// Design-time menus as data: one row per item, in display order. A row whose next row is
// one level deeper opens a submenu holding the deeper rows that follow it. The window that
// owns a menu builds it from its table (menus/ui/menubuilder.h); commands, tests and the
// popups built at run time find the items by name.
namespace zirbel::menus {

struct MenuRow
{
    int depth;           // 0 directly in the menu, 1 in the submenu above it, ...
    QLatin1String name;  // the item's name: "play"; for an item of an array, the array
    int index;           // and the index in it ("lround", 2), else -1
    const char *caption; // exact caption, UTF-8; "-" is a separator
    bool checkable;      // the item carries a check mark
    int popupNumber;     // its command number in the main popup, 0 when it has none
};

// The item's name as commands and tests use it: "play", "lround(2)".
QString itemName(const MenuRow &row);

// The command tree of the video window: the menu "file" with every command of the player.
std::span<const MenuRow> fileMenu();
// The video window's second menu "opensel": the ways to open and add media.
std::span<const MenuRow> openselMenu();
// The playlist window's popup menu "MusicList".
std::span<const MenuRow> musicListMenu();
// The lyric window's popup menu "lyricfile".
std::span<const MenuRow> lyricFileMenu();

} // namespace zirbel::menus
