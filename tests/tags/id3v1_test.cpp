/*
 * Tests the 128-byte ID3v1 block end to end. fitBytes cuts text to a byte width in the ANSI code
 * page, renderId3v1 lays fields out at fixed offsets with space padding, parseId3v1 turns a block
 * back into fields, and readId3v1 takes the block from the last 128 bytes of a file. Text goes
 * through toAnsi, and the expectations assume a code page that writes each Chinese character here
 * as two GBK bytes. File cases use the TagFileTest fixture, whose write turns bytes into a file
 * path under m_dir.
 */
#include "tags/id3v1.h"

#include "platform/textcodec.h"

#include "tags/tagfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace zirbel::tags;
using zirbel::platform::ansiLength;
using zirbel::platform::toAnsi;

namespace {

// "中文歌词" in GBK: every character two bytes.
const QByteArray kChineseGbk = QByteArrayLiteral("\xD6\xD0\xCE\xC4\xB8\xE8\xB4\xCA");

QString repeated(const QString &piece, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// A block as another program writes it: fields padded with NUL bytes.
QByteArray nulPaddedBlock(const QByteArray &title, unsigned char genre)
{
    // Bytes not set here stay 0, unlike renderId3v1's spaces; a title longer than 30 bytes would
    // run into the artist field.
    QByteArray block(kId3v1BlockSize, '\0');
    block.replace(0, 3, "TAG");
    block.replace(3, title.size(), title);
    block[127] = char(genre);
    return block;
}

using Id3v1File = zirbel::test::TagFileTest;

// Widths count bytes in the ANSI code page, where each Chinese character here takes two. "a" and
// 15 of them need 31 bytes, so only 14 fit in 29 and pad adds one space to reach 30. With pad on,
// the loop also checks that the byte length equals n.
TEST(fitBytes, KeepsWholeCharactersAndPadsToTheFieldSize)
{
    const QString chinese20 = repeated(QStringLiteral("歌"), 20);
    const QString latinThenChinese15 = QStringLiteral("a") + repeated(QStringLiteral("歌"), 15);
    const struct
    {
        const char *name;
        QString text;
        qsizetype n;
        bool pad;
        QString expected;
    } cases[] = {
        {"20 Chinese characters keep 15", chinese20, 30, true, repeated(QStringLiteral("歌"), 15)},
        {"a character half past the end is dropped and a space fills in", latinThenChinese15, 30,
         true, QStringLiteral("a") + repeated(QStringLiteral("歌"), 14) + QStringLiteral(" ")},
        {"without pad nothing fills in", latinThenChinese15, 30, false,
         QStringLiteral("a") + repeated(QStringLiteral("歌"), 14)},
        {"an empty text pads to spaces", QString(), 4, true, QStringLiteral("    ")},
        {"an empty text stays empty without pad", QString(), 4, false, QString()},
        {"a long year keeps its first 4 digits", QStringLiteral("20245"), 4, true,
         QStringLiteral("2024")},
        {"a short text is padded", QStringLiteral("Title"), 8, true, QStringLiteral("Title   ")},
        {"a four-byte character is not split", QStringLiteral("abc\U00020000"), 5, true,
         QStringLiteral("abc  ")},
        {"a text that fits exactly is kept", QStringLiteral("中文"), 4, false,
         QStringLiteral("中文")},
        {"no room gives nothing", QStringLiteral("abc"), 0, true, QString()},
    };
    for (const auto &c : cases) {
        const QString fitted = fitBytes(c.text, c.n, c.pad);
        EXPECT_EQ(fitted, c.expected) << c.name;
        if (c.pad) {
            EXPECT_EQ(ansiLength(fitted), c.n) << c.name;
        }
    }
}

TEST(Id3v1Block, RendersEveryFieldAtItsOffset)
{
    Id3v1Fields fields;
    fields[Id3v1Title] = QStringLiteral("Title");
    fields[Id3v1Artist] = QStringLiteral("中文歌词");
    fields[Id3v1Album] = repeated(QStringLiteral("歌"), 20); // 40 bytes: cut to 30
    fields[Id3v1Year] = QStringLiteral("20245");
    fields[Id3v1Comment] = QString();
    fields[Id3v1Genre] = QStringLiteral("17");

    const QByteArray block = renderId3v1(fields);
    ASSERT_EQ(block.size(), 128);
    // The block's layout: TAG, then title, artist and album of 30 bytes each, year of 4, comment
    // of 30 and genre of 1. The artist is 8 GBK bytes and 22 spaces, and the album's 40 bytes are
    // cut to 15 characters. The widths sum to 128, so the covered check proves the table reaches
    // every byte.
    const struct
    {
        qsizetype offset;
        QByteArray expected;
    } rows[] = {
        {0, QByteArrayLiteral("TAG")},
        {3, QByteArrayLiteral("Title") + QByteArray(25, ' ')},
        {33, kChineseGbk + QByteArray(22, ' ')},
        {63, toAnsi(repeated(QStringLiteral("歌"), 15))},
        {93, QByteArrayLiteral("2024")},
        {97, QByteArray(30, ' ')},
        {127, QByteArrayLiteral("\x11")},
    };
    qsizetype covered = 0;
    for (const auto &r : rows) {
        EXPECT_EQ(block.mid(r.offset, r.expected.size()), r.expected) << "offset " << r.offset;
        covered += r.expected.size();
    }
    EXPECT_EQ(covered, 128) << "the table leaves bytes unchecked";
}

TEST(Id3v1Block, GenreThatIsNoListIndexIsWrittenAsOther)
{
    // Anything that is not a whole number from 0 to 147 is written as 12.
    for (const char *genre : {"148", "-1", "", "Rock", "255"}) {
        Id3v1Fields fields;
        fields[Id3v1Genre] = QString::fromLatin1(genre);
        EXPECT_EQ(renderId3v1(fields).at(127), 12) << "genre '" << genre << "'";
    }
    Id3v1Fields fields;
    fields[Id3v1Genre] = QStringLiteral("147");
    // Whether char is signed depends on the platform; the cast lets 147 compare as 147.
    EXPECT_EQ(static_cast<unsigned char>(renderId3v1(fields).at(127)), 147);
}

TEST(Id3v1Block, WrittenFieldsReadBackWithoutTheirPadding)
{
    Id3v1Fields written;
    written[Id3v1Title] = QStringLiteral("Title");
    written[Id3v1Artist] = QStringLiteral("中文歌词");
    written[Id3v1Album] = QStringLiteral("Al bum");
    written[Id3v1Year] = QStringLiteral("1999");
    written[Id3v1Comment] = QStringLiteral("a comment");
    written[Id3v1Genre] = QStringLiteral("80");
    written[Id3v1Write] = QStringLiteral("1");

    Id3v1Fields read;
    read[Id3v1Write] = QStringLiteral("x");
    ASSERT_TRUE(parseId3v1(renderId3v1(written), read));
    // Padding spaces are stripped on reading, while the inner space of "Al bum" stays.
    for (int i = Id3v1Title; i <= Id3v1Genre; ++i)
        EXPECT_EQ(read[size_t(i)], written[size_t(i)]) << "entry " << i;
    EXPECT_EQ(read[Id3v1Found], QStringLiteral("1"));
    EXPECT_EQ(read[Id3v1Write], QStringLiteral("x")) << "the write flag is the editor's";
}

TEST(Id3v1Block, FieldsAreCutAtNulAndStrippedOfSpacesOnly)
{
    // The bytes before the NUL are "  \tTitle ". Only spaces are stripped, so the tab stays.
    QByteArray block = nulPaddedBlock(QByteArrayLiteral("  \tTitle \0junk"), 0);
    block.replace(33, 4, QByteArrayLiteral("\0Art"));
    Id3v1Fields fields;
    ASSERT_TRUE(parseId3v1(block, fields));
    EXPECT_EQ(fields[Id3v1Title], QStringLiteral("\tTitle"));
    EXPECT_EQ(fields[Id3v1Artist], QString()) << "a field starting with NUL is empty";
}

TEST(Id3v1Block, GenreByteReadsAsItsIndexOrOther)
{
    const struct
    {
        unsigned char byte;
        const char *expected;
    } cases[] = {{0, "0"}, {17, "17"}, {147, "147"}, {148, "12"}, {255, "12"}};
    for (const auto &c : cases) {
        Id3v1Fields fields;
        ASSERT_TRUE(parseId3v1(nulPaddedBlock({}, c.byte), fields));
        EXPECT_EQ(fields[Id3v1Genre], QString::fromLatin1(c.expected)) << "byte " << int(c.byte);
    }
}

TEST(Id3v1Block, OnlyA128ByteBlockStartingWithTagIsParsed)
{
    const QByteArray good = nulPaddedBlock(QByteArrayLiteral("x"), 1);
    QByteArray lowerCase = good;
    lowerCase[0] = 't';
    // 127 bytes, 129 bytes, a lowercase marker and no bytes are all refused. Found becomes 0 while
    // the title keeps its preset value.
    for (const QByteArray &bytes : {good.first(127), good + 'x', lowerCase, QByteArray()}) {
        Id3v1Fields fields;
        fields[Id3v1Title] = QStringLiteral("kept");
        EXPECT_FALSE(parseId3v1(bytes, fields)) << bytes.size() << " bytes";
        EXPECT_EQ(fields[Id3v1Found], QStringLiteral("0"));
        EXPECT_EQ(fields[Id3v1Title], QStringLiteral("kept"));
    }
}

TEST_F(Id3v1File, ReadsTheBlockAtTheEndOfTheFile)
{
    ASSERT_TRUE(m_dir.isValid());
    const QByteArray block = nulPaddedBlock(kChineseGbk, 13);
    // Only the last 128 bytes count. With one byte after the block they begin with AG, so no tag
    // is found there.
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool hasTag;
    } cases[] = {
        {"exactly 128 bytes starting with TAG", block, true},
        {"audio then the block", QByteArray(1000, 'A') + block, true},
        {"127 bytes starting with TAG", block.first(127), false},
        {"the block followed by one more byte", block + 'x', false},
        {"an empty file", QByteArray(), false},
    };
    for (const auto &c : cases) {
        Id3v1Fields fields;
        // Found is preset to 1 so the test shows that a read without a tag sets it back to 0.
        fields[Id3v1Found] = QStringLiteral("1");
        readId3v1(write(c.bytes), fields);
        EXPECT_EQ(fields[Id3v1Found], QLatin1String(c.hasTag ? "1" : "0")) << c.name;
        EXPECT_EQ(fields[Id3v1Title], c.hasTag ? QStringLiteral("中文歌词") : QString()) << c.name;
        EXPECT_EQ(fields[Id3v1Genre], c.hasTag ? QStringLiteral("13") : QString()) << c.name;
    }
}

TEST_F(Id3v1File, NoFileMeansNoTag)
{
    ASSERT_TRUE(m_dir.isValid());
    // A directory named like an MP3 file, an empty path and a missing file are all read as no tag.
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.mp3"));
    for (const QString &path : {QString(), m_dir.filePath(QStringLiteral("missing.mp3")),
                                m_dir.filePath(QStringLiteral("folder.mp3"))}) {
        Id3v1Fields fields;
        fields[Id3v1Found] = QStringLiteral("1");
        readId3v1(path, fields);
        EXPECT_EQ(fields[Id3v1Found], QStringLiteral("0")) << path.toStdString();
    }
}

} // namespace
