/*
 * Tests the LRC lyric reader: parseLyric turns text into a header and timed lines, and decodeLrc
 * turns file bytes into text. One table covers the grammar case by case, including the timed
 * lines, header tags, offsets, sorting and malformed brackets. A seeded random run checks that any
 * input gives well-formed, sorted lines. A long single line checks the cap on one entry's text.
 * Two byte-level tests show when UTF-8 is used and when the ANSI code page is.
 */
#include "lyrics/lrcparser.h"

#include "platform/textcodec.h"
#include "support/testsupport.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace zirbel::lyrics;

namespace {

// One grammar row. name labels failures through SCOPED_TRACE; header and lines are the sheet that
// parseLyric must return for text.
struct ParseCase
{
    const char *name;
    QString text;
    QString header;
    QStringList lines;
};

// Passed as parseLyric's base name. It becomes the header's title whenever the text has no ti tag.
const QString kBaseName = QStringLiteral("track");
// Forms the header's tail whenever the text has no ar tag. With an ar tag the tail is "-----" and
// the artist.
const QString kNoArtist = QStringLiteral("-----未知歌手");

TEST(parseLyric, Grammar)
{
    // Worked offsets, in the order the rows give them. With +1500, [00:01.00] becomes [00:00.00],
    // clamped at zero, and [0:10] becomes [00:08] because whole seconds drop the .5. With -700,
    // [00:59.50] becomes [01:00.20] and [99:59.90] stops at [99:59.99]. In the tag-variant row,
    // [0:01] and [4:05.10] are padded to two minute digits, [1x:yz] is kept and sorts last, and
    // [ab:cd], [00:1], [00:01.5] and [123:00] are dropped.
    const ParseCase cases[] = {
        {"header tags give title and artist",
         QStringLiteral("[ti:Song]\r\n[ar:Singer]\r\n[00:01.00]a\r\n[00:05]b\r\n"),
         QStringLiteral("Song-----Singer"),
         {QStringLiteral("[00:01.00]a"), QStringLiteral("[00:05]b")}},
        {"no header tags: base name and the unnamed singer",
         QStringLiteral("[00:01]a\n"),
         kBaseName + kNoArtist,
         {QStringLiteral("[00:01]a")}},
        {"the last header tag wins, any letter case",
         QStringLiteral("[AR:One]\n[ar:Two]\n[Ti:T]\n[00:01]a"),
         QStringLiteral("T-----Two"),
         {QStringLiteral("[00:01]a")}},
        {"header tags found with empty values",
         QStringLiteral("[ti:]\n[ar:]\n"),
         QStringLiteral("-----"),
         {}},
        {"bare tag takes the previous text",
         QStringLiteral("[00:10]a\r\n[00:12]\r\n[00:15]b"),
         kBaseName + kNoArtist,
         {QStringLiteral("[00:10]a"), QStringLiteral("[00:12]a"), QStringLiteral("[00:15]b")}},
        {"a bare tag before any text waits for the first text",
         QStringLiteral("[00:00.00]\n[00:03]x"),
         kBaseName + kNoArtist,
         {QStringLiteral("[00:00.00]x"), QStringLiteral("[00:03]x")}},
        {"text is never appended twice",
         QStringLiteral("[00:12]abc\n[00:15]hello"),
         kBaseName + kNoArtist,
         {QStringLiteral("[00:12]abc"), QStringLiteral("[00:15]hello")}},
        {"several tags share one text",
         QStringLiteral("[00:12][01:30]chorus\n[00:20]verse"),
         kBaseName + kNoArtist,
         {QStringLiteral("[00:12]chorus"), QStringLiteral("[00:20]verse"),
          QStringLiteral("[01:30]chorus")}},
        {"equal keys already in place keep their order",
         QStringLiteral("[01:02.50]x\n[01:02.10]y"),
         kBaseName + kNoArtist,
         {QStringLiteral("[01:02.50]x"), QStringLiteral("[01:02.10]y")}},
        {"equal keys end where the exchange sort puts them",
         QStringLiteral("[01:02.50]x\n[01:02.10]y\n[00:30]z"),
         kBaseName + kNoArtist,
         {QStringLiteral("[00:30]z"), QStringLiteral("[01:02.10]y"),
          QStringLiteral("[01:02.50]x")}},
        {"7 and 10 character tags with a digit and the time tag variants take text",
         QStringLiteral("[0:01]a\n[00:01.000]b\n[00:02]c\n[00:03.50]d\n[1x:yz]e\n[ab:cd]f\n"
                        "[4:05.10]g\n[00:1]h\n[00:01.5]i\n[123:00]j"),
         kBaseName + kNoArtist,
         {QStringLiteral("[00:01]a"), QStringLiteral("[00:01.000]b"), QStringLiteral("[00:02]c"),
          QStringLiteral("[00:03.50]d"), QStringLiteral("[04:05.10]g"),
          QStringLiteral("[1x:yz]e")}},
        {"a positive offset shows every line earlier, in the form it was written",
         QStringLiteral("[offset:+1500]\n[00:01.00]a\n[0:10]b\n[01:00.250]c\n[ti:T]"),
         QStringLiteral("T") + kNoArtist,
         {QStringLiteral("[00:00.00]a"), QStringLiteral("[00:08]b"),
          QStringLiteral("[00:58.750]c")}},
        {"a negative offset shows them later; the last offset tag counts",
         QStringLiteral("[offset:300]\n[OFFSET:-700]\n[00:59.50]a\n[99:59.90]b"),
         kBaseName + kNoArtist,
         {QStringLiteral("[01:00.20]a"), QStringLiteral("[99:59.99]b")}},
        {"an offset that is no number moves nothing",
         QStringLiteral("[offset:soon]\n[00:02]a"),
         kBaseName + kNoArtist,
         {QStringLiteral("[00:02]a")}},
        {"other tags, empty entries and a tag ending the file are removed",
         QStringLiteral("[al:Album]\r\n[by:Me]\r\n[offset:0]\r\n[00:03]x\r\n[00:04]\r\n[00:05]"),
         kBaseName + kNoArtist,
         {QStringLiteral("[00:03]x"), QStringLiteral("[00:04]x")}},
        {"text before the first tag and untagged lines are ignored",
         QStringLiteral("intro\n[00:01]a\nplain line\n[00:02]b"),
         kBaseName + kNoArtist,
         {QStringLiteral("[00:01]a"), QStringLiteral("[00:02]b")}},
        {"a bracket inside the text is parsed again as a tag",
         QStringLiteral("[00:01]a[b]c\n[00:02]d"),
         kBaseName + kNoArtist,
         {QStringLiteral("[00:01]a[b]c"), QStringLiteral("[00:02]d")}},
        {"without a line break the text runs to the end",
         QStringLiteral("[00:02]a[00:01]b"),
         kBaseName + kNoArtist,
         {QStringLiteral("[00:01]b"), QStringLiteral("[00:02]a[00:01]b")}},
        {"an unclosed bracket ends the lyric",
         QStringLiteral("[00:01]a\r\n[00:02 b\r\n[00:03 c"),
         kBaseName + kNoArtist,
         {QStringLiteral("[00:01]a")}},
        {"a tag waiting for text before an unclosed bracket gets none",
         QStringLiteral("[00:01][00:02"),
         kBaseName + kNoArtist,
         {}},
        {"no bracket at all", QStringLiteral("just some text\n"), kBaseName + kNoArtist, {}},
        {"empty text", QString(), kBaseName + kNoArtist, {}},
    };
    // The checks are non-fatal EXPECTs, so every row runs even after one fails.
    for (const ParseCase &c : cases) {
        // Failures are labelled with the row's name.
        SCOPED_TRACE(c.name);
        // kBaseName is passed each time, matching what the rows without a title tag expect.
        const LyricSheet sheet = parseLyric(c.text, kBaseName);
        // The header is compared as a whole string.
        EXPECT_EQ(sheet.header, c.header);
        // The lines are compared as a list, so their order counts as much as their text.
        EXPECT_EQ(sheet.lines, c.lines);
    }
}

// lrcEntries keeps header tags such as ti and al, unlike parseLyric's lines, and orders them after
// every timed line.
TEST(parseLyric, HeaderTagsSortAfterTimedLines)
{
    // The input order is ti, 00:05, 00:01, al. The expected list puts the timed lines first in
    // time order, then the header tags, al before ti.
    EXPECT_EQ(lrcEntries(QStringLiteral("[ti:S]\n[00:05]b\n[00:01]a\n[al:X]")),
              (QStringList{QStringLiteral("[00:01]a"), QStringLiteral("[00:05]b"),
                           QStringLiteral("[al:X]"), QStringLiteral("[ti:S]")}));
}

// A fixed seed makes the 2000 inputs the same on every run, so a failure can be reproduced from
// its trace.
TEST(parseLyric, ArbitraryInputGivesWellFormedSortedLines)
{
    // The alphabet holds just the characters the grammar reacts to, plus one letter and one
    // Chinese character as text.
    const QString alphabet = QStringLiteral("[]0123:.a歌\r\n");
    QRandomGenerator random(20261213);
    for (int round = 0; round < 2000; ++round) {
        QString text;
        // Lengths run from 0 to 59, so empty input is among the cases.
        const int length = random.bounded(60);
        for (int i = 0; i < length; ++i) {
            text += alphabet.at(random.bounded(alphabet.size()));
        }
        SCOPED_TRACE(text.toStdString());
        // A crash or hang on any input fails the test as surely as a wrong line.
        const LyricSheet sheet = parseLyric(text, kBaseName);
        for (qsizetype i = 0; i < sheet.lines.size(); ++i) {
            // Every line must keep the form checked below, whatever the input.
            const QString &line = sheet.lines.at(i);
            ASSERT_TRUE(line.startsWith(u'['));
            // The first ']' marks the end of the line's time tag.
            const qsizetype close = line.indexOf(u']');
            // The tag's closing bracket sits at 6, 9 or 10, as in "[00:01]", "[00:01.00]" and
            // "[00:01.000]".
            ASSERT_TRUE(close == 6 || close == 9 || close == 10);
            // At least one character of text must follow the tag, since entries with empty text
            // are removed.
            ASSERT_LT(close + 1, line.size());
            // The first line has no predecessor to compare with.
            if (i > 0) {
                // Equal keys are allowed, so the check is non-decreasing, not strictly increasing.
                ASSERT_LE(lrcTimeKey(sheet.lines.at(i - 1)), lrcTimeKey(line));
            }
        }
    }
}

// With no line break, every tag's text would run to the end of the line; the test checks that each
// entry's text is capped.
TEST(parseLyric, LongUnbrokenTextWithManyTagsStaysBounded)
{
    // Every tag of one long line would receive the rest of the line; what one tag
    // receives is capped, and the many entries are still sorted.
    const int tags = 20000;
    // The line alternates "[00:02]a" and "[00:01]b", 8 characters each, 160000 in all.
    QString text;
    for (int i = 0; i < tags; ++i) {
        text += i % 2 == 0 ? QStringLiteral("[00:02]a") : QStringLiteral("[00:01]b");
    }
    const LyricSheet sheet = parseLyric(text, kBaseName);
    // Every tag still gives one entry, so the cap cuts text but drops no entries.
    ASSERT_EQ(sheet.lines.size(), tags);
    // Tracks the longest entry to check the cap.
    qsizetype longest = 0;
    for (const QString &line : sheet.lines) {
        longest = std::max(longest, line.size());
    }
    // A 7-character tag plus at most 1024 characters of text.
    EXPECT_EQ(longest, 7 + 1024);
    // The first [00:01] tag sits at characters 8 to 14 of the text, so its entry's text starts at
    // 15 with "b". The text is capped at 1024 characters: "b" plus 1023 from position 16. This
    // sorts first among the [00:01] entries.
    EXPECT_EQ(sheet.lines.first(), QStringLiteral("[00:01]b") + text.mid(16, 1023));
    // Sorting puts the [00:02] entries after the [00:01] ones. The last [00:02] tag has only
    // "a[00:01]b" left before the end, so this short entry ends the list.
    EXPECT_EQ(sheet.lines.last(), QStringLiteral("[00:02]a[00:01]b"));
}

// One decoding row: the bytes as they are read from a file and the text decodeLrc must return.
struct DecodeCase
{
    const char *name;
    QByteArray bytes;
    QString text;
};

// Valid UTF-8 is read as UTF-8 and its byte-order mark is removed. The GBK row passes only where
// the ANSI code page reads those bytes as GBK.
TEST(DecodeLrc, Utf8OrAnsiCodePage)
{
    // The same UTF-8 bytes serve both the plain row and the row with a byte-order mark.
    const QByteArray utf8 = QStringLiteral("[00:01]歌词").toUtf8();
    const DecodeCase cases[] = {
        {"UTF-8 with characters outside ASCII", utf8, QStringLiteral("[00:01]歌词")},
        {"a UTF-8 byte-order mark is dropped", QByteArrayLiteral("\xEF\xBB\xBF") + utf8,
         QStringLiteral("[00:01]歌词")},
        {"GBK", QByteArrayLiteral("[00:01]\xB8\xE8\xB4\xCA"), QStringLiteral("[00:01]歌词")},
        {"plain ASCII", QByteArrayLiteral("[00:01]a\r\n"), QStringLiteral("[00:01]a\r\n")},
        {"empty", QByteArray(), QString()},
    };
    // Each row is checked with EXPECT, so one failure does not hide the others.
    for (const DecodeCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The empty row expects a null QString, and QString's == treats null and empty strings as
        // equal.
        EXPECT_EQ(decodeLrc(c.bytes), c.text);
    }
}

// A byte run that is not strictly valid UTF-8 goes to the ANSI code page as a whole, even if most
// of it is valid UTF-8.
TEST(DecodeLrc, InvalidUtf8IsReadInTheAnsiCodePage)
{
    // Dropping the last byte cuts the final character's multi-byte sequence short.
    const QByteArray cut = QStringLiteral("[00:01]歌").toUtf8().chopped(1);
    // The ED A0 80 bytes encode a surrogate code point, which strict UTF-8 does not allow.
    const QByteArray surrogate = QByteArrayLiteral("a\xED\xA0\x80");
    // C0 AF is an overlong two-byte form, which strict UTF-8 also rejects.
    const QByteArray overlong = QByteArrayLiteral("a\xC0\xAF");
    for (const QByteArray &bytes : {cut, surrogate, overlong}) {
        // The bytes are traced as hex, since they do not print as text.
        SCOPED_TRACE(bytes.toHex().toStdString());
        // Each case runs through decodeLrc on its own.
        const QString text = decodeLrc(bytes);
        // The result must be exactly the ANSI reading of the bytes.
        EXPECT_EQ(text, zirbel::platform::fromAnsi(bytes));
        // Qt's fromUtf8 puts replacement characters where the bytes are invalid, so a different
        // result shows that the UTF-8 path was not taken.
        EXPECT_NE(text, QString::fromUtf8(bytes));
    }
}

} // namespace
