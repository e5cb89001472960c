#include "lyrics/lrcparser.h"

#include "platform/textcodec.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace zirbel::lyrics {

namespace {

// A line's text appended to the time tags before it stops at the line break, so a line
// without one carries the rest of the file, tags included. Every tag of such a line
// receives that rest; capping what one tag receives keeps a long unbroken text with many
// tags from growing beyond reason.
constexpr qsizetype kMaxLineText = 1024;

// The exchange sort below is quadratic. Beyond this many entries (far beyond any real
// lyric) a stable sort takes its place so that no input stalls the player; only the
// order of equal keys can then differ.
constexpr std::size_t kExchangeSortLimit = 8192;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool allDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isDigit);
}

// A tag that takes the text after it: 7 or 10 characters ([mm:ss] or [mm:ss.xx]) with a
// decimal digit after the "[", or a time tag with three digits of fraction.
bool takesText(const QString &tag)
{
    if (tag.size() == 7 || tag.size() == 10) {
        return isDigit(tag.at(1));
    }
    return isTimeTag(tag);
}

// Many lyric files write one-digit minutes ([m:ss], [m:ss.xx], [m:ss.xxx]); they are
// given two, so that characters 2 to 6 are the time key as for every other time tag.
QString withTwoDigitMinutes(const QString &tag)
{
    if (tag.size() >= 6 && tag.at(2) == u':' && isTimeTag(QStringLiteral("[0") + tag.mid(1))) {
        return QStringLiteral("[0") + tag.mid(1);
    }
    return tag;
}

// The value of an [offset:n] tag in milliseconds ("+" or "-" allowed), or nothing.
std::optional<qint64> offsetOf(const QString &tag)
{
    if (!tag.startsWith(QLatin1String("[offset:"), Qt::CaseInsensitive)) {
        return std::nullopt;
    }
    QStringView value = QStringView(tag).mid(8, tag.size() - 9).trimmed();
    const bool negative = value.startsWith(u'-');
    if (negative || value.startsWith(u'+')) {
        value = value.mid(1);
    }
    if (!allDigits(value) || value.size() > 9) {
        return std::nullopt;
    }
    const qint64 ms = value.toLongLong();
    return negative ? -ms : ms;
}

QString cappedLineText(const QString &text, qsizetype from, qsizetype length)
{
    if (length > kMaxLineText) {
        length = kMaxLineText;
        if (text.at(from + length - 1).isHighSurrogate()) {
            --length;
        }
    }
    return text.mid(from, length);
}

// Ascending by time key. For up to kExchangeSortLimit entries this is the plain exchange
// sort: entry i is swapped with every later entry j whose key is smaller, which decides
// where entries with equal keys end up.
QStringList sortedByTimeKey(const QStringList &entries)
{
    std::vector<QString> keys;
    keys.reserve(static_cast<std::size_t>(entries.size()));
    for (const QString &entry : entries) {
        keys.push_back(lrcTimeKey(entry));
    }
    // Compare small ranks instead of texts in the inner loop.
    std::vector<QString> distinct = keys;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::vector<std::size_t> rank;
    rank.reserve(keys.size());
    for (const QString &key : keys) {
        rank.push_back(static_cast<std::size_t>(
            std::lower_bound(distinct.begin(), distinct.end(), key) - distinct.begin()));
    }

    std::vector<std::size_t> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    if (order.size() <= kExchangeSortLimit) {
        for (std::size_t i = 0; i + 1 < order.size(); ++i) {
            for (std::size_t j = i + 1; j < order.size(); ++j) {
                if (rank[order[i]] > rank[order[j]]) {
                    std::swap(order[i], order[j]);
                }
            }
        }
    } else {
        std::stable_sort(order.begin(), order.end(),
                         [&rank](std::size_t a, std::size_t b) { return rank[a] < rank[b]; });
    }

    QStringList sorted;
    sorted.reserve(entries.size());
    for (const std::size_t index : order) {
        sorted.append(entries.at(static_cast<qsizetype>(index)));
    }
    return sorted;
}

// Removes the last entry that matches and returns its value: the text between the
// four-character head ("[ar:", "[ti:") and the closing "]".
template <typename Matches>
std::optional<QString> takeHeaderValue(QStringList &entries, Matches matches)
{
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        const QString entry = entries.at(i);
        if (matches(entry)) {
            entries.removeAt(i);
            return entry.mid(4, std::max<qsizetype>(0, entry.size() - 5));
        }
    }
    return std::nullopt;
}

} // namespace

QString lrcTimeKey(const QString &entry)
{
    return entry.mid(1, 5);
}

