/*
 * Tests listMenuLayout, which splits a playlist of count entries into menus of at most perColumn
 * entries, and the two helpers that caption column links and map a chosen menu number back to an
 * entry. The first twenty columns are chained, each ending in a link to the next. Past them, menu
 * 20 is an index of links to further full columns and to one remainder menu. describe and chained
 * turn a layout into short text so that whole layouts compare as strings.
 */
#include "menus/listmenulayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace zirbel::menus;

namespace {

// A layout as text: menus separated by " | ", each as its pieces: "1-30" for the entries
// numbered 1 to 30, ">3" for a link to menu 3.
std::string describe(const ListMenuLayout &layout)
{
    std::string text;
    for (size_t m = 0; m < layout.menus.size(); ++m) {
        if (m)
            text += " | ";
        text += std::to_string(m) + ":";
        bool first = true;
        for (const ListMenuPiece &piece : layout.menus[m]) {
            text += first ? "" : ",";
            first = false;
            // Entry pieces hold a zero-based first, so a piece with first 30 and count 15 reads
            // "31-45".
            if (piece.kind == ListMenuPiece::Link)
                text += ">" + std::to_string(piece.target);
            else
                text += std::to_string(piece.first + 1) + "-" +
                        std::to_string(piece.first + piece.count);
        }
    }
    return text;
}

// The text describe gives for columns chained menus of perColumn entries each. The last one links
// on only with lastLinks, as when an index follows: chained(2, 30, false) gives "0:1-30,>1 |
// 1:31-60".
std::string chained(int columns, int perColumn, bool lastLinks)
{
    std::string text;
    for (int j = 0; j < columns; ++j) {
        if (j)
            text += " | ";
        text += std::to_string(j) + ":" + std::to_string(j * perColumn + 1) + "-" +
                std::to_string((j + 1) * perColumn);
        if (j < columns - 1 || lastLinks)
            text += ",>" + std::to_string(j + 1);
    }
    return text;
}

struct LayoutCase
{
    const char *behaviour;
    int count;
    int perColumn;
    std::string expected;
};

TEST(ListMenuLayoutTest, SplitsTheListIntoChainedColumnsAnIndexAndARemainder)
{
    // The twenty chained columns that come before an index, the twentieth linking to menu 20.
    const std::string twenty = chained(20, 30, true);
    const LayoutCase cases[] = {
        {"an empty list has no menu", 0, 30, ""},
        {"fewer than a column fill one menu", 25, 30, "0:1-25"},
        {"one entry per column", 1, 1, "0:1-1"},
        {"a column and a half", 45, 30, "0:1-30,>1 | 1:31-45"},
        {"two exact columns, no link after the last", 60, 30, "0:1-30,>1 | 1:31-60"},
        {"twenty exact columns, no link in the twentieth", 600, 30, chained(20, 30, false)},
        {"the remainder behind the index", 615, 30, twenty + " | 20:>21 | 21:601-615"},
        {"indexed full columns and a remainder", 700, 30,
         twenty + " | 20:>21,>22,>23,>24 | 21:601-630 | 22:631-660 | 23:661-690 | 24:691-700"},
        {"indexed full columns and nothing more", 660, 30,
         twenty + " | 20:>21,>22 | 21:601-630 | 22:631-660"},
        {"the index holds at most N columns", 100, 1,
         chained(20, 1, true) + " | 20:>21,>22 | 21:21-21 | 22:22-100"},
        {"a column setting below 1 counts as 1", 2, 0, "0:1-1,>1 | 1:2-2"},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.behaviour);
        EXPECT_EQ(describe(listMenuLayout(c.count, c.perColumn)), c.expected);
    }
}

TEST(ListMenuLayoutTest, EveryEntryOfTheLongestListAppearsOnceInOrder)
{
    // The longest list: 600 entries go to the 20 chained columns and 900 to the 30 indexed
    // columns, and the rest goes to the one remainder menu.
    const ListMenuLayout layout = listMenuLayout(32767, 30);
    ASSERT_EQ(layout.menus.size(), 52u); // 20 chained, the index, 30 indexed, the remainder
    // Walking the links from menu 0 in order visits every entry once, in list order.
    int next = 0;
    std::vector<int> stack{0};
    std::vector<bool> seen(layout.menus.size(), false);
    // Depth-first walk that follows each link where it stands among the pieces, so entries after a
    // link would be counted after the whole linked subtree; next checks that this order is list
    // order.
    std::function<void(int)> walk = [&](int m) {
        ASSERT_FALSE(seen[size_t(m)]) << "menu " << m << " reached twice";
        seen[size_t(m)] = true;
        for (const ListMenuPiece &piece : layout.menus[size_t(m)]) {
            if (piece.kind == ListMenuPiece::Link) {
                walk(piece.target);
            } else {
                EXPECT_EQ(piece.first, next);
                next += piece.count;
            }
        }
    };
    walk(0);
    EXPECT_EQ(next, 32767);
    // Every menu, index and remainder included, is reached from menu 0.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 52);
}

TEST(ListMenuLayoutTest, ColumnLinksAndChosenNumbers)
{
    EXPECT_EQ(columnLinkCaption(1, true), QStringLiteral("= 1 =  更多.........."));
    EXPECT_EQ(columnLinkCaption(21, true), QStringLiteral("= 21 =  更多.........."));
    EXPECT_EQ(columnLinkCaption(3, false), QStringLiteral("更多.........."));

    // Numbers from 10001 on name entries counted from zero, so 10005 is entry 4 of 5; anything at
    // or below 10000, past the count, or in an empty list gives no entry.
    EXPECT_EQ(chosenEntry(10001, 5), 0);
    EXPECT_EQ(chosenEntry(10005, 5), 4);
    EXPECT_EQ(chosenEntry(10006, 5), std::nullopt); // left from a longer list
    EXPECT_EQ(chosenEntry(10000, 5), std::nullopt);
    EXPECT_EQ(chosenEntry(0, 5), std::nullopt);
    EXPECT_EQ(chosenEntry(10001, 0), std::nullopt);
}

} // namespace
