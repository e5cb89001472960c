/*
 * Places the playlist window's list and status strip by turning pixel sizes into twips, applying
 * the fixed twip margins and turning the result back into pixels; stripGeometry needs the height
 * the list really got.
 */
#include "playlist/playlistlayout.h"

#include "platform/units.h"

#include <cmath>

namespace zirbel::playlist {
namespace {

constexpr double kListMarginTwips = 190.0;
constexpr double kStripGapTwips = 150.0;
constexpr double kStripHeightTwips = 300.0;

using platform::pixelsToTwips;
using platform::twipsToPixels;

} // namespace

QRect listGeometry(QSize client)
{
    const double height = std::abs(pixelsToTwips(client.height()) - kListMarginTwips);
    return QRect(0, 0, client.width(), twipsToPixels(height));
}

QRect stripGeometry(QSize client, int listHeight)
{
    const double clientHeight = pixelsToTwips(client.height());
    const double listTwips = pixelsToTwips(listHeight);
    // In twips: a client 3000 high with a list 2810 high puts the top at 2810 + (3000 − 2810 −
    // 150) / 2 = 2830.
    const double top = listTwips + (clientHeight - listTwips - kStripGapTwips) / 2;
    return QRect(0, twipsToPixels(top), client.width(), twipsToPixels(kStripHeightTwips));
}

} // namespace zirbel::playlist