QStringList lrcEntries(const QString &input)
{
    const qsizetype first = input.indexOf(u'[');
    if (first < 0) {
        return {};
    }
    QString text = input.mid(first);
    text.replace(u'\n', u'\r');
    const qsizetype size = text.size();

    QStringList entries;
    // Time tags that have received no text yet.
    std::vector<qsizetype> waiting;
    QString lineText;
    // The first line break at or after pos, or size when there is none.
    qsizetype lineBreak = -1;
    qsizetype pos = 0;
    while (pos < size) {
        if (text.at(pos) == u'[') {
            const qsizetype close = text.indexOf(u']', pos);
            if (close < 0) {
                break; // A "[" that is never closed ends the lyric.
            }
            const QString tag = withTwoDigitMinutes(text.mid(pos, close - pos + 1));
            if (takesText(tag)) {
                waiting.push_back(entries.size());
            }
            entries.append(tag);
            pos = close + 1;
            continue;
        }
        if (lineBreak < pos) {
            lineBreak = text.indexOf(u'\r', pos);
            if (lineBreak < 0) {
                lineBreak = size;
            }
        }
        // A segment that starts with a line break keeps the previous line text.
        if (lineBreak > pos) {
            lineText = cappedLineText(text, pos, lineBreak - pos);
        }
        // A tag counts as waiting for text by its length alone, so a tag that received
        // the empty text of a line break before any text of the file waits on.
        if (!lineText.isEmpty()) {
            for (const qsizetype index : waiting) {
                entries[index] += lineText;
            }
            waiting.clear();
        }
        pos = text.indexOf(u'[', pos);
        if (pos < 0) {
            break;
        }
    }
    // The last [offset:n] moves every time tag: a positive offset shows the lines earlier.
    std::optional<qint64> offset;
    for (const QString &entry : std::as_const(entries)) {
        if (const std::optional<qint64> value = offsetOf(entry)) {
            offset = value;
        }
    }
    if (offset && *offset != 0) {
        for (QString &entry : entries) {
            entry = shiftTimeTag(entry, -*offset);
        }
    }
    return sortedByTimeKey(entries);
}

bool isTimeTag(QStringView tag)
{
    // "[" minutes ":" seconds, then "." and two or three digits of fraction or nothing,
    // then "]".
    if (tag.size() < 6 || tag.front() != u'[' || tag.back() != u']') {
        return false;
    }
    const QStringView inner = tag.mid(1, tag.size() - 2);
    const qsizetype colon = inner.indexOf(u':');
    if (colon < 1 || colon > 2 || !allDigits(inner.left(colon))) {
        return false;
    }
    const QStringView rest = inner.mid(colon + 1);
    if (rest.size() < 2 || !allDigits(rest.left(2))) {
        return false;
    }
    if (rest.size() == 2) {
        return true;
    }
    return rest.at(2) == u'.' && (rest.size() == 5 || rest.size() == 6) && allDigits(rest.mid(3));
}

QString shiftTimeTag(const QString &entry, qint64 deltaMs)
{
    const qsizetype close = entry.indexOf(u']');
    if (close < 0 || !isTimeTag(QStringView(entry).left(close + 1)) || entry.at(3) != u':') {
        return entry;
    }
    const qsizetype fractionDigits = close > 6 ? close - 7 : 0;
    qint64 ms = QStringView(entry).mid(1, 2).toLongLong() * 60000 +
                QStringView(entry).mid(4, 2).toLongLong() * 1000;
    if (fractionDigits > 0) {
        const qint64 fraction = QStringView(entry).mid(7, fractionDigits).toLongLong();
        ms += fractionDigits == 2 ? fraction * 10 : fraction;
    }
    // Two digits of minutes hold at most 99:59 and whatever fraction.
    constexpr qint64 kLast = 99 * 60000 + 59999;
    ms = std::clamp<qint64>(ms + deltaMs, 0, kLast);
    QString tag = QStringLiteral("[%1:%2")
                      .arg(ms / 60000, 2, 10, QLatin1Char('0'))
                      .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'));
    if (fractionDigits == 2) {
        tag += QStringLiteral(".%1").arg(ms % 1000 / 10, 2, 10, QLatin1Char('0'));
    } else if (fractionDigits == 3) {
        tag += QStringLiteral(".%1").arg(ms % 1000, 3, 10, QLatin1Char('0'));
    }
    return tag + entry.mid(close);
}

LyricSheet parseLyric(const QString &text, const QString &baseName)
{
    QStringList entries = lrcEntries(text);
    const QString artist = takeHeaderValue(entries, [](const QString &entry) {
                               return entry.left(4).toLower() == QLatin1String("[ar:");
                           }).value_or(QStringLiteral("未知歌手"));
    const QString title = takeHeaderValue(entries, [](const QString &entry) {
                              return entry.mid(1, 2).toLower() == QLatin1String("ti");
                          }).value_or(baseName);

    LyricSheet sheet;
    sheet.header = title + QStringLiteral("-----") + artist;
    for (const QString &entry : std::as_const(entries)) {
        const qsizetype close = entry.indexOf(u']');
        if (close + 1 < entry.size()) {
            sheet.lines.append(entry);
        }
    }
    return sheet;
}

QString decodeLrc(QByteArrayView bytes)
{
    return platform::decodeText(bytes);
}

} // namespace zirbel::lyrics
