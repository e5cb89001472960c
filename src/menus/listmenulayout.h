#pragma once

#include <QString>

#include <optional>
#include <vector>

// The list menu's arithmetic: how a playlist of C entries is split into columns of N
// entries chained by "more" links, and which number plays which entry. No widgets: the
// menus are built from this layout by menus/ui/popupmenus.h.
namespace zirbel::menus {

// The command number of the first playlist entry; entry i has kFirstEntryNumber + i.
constexpr int kFirstEntryNumber = 10001;

// One piece of a menu of the list menu: a run of consecutive playlist entries, or a link
// that opens another menu of the set as a submenu.
struct ListMenuPiece
{
    enum Kind { Entries, Link };
    Kind kind = Entries;
    int first = 0;  // Entries: the zero-based index of the run's first playlist entry
    int count = 0;  // Entries: how many entries follow from it
    int target = 0; // Link: the menu it opens, which is also the column number it shows

    bool operator==(const ListMenuPiece &) const = default;
};

// The menus 0..M-1 of the list menu, each as its pieces in order; menu 0 is the one shown.
struct ListMenuLayout
{
    std::vector<std::vector<ListMenuPiece>> menus;
};

// The layout for count entries and perColumn entries per column. Empty (no menu at all)
// for an empty list. A perColumn below 1, which the settings dialog never lets through,
// counts as 1.
ListMenuLayout listMenuLayout(int count, int perColumn);

// The caption of a column link: "= n =  更多.........." with the column numbers shown,
// "更多.........." without.
QString columnLinkCaption(int column, bool showColumnNumbers);

// The playlist entry a chosen number plays: number - 10001 when it lies between 10001 and
// 10000 + count, otherwise none (a number left from an earlier, longer list).
std::optional<int> chosenEntry(int number, int count);

} // namespace zirbel::menus
