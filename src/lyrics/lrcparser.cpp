#include "lyrics/lrcparser.h"

#include "platform/textcodec.h"

#include <QStringDecoder>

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

// A tag that takes the text after it: 7 or 10 characters ([mm:ss] or [mm:ss.xx]) with a
// decimal digit after the "[".
bool takesText(const QString &tag)
{
    if (tag.size() != 7 && tag.size() != 10) {
        return false;
    }
    const QChar second = tag.at(1);
    return second >= u'0' && second <= u'9';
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
            const QString tag = text.mid(pos, close - pos + 1);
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
        for (const qsizetype index : waiting) {
            entries[index] += lineText;
        }
        waiting.clear();
        pos = text.indexOf(u'[', pos);
        if (pos < 0) {
            break;
        }
    }
    return sortedByTimeKey(entries);
}

LyricSheet LyricParse(const QString &text, const QString &baseName)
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
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char byte) {
        return static_cast<unsigned char>(byte) < 0x80;
    });
    if (!ascii) {
        QByteArrayView body = bytes;
        if (body.startsWith(QByteArrayView("\xEF\xBB\xBF"))) {
            body = body.sliced(3);
        }
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(body);
        if (!decoder.hasError()) {
            return text;
        }
    }
    return platform::fromAnsi(bytes);
}

} // namespace zirbel::lyrics
