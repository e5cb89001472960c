#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The lyric window's arithmetic: which label the timer highlights, where the content
// strip goes so that label sits at the window's vertical centre, the banner's scrolling,
// the lines' layout and the one-second timing shifts. Lengths are twips.
namespace zirbel::lyrics {

// The label to highlight at the position now (mm:ss, as the clock shows it) for the
// timed lines (label i + 1 shows line i): line 1 before the first line's time, the last
// line from its time on, otherwise the last line whose time key is not after now. The
// header, 0, when there are no lines.
int highlightIndex(const QStringList &lines, const QString &now);

// The content strip's top that puts a label (its top inside the strip and its height) at
// the vertical centre of the window's inner height.
int centredStripTop(double innerHeight, double labelHeight, double labelTop);

// The banner's top: the header centred in the inner height.
int bannerStripTop(double innerHeight, double headerHeight);

// One banner step: the header moves 100 twips to the left and comes back in at the
// strip's right edge once its right end has passed 100 twips from the left edge.
double nextBannerLeft(double headerLeft, double headerWidth, double stripWidth);

// The lines' layout below the header at headerTop: line 1 starts its own height plus 360
// below the header's top (360 below the header's bottom, as all labels share one font),
// every further line 100 below the previous line's bottom. Returns the lines' tops.
std::vector<double> lineTops(double headerTop, const std::vector<double> &lineHeights);

// The content strip's height: enough for the last label to reach the window's centre.
double stripHeight(double lastTop, double lastHeight, double innerHeight);

// All lyric times one second earlier (entries at 00:00 stay) or later (entries at
// minute 59 and later stay). Entries keep the rest of their text, fraction included.
QString shiftedEarlier(const QString &entry);
QString shiftedLater(const QString &entry);

// Design constants of the layout, in twips.
inline constexpr double kHeaderLeft = 300;
inline constexpr double kLineLeft = 200;
inline constexpr double kFirstLineGap = 360;
inline constexpr double kLineGap = 100;
inline constexpr double kBannerStep = 100;

} // namespace zirbel::lyrics
