#include "platform/textcodec.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace zirbel::platform;

namespace {

// "中文歌词" in GBK: every character two bytes.
const QByteArray kChineseGbk = QByteArrayLiteral("\xD6\xD0\xCE\xC4\xB8\xE8\xB4\xCA");

TEST(TextCodec, ReadsGbkAndWritesItBack)
{
    const QString text = fromAnsi(kChineseGbk);
    EXPECT_EQ(text, QStringLiteral("中文歌词"));
    EXPECT_EQ(toAnsi(text), kChineseGbk);
    EXPECT_EQ(ansiLength(text), 8);
}

TEST(TextCodec, RoundTripsCharactersOutsideGbk)
{
    // A four-byte GB18030 character (U+20000, outside the BMP) and an accented Latin
    // letter that GBK lacks both survive.
    const QString text = QStringLiteral("\U00020000 é ok");
    const QByteArray bytes = toAnsi(text);
    EXPECT_EQ(ansiCharLength(bytes, 0), 4);
    EXPECT_EQ(fromAnsi(bytes), text);
}

TEST(TextCodec, BadBytesBecomeReplacementAndDecodingGoesOn)
{
    // 0xFF starts nothing; 0x81 followed by "A" is a lead byte without a valid trail.
    EXPECT_EQ(fromAnsi(QByteArrayLiteral("a\xFF"
                                         "b")),
              QStringLiteral("a\uFFFDb"));
    EXPECT_EQ(fromAnsi(QByteArrayLiteral("\x81"
                                         "\x7F"
                                         "c")),
              QStringLiteral("\uFFFD\x7F"
                             "c"));
    // A double-byte character cut by the end of the text.
    EXPECT_EQ(fromAnsi(QByteArrayLiteral("x\xD6")), QStringLiteral("x\uFFFD"));
}

TEST(TextCodec, CutNeverSplitsACharacter)
{
    const QByteArray mixed = QByteArrayLiteral("ab") + kChineseGbk; // 2 + 4x2 bytes
    struct Case
    {
        qsizetype max;
        qsizetype expected;
    } cases[] = {{0, 0}, {2, 2}, {3, 2}, {4, 4}, {5, 4}, {9, 8}, {10, 10}, {50, 10}};
    for (const Case &c : cases)
        EXPECT_EQ(cutAnsi(mixed, c.max).size(), c.expected) << "max " << c.max;

    const QByteArray fourByte = toAnsi(QStringLiteral("a\U00020000"));
    ASSERT_EQ(fourByte.size(), 5);
    EXPECT_EQ(cutAnsi(fourByte, 4).size(), 1);
}

// Texts other programs wrote: a byte-order mark decides, else valid UTF-8 with bytes
// outside ASCII, else the code page.
TEST(TextCodec, DecodesForeignTextsByMarkThenUtf8ThenCodePage)
{
    const QString text = QStringLiteral("歌 a\r\n");
    const auto marked = [&](QStringConverter::Encoding encoding) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        const QByteArray bytes = encoder.encode(text);
        return bytes;
    };
    const QByteArray gbk = toAnsi(text);
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"UTF-8 without a mark", text.toUtf8(), text},
        {"UTF-8 with a mark", marked(QStringConverter::Utf8), text},
        {"UTF-16 little-endian with a mark", marked(QStringConverter::Utf16LE), text},
        {"UTF-16 big-endian with a mark", marked(QStringConverter::Utf16BE), text},
        {"UTF-32 with a mark", marked(QStringConverter::Utf32LE), text},
        {"GBK bytes are not UTF-8", gbk, text},
        {"plain ASCII", QByteArrayLiteral("a\nb"), QStringLiteral("a\nb")},
        {"a cut UTF-8 character reads in the code page", text.toUtf8().first(2),
         fromAnsi(text.toUtf8().first(2))},
        {"the code page with its mark", QByteArray("\x84\x31\x95\x33") + gbk, text},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decodeText(c.bytes), c.expected);
    }
}

// What the player writes reads back as it was, whatever its code-page bytes look like;
// only a text whose bytes are valid UTF-8 too (or start like a mark) carries the mark.
TEST(TextCodec, WrittenTextReadsBackAndCarriesAMarkOnlyWhereItMustDecide)
{
    const QByteArray mark("\x84\x31\x95\x33");
    struct Case
    {
        const char *what;
        QString text;
        bool marked;
    } cases[] = {
        {"ASCII", QStringLiteral("/music/a.mp3\r\n"), false},
        {"GBK bytes that are not UTF-8", QStringLiteral("/music/歌曲.mp3\r\n"), false},
        // 路 is C2 B7 and 猫 C3 A8 in the code page: valid UTF-8 for "·" and "è".
        {"code-page bytes that are valid UTF-8", QStringLiteral("/music/路 猫.mp3\r\n"), true},
        {"a text that starts with the mark's character", QStringLiteral("\uFEFFa"), true},
        {"an empty text", QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = encodeText(c.text);
        EXPECT_EQ(decodeText(bytes), c.text);
        EXPECT_EQ(bytes.startsWith(mark), c.marked);
        EXPECT_EQ(bytes.sliced(c.marked ? 4 : 0), toAnsi(c.text));
    }
}

} // namespace
