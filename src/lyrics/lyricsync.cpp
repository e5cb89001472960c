/*
 * Pure arithmetic for the lyric window: the label to highlight, found by comparing time keys as
 * text; the strip and banner positions in twips; the lines' tops; and one-second shifts of time
 * tags. The shifts read only the two-digit minutes and seconds at fixed positions and rebuild the
 * tag, leaving the rest of the entry as it was.
 */
#include "lyrics/lyricsync.h"

#include <cmath>

namespace zirbel::lyrics {

namespace {

int rounded(double value)
{
    // lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
    return int(std::lround(value));
}

// Minutes and seconds of an entry as two two-digit fields, or false when either is not
// two decimal digits (such entries keep their time).
bool timeFields(const QString &entry, int &minutes, int &seconds)
{
    // Position 3 must hold the colon, so a one-digit-minute tag such as "[1:05]" keeps its time.
    if (entry.size() < 7 || entry.at(0) != u'[' || entry.at(3) != u':')
        return false;
    bool minutesOk = false;
    bool secondsOk = false;
    minutes = QStringView(entry).mid(1, 2).toInt(&minutesOk);
    seconds = QStringView(entry).mid(4, 2).toInt(&secondsOk);
    const auto digits = [](QStringView text) {
        return text.size() == 2 && text.at(0).isDigit() && text.at(1).isDigit();
    };
    // toInt alone would also accept texts such as " 5" or "+5"; the digit checks admit exactly two
    // decimal digits.
    return minutesOk && secondsOk && digits(QStringView(entry).mid(1, 2)) &&
           digits(QStringView(entry).mid(4, 2));
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString withTime(const QString &entry, int minutes, int seconds)
{
    // mid(6) keeps the "]" or the fraction and everything after it, so "[01:05.30]Hi" moved to
    // 1:04 becomes "[01:04.30]Hi".
    return u'[' + twoDigits(minutes) + u':' + twoDigits(seconds) + entry.mid(6);
}

} // namespace

int highlightIndex(const QStringList &lines, const QString &now)
{
    // The time key (characters 2 to 6), compared as text by character code.
    const auto key = [&lines](qsizetype i) {
        return QStringView(lines.at(i)).mid(1, 5);
    };
    const auto before = [](QStringView a, QStringView b) {
        return a.compare(b) < 0;
    };
    if (lines.isEmpty())
        return 0;
    // Before the first line's time, the first line is already highlighted, not the header.
    if (before(now, key(0)))
        return 1;
    // From the last line's time on, the last label is highlighted: 3 for three lines.
    if (!before(now, key(lines.size() - 1)))
        return int(lines.size());
    int k = 1;
    // With keys 00:10, 00:20, 00:30 and now at 00:25, only i = 1 matches, so k = 2, the label of
    // the second line. When no pair matches, k stays 1.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!before(now, key(i)) && before(now, key(i + 1)))
            k = int(i) + 1;
    }
    return k;
}

int centredStripTop(double innerHeight, double labelHeight, double labelTop)
{
    // Each value is rounded before the integer halving. For example, 1001, 300 and 0 give 500 -
    // 150 - 0 = 350.
    return rounded(innerHeight) / 2 - rounded(labelHeight) / 2 - rounded(labelTop);
}

int bannerStripTop(double innerHeight, double headerHeight)
{
    return rounded(innerHeight) / 2 - rounded(headerHeight) / 2;
}

double nextBannerLeft(double headerLeft, double headerWidth, double stripWidth)
{
    // The header comes back in at the right edge once its right end is within one step of the left
    // edge, or when it lies past the strip's right edge. For example, left 50 and width 40 end at
    // 90, which is 100 or less.
    if (headerLeft + headerWidth <= kBannerStep || headerLeft > stripWidth)
        return stripWidth;
    return headerLeft - kBannerStep;
}

std::vector<double> lineTops(double headerTop, const std::vector<double> &lineHeights)
{
    std::vector<double> tops;
    tops.reserve(lineHeights.size());
    if (lineHeights.empty())
        return tops;
    // Line 1 is set apart from the header by its own height (all labels share one font,
    // so this is the header's bottom) and 360.
    tops.push_back(headerTop + lineHeights.front() + kFirstLineGap);
    // Each later line starts kLineGap below the previous line's bottom: a top of 1000 with a
    // height of 200 puts the next line at 1300.
    for (std::size_t d = 1; d < lineHeights.size(); ++d)
        tops.push_back(tops[d - 1] + lineHeights[d - 1] + kLineGap);
    return tops;
}

double stripHeight(double lastTop, double lastHeight, double innerHeight)
{
    // A full inner height below the last label leaves room to scroll that label up to the window's
    // centre.
    return lastTop + lastHeight + innerHeight;
}

QString shiftedEarlier(const QString &entry)
{
    int minutes = 0;
    int seconds = 0;
    // 00:00 cannot go earlier and stays. At zero seconds a minute is borrowed, so 01:00 becomes
    // 00:59.
    if (!timeFields(entry, minutes, seconds) || (minutes == 0 && seconds == 0))
        return entry;
    if (seconds == 0)
        return withTime(entry, minutes - 1, 59);
    return withTime(entry, minutes, seconds - 1);
}

QString shiftedLater(const QString &entry)
{
    int minutes = 0;
    int seconds = 0;
    // Minute 59 and later never moves, so 58:59 becomes 59:00 and then stays there.
    if (!timeFields(entry, minutes, seconds) || minutes >= 59)
        return entry;
    if (seconds == 59)
        return withTime(entry, minutes + 1, 0);
    return withTime(entry, minutes, seconds + 1);
}

} // namespace zirbel::lyrics
