// The LRC grammar on any bytes: decodeLrc, then the entries and parseLyric.

#include "fuzzsupport.h"

#include "lyrics/lrcparser.h"

using namespace zirbel::lyrics;
using zirbel::fuzz::require;

namespace {

// Equal time keys pass: only a key strictly below the one before it fails, so this relies only on
// operator< of lrcTimeKey's result.
void requireSorted(const QStringList &entries)
{
    for (qsizetype i = 1; i < entries.size(); ++i) {
        require(!(lrcTimeKey(entries[i]) < lrcTimeKey(entries[i - 1])),
                "entries are in ascending order of their time keys");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = decodeLrc(zirbel::fuzz::bytesOf(data, size));

    const QStringList entries = lrcEntries(text);
    requireSorted(entries);
    for (const QString &entry : entries) {
        require(entry.startsWith(QLatin1Char('[')) && entry.contains(QLatin1Char(']')),
                "an entry starts with a tag");
    }

    const LyricSheet sheet = parseLyric(text, QStringLiteral("base"));
    // This must hold for every input, even one with no title or artist tag.
    require(sheet.header.contains(QLatin1String("-----")), "the header joins title and artist");
    requireSorted(sheet.lines);
    for (const QString &line : sheet.lines) {
        const qsizetype close = line.indexOf(QLatin1Char(']'));
        // For "[00:01.00]hi", close is 9 and the size is 12, so 10 < 12 holds. A bare "[00:01.00]"
        // fails, and so does a close of 0 or -1.
        require(close > 0 && close + 1 < line.size(), "a timed line has text after its tag");
    }
    // Only the counts are compared; which entry each line came from is not checked.
    require(sheet.lines.size() <= entries.size(), "the lines are some of the entries");
    return 0;
}
