#include "menus/listmenulayout.h"

#include <algorithm>

namespace zirbel::menus {
namespace {

// At most this many full columns are chained one after another; menu 20 then serves as
// the index of further columns.
constexpr int kChained = 20;

ListMenuPiece entries(int first, int count)
{
    return {ListMenuPiece::Entries, first, count, 0};
}

ListMenuPiece link(int target)
{
    return {ListMenuPiece::Link, 0, 0, target};
}

} // namespace

ListMenuLayout listMenuLayout(int count, int perColumn)
{
    ListMenuLayout layout;
    if (count <= 0)
        return layout;
    const int n = std::max(perColumn, 1);
    const int full = count / n;
    const int chained = std::min(full, kChained);
    const int beyond = (count - chained * n) / n;
    const int indexed = std::min(beyond, n);
    const int placed = n * (chained + indexed);
    const bool exact = count == placed;

    int menus = 1;
    if (chained > 0 && chained < kChained)
        menus = exact ? chained : chained + 1;
    else if (chained == kChained && indexed == 0)
        menus = exact ? kChained : kChained + 2;
    else if (chained == kChained)
        menus = exact ? indexed + kChained + 1 : indexed + kChained + 2;
    layout.menus.resize(size_t(menus));
    auto &m = layout.menus;

    // The chained columns; the last one links on whenever anything follows it.
    const int linkLimit = indexed == 0 && exact ? chained - 1 : chained;
    int next = 0;
    for (int j = 0; j < chained; ++j) {
        m[size_t(j)].push_back(entries(next, n));
        next += n;
        if (j < linkLimit)
            m[size_t(j)].push_back(link(j + 1));
    }
    // The index of further full columns.
    for (int k = 0; k < indexed; ++k) {
        m[kChained].push_back(link(kChained + 1 + k));
        m[size_t(kChained + 1 + k)].push_back(entries(next, n));
        next += n;
    }
    // The remainder, however long, in the last menu.
    if (!exact) {
        if (chained == kChained)
            m[kChained].push_back(link(menus - 1));
        m[size_t(menus - 1)].push_back(entries(next, count - placed));
    }
    return layout;
}

QString columnLinkCaption(int column, bool showColumnNumbers)
{
    const QString more = QStringLiteral("更多..........");
    if (!showColumnNumbers)
        return more;
    return QStringLiteral("= ") + QString::number(column) + QStringLiteral(" =  ") + more;
}

std::optional<int> chosenEntry(int number, int count)
{
    if (number >= kFirstEntryNumber && number <= kFirstEntryNumber - 1 + count)
        return number - kFirstEntryNumber;
    return std::nullopt;
}

} // namespace zirbel::menus
