/*
 * Builds ID3v2 tags byte by byte and checks parseId3v2 on the bytes and readId3v2 on a file. The
 * tests cover which entries of Id3v2Fields get filled, how frame text in each encoding is decoded
 * and joined, how TCON text becomes a genre index, and what position is returned. That position is
 * the 1-based offset of the first byte after the tag (10 header bytes plus the body plus 1). When
 * there is no tag the result is kNoId3v2Tag and only the Found entry changes. Malformed sizes end
 * the read at whatever bytes are present.
 */
#include "tags/id3v2.h"

#include "platform/textcodec.h"

#include "tags/tagfiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vector>

using namespace zirbel::tags;
using zirbel::platform::toAnsi;

namespace {

// A literal with its embedded NUL bytes (without the terminating one).
template <size_t N>
QByteArray raw(const char (&literal)[N])
{
    // N counts the literal's closing NUL, hence N - 1. QByteArray(const char *) alone stops at the
    // first NUL, so raw("\0e") gives 2 bytes where that would give none.
    return QByteArray(literal, N - 1);
}

QByteArray bigEndian32(quint32 n)
{
    // Each char() keeps the low 8 bits of its shift, most significant byte first.
    const char bytes[] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    return QByteArray(bytes, 4);
}

QByteArray syncsafe32(quint32 n)
{
    // Seven bits per byte with the top bit clear: 200 gives 00 00 01 48.
    const char bytes[] = {char(n >> 21 & 0x7F), char(n >> 14 & 0x7F), char(n >> 7 & 0x7F),
                          char(n & 0x7F)};
    return QByteArray(bytes, 4);
}

// One frame: ID, size (plain in 2.3, syncsafe in 2.4), two flag bytes, content.
QByteArray frame(const char *id, const QByteArray &content, int version = 3)
{
    const auto size = quint32(content.size());
    // Both flag bytes are zero, so no frame built here is compressed, encrypted or unsynchronised.
    return QByteArray(id) + (version == 4 ? syncsafe32(size) : bigEndian32(size)) +
           QByteArray(2, '\0') + content;
}

// The size field is passed apart from the content so a test can make the two disagree. It is
// written as a plain 2.3 size whatever the tag version.
QByteArray frameWithSize(const char *id, quint32 sizeField, const QByteArray &content)
{
    return QByteArray(id) + bigEndian32(sizeField) + QByteArray(2, '\0') + content;
}

QByteArray text(char encoding, const QByteArray &value)
{
    // The encoding byte comes first: 0 is code-page text (the tests feed it toAnsi output), 1 is
    // UTF-16 with a byte-order mark, 2 is UTF-16 big-endian without one, and 3 is UTF-8.
    return char(encoding) + value;
}

QByteArray comment(char encoding, const QByteArray &descriptionAndValue)
{
    // Encoding, language eng, then the description, its terminator and the text, all as the caller
    // gives them.
    return char(encoding) + QByteArrayLiteral("eng") + descriptionAndValue;
}

// A header declaring size bytes after it, then the body.
QByteArray tagWithSize(quint32 size, const QByteArray &body, int version = 3)
{
    // The two zero bytes are the revision and the flags; the size leaves out the 10-byte header.
    return QByteArrayLiteral("ID3") + char(version) + QByteArray(2, '\0') + syncsafe32(size) + body;
}

// A tag whose declared size covers its frames and padding exactly.
QByteArray tag(const QByteArray &frames, int version = 3, qsizetype padding = 0)
{
    const QByteArray body = frames + QByteArray(padding, '\0');
    return tagWithSize(quint32(body.size()), body, version);
}

// big picks the byte order of each unit and bom decides whether FE FF or FF FE goes first; no
// terminator is added.
QByteArray utf16(const QString &value, bool big, bool bom)
{
    QByteArray bytes;
    if (bom)
        bytes += big ? QByteArrayLiteral("\xFE\xFF") : QByteArrayLiteral("\xFF\xFE");
    for (const QChar c : value) {
        const char hi = char(c.unicode() >> 8);
        const char lo = char(c.unicode() & 0xFF);
        bytes += big ? hi : lo;
        bytes += big ? lo : hi;
    }
    return bytes;
}

// position, if given, receives parseId3v2's result.
Id3v2Fields parsed(const QByteArray &bytes, int *position = nullptr)
{
    Id3v2Fields fields;
    const int result = parseId3v2(bytes, fields);
    if (position)
        *position = result;
    return fields;
}

TEST(ParseId3v2, CodePageTagFillsEveryEntryAndIgnoresPadding)
{
    // All text is code-page text in encoding 0. The spaces around TIT2's value are trimmed, and
    // the picture frame feeds no entry.
    const QByteArray frames =
        frame("TRCK", text(0, "7")) +
        frame("TIT2", text(0, toAnsi(QStringLiteral("  中文歌词 ")))) +
        frame("APIC", QByteArray("\0image/png\0\3\0\x89PNG", 17)) +
        frame("TPE1", text(0, toAnsi(QStringLiteral("歌手")))) + frame("TALB", text(0, "Album")) +
        frame("TYER", text(0, "2024")) + frame("COMM", comment(0, QByteArray("\0Nice", 5))) +
        frame("TCOM", text(0, "Composer")) + frame("TOPE", text(0, "Performer")) +
        frame("TCOP", text(0, "(c) Someone")) +
        frame("WXXX", QByteArray("\0\0http://example.org", 20)) + frame("TENC", text(0, "Enc")) +
        frame("TCON", text(0, "(13)Pop"));
    // The audio after the padding contains the text TIT2; the title and the position must still
    // come from the tag alone.
    const QByteArray bytes = tag(frames, 3, 200) + QByteArrayLiteral("\xFF\xFB audio TIT2");

    int position = 0;
    const Id3v2Fields fields = parsed(bytes, &position);
    const std::vector<std::pair<Id3v2Field, QString>> expected = {
        {Id3v2Track, QStringLiteral("7")},
        {Id3v2Title, QStringLiteral("中文歌词")},
        {Id3v2Artist, QStringLiteral("歌手")},
        {Id3v2Album, QStringLiteral("Album")},
        {Id3v2Year, QStringLiteral("2024")},
        {Id3v2Comment, QStringLiteral("Nice")},
        {Id3v2Composer, QStringLiteral("Composer")},
        {Id3v2FirstPerformer, QStringLiteral("Performer")},
        {Id3v2Copyright, QStringLiteral("(c) Someone")},
        {Id3v2Url, QStringLiteral("http://example.org")},
        {Id3v2EncodedBy, QStringLiteral("Enc")},
        {Id3v2Genre, QStringLiteral("13")},
        {Id3v2Found, QStringLiteral("1")},
    };
    for (const auto &[field, value] : expected)
        EXPECT_EQ(fields[field], value) << "entry " << field;
    // 10 header bytes, the frames, 200 bytes of padding, plus 1 because the position is 1-based.
    EXPECT_EQ(position, 10 + frames.size() + 200 + 1) << "the first byte after the tag";
}

// Where a rewrite resumes: after the tag's area, except for the tags the player's earlier
// rewrite wrote, whose size field declares 11 bytes more than the frames, those bytes being
// the start of the audio; after them when a second tag follows at once.
TEST(ParseId3v2, OldTagPositionIsTheFirstByteAfterTheTags)
{
    const QByteArray frames = frame("TRCK", text(0, "1")) + frame("TIT2", text(0, "Song"));
    const QByteArray audio = QByteArrayLiteral("\xFF\xFB\x90\x00 0123456789ABCDEF");
    // In the footer case, byte 5 (the flags) becomes 0x10, the 2.4 footer flag, and the 10-byte
    // footer starting with 3DI follows the tag, so the position lands after it.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"area reaching into the audio", tagWithSize(quint32(frames.size() + 11), frames + audio)},
        {"11 bytes of padding",
         tagWithSize(quint32(frames.size() + 11), frames + QByteArray(11, '\0') + audio)},
        {"padding", tag(frames, 3, 300) + audio},
        {"a second tag", tag(frames, 3, 20) + tag(frame("TIT2", text(0, "Other")), 4) + audio},
        {"2.4 footer",
         tag(frames, 4).replace(5, 1, "\x10") + QByteArrayLiteral("3DI\x04\0\x10\0\0\0\0") + audio},
    };
    for (const auto &c : cases) {
        int position = 0;
        const Id3v2Fields fields = parsed(c.bytes, &position);
        EXPECT_EQ(fields[Id3v2Title], QStringLiteral("Song")) << c.name;
        // position - 1 turns the 1-based position into an index; the rest of the bytes must be
        // exactly the audio.
        EXPECT_EQ(c.bytes.mid(position - 1), audio) << c.name;
    }
}

TEST(ParseId3v2, Version4ReadsSyncsafeFrameSizesAndUtf8)
{
    // 200 bytes: as a plain size its bytes 00 00 01 48 would claim 328 and end the walk.
    const QString longTitle = QString(199, QLatin1Char('x'));
    const QByteArray frames = frame("TIT2", text(3, longTitle.toUtf8()), 4) +
                              frame("TPE1", text(3, QStringLiteral("Ünïcødé 歌手").toUtf8()), 4) +
                              frame("TCON", text(3, "(17)"), 4);
    const Id3v2Fields fields = parsed(tag(frames, 4, 50));
    EXPECT_EQ(fields[Id3v2Title], longTitle);
    EXPECT_EQ(fields[Id3v2Artist], QStringLiteral("Ünïcødé 歌手"));
    EXPECT_EQ(fields[Id3v2Genre], QStringLiteral("17"));
}

TEST(ParseId3v2, Utf16FramesAreDecodedByTheirByteOrder)
{
    const QString value = QStringLiteral("中文 Title");
    // The title's closing 00 00 adds no empty value, and the album's two big-endian values, split
    // at 00 00, come back joined by '/'. In WXXX an empty UTF-16 description is two zero bytes,
    // and the URL after it is single-byte text.
    const QByteArray frames =
        frame("TIT2", text(1, utf16(value, false, true) + QByteArray(2, '\0'))) +
        frame("TPE1", text(1, utf16(value, true, true))) +
        frame("TALB", text(2, utf16(value, true, false) + QByteArray(2, '\0') +
                                  utf16(QStringLiteral("second"), true, false))) +
        // An empty description written with its own byte-order mark.
        frame("COMM", comment(1, QByteArrayLiteral("\xFF\xFE") + QByteArray(2, '\0') +
                                     utf16(QStringLiteral("评论"), false, true))) +
        frame("WXXX", text(1, QByteArray(2, '\0') + "http://a.b")) +
        frame("TCON", text(1, utf16(QStringLiteral("(17)Rock"), false, true)));
    const Id3v2Fields fields = parsed(tag(frames));
    EXPECT_EQ(fields[Id3v2Title], value);
    EXPECT_EQ(fields[Id3v2Artist], value);
    EXPECT_EQ(fields[Id3v2Album], value + QStringLiteral("/second")) << "values joined as in 2.3";
    EXPECT_EQ(fields[Id3v2Comment], QStringLiteral("评论"));
    EXPECT_EQ(fields[Id3v2Url], QStringLiteral("http://a.b"));
    EXPECT_EQ(fields[Id3v2Genre], QStringLiteral("17"));
}

TEST(ParseId3v2, FramesTheReaderDoesNotExpect)
{
    // A frame of a later version is stepped over; bytes that are no frame ID end the walk.
    // Of two frames of one ID the first gives the value.
    const QByteArray laterFrame = frame("TIT2", text(0, "First")) + frame("TDRC", text(0, "2004")) +
                                  frame("TPE1", text(0, "Artist"));
    const QByteArray walkStopsAtNoId = frame("TIT2", text(0, "First")) +
                                       frame("X?Y!", text(0, "?")) +
                                       frame("TPE1", text(0, "Never"));
    const QByteArray repeated = frame("TIT2", text(0, "Old")) + frame("TIT2", text(0, "New"));
    const QByteArray describedComment = frame("COMM", comment(0, QByteArray("desc\0text", 9)));
    const QByteArray cutAtNul = frame("TIT2", text(0, QByteArray("Name\0junk", 9)));

    EXPECT_EQ(parsed(tag(laterFrame))[Id3v2Artist], QStringLiteral("Artist"));
    EXPECT_EQ(parsed(tag(walkStopsAtNoId))[Id3v2Title], QStringLiteral("First"));
    EXPECT_EQ(parsed(tag(walkStopsAtNoId))[Id3v2Artist], QString());
    EXPECT_EQ(parsed(tag(repeated))[Id3v2Title], QStringLiteral("Old"));
    // The comment is the one without a description: a described one is some program's data.
    EXPECT_EQ(parsed(tag(describedComment))[Id3v2Comment], QString());
    EXPECT_EQ(parsed(tag(describedComment +
                         frame("COMM", comment(0, QByteArray("\0text", 5)))))[Id3v2Comment],
              QStringLiteral("text"));
    // A NUL separates values.
    EXPECT_EQ(parsed(tag(cutAtNul))[Id3v2Title], QStringLiteral("Name/junk"));
}

// A number in parentheses from 0 to 147 is taken whatever text follows it. Empty, unclosed,
// non-numeric, overflowing or out-of-range numbers give 12, as do unknown names and empty text.
// Names match regardless of case.
TEST(ParseId3v2, GenreFromTheContentText)
{
    const struct
    {
        const char *tcon;
        const char *genre;
    } cases[] = {
        {"(17)", "17"},
        {"(17)Rock", "17"},
        {"(13)Pop", "13"},
        {"Pop", "13"},
        {"pOP", "13"},
        {"()", "12"},
        {"(17", "12"},
        {"(147)", "147"},
        {"(148)", "12"},
        {"(0)", "0"},
        {"(9999999999999)", "12"},
        {"(12abc)", "12"},
        {"(abc)", "12"},
        {"", "12"},
        // The bare numbers and names of later writers.
        {"17", "17"},
        {"0", "0"},
        {"147", "147"},
        {"148", "12"},
        {"-1", "12"},
        {"Rock", "17"},
        {"hip-hop", "7"},
        {"Nonesuch", "12"},
    };
    for (const auto &c : cases) {
        const Id3v2Fields fields = parsed(tag(frame("TCON", text(0, c.tcon))));
        EXPECT_EQ(fields[Id3v2Genre], QLatin1String(c.genre)) << "TCON " << c.tcon;
    }
    EXPECT_EQ(parsed(tag(frame("TIT2", text(0, "x"))))[Id3v2Genre], QStringLiteral("12"))
        << "no TCON frame";
}

TEST(ParseId3v2, WithoutTagOnlyTheFoundEntryChanges)
{
    // Too short for the 10-byte header, no ID3 marker, or a lowercase one: none of these is a tag.
    for (const QByteArray &bytes :
         {QByteArray(), QByteArrayLiteral("\xFF\xFB\x90\x00 audio audio audio"),
          QByteArrayLiteral("ID3\x03\x00\x00\x00"),
          QByteArrayLiteral("id3\x03\x00\x00\x00\x00\x00\x10")}) {
        Id3v2Fields fields;
        // Every entry holds "kept", so the test can see that only Found is reset.
        fields.fill(QStringLiteral("kept"));
        EXPECT_EQ(parseId3v2(bytes, fields), kNoId3v2Tag) << bytes.toHex().constData();
        EXPECT_EQ(fields[Id3v2Found], QStringLiteral("0"));
        EXPECT_EQ(fields[Id3v2Title], QStringLiteral("kept"));
    }
}

// Sizes from the file are never trusted: every case ends with what could be read.
TEST(ParseId3v2, MalformedTagsEndTheReadCleanly)
{
    const QByteArray title = frame("TIT2", text(0, "Title"));
    const QByteArray artist = frame("TPE1", text(0, "Artist"));
    // In these cases, 17 is a 10-byte frame header plus the 7 bytes of \0Artist. So with a frame
    // size of 0xFFFFFFFF or 50 the position is the end of the declared tag and the value is not
    // read; in 2.4 those FF bytes cannot be a syncsafe size. The COMM case's 12 is its header plus
    // 2 content bytes, too few for encoding and language, so that frame is skipped and TPE1 after
    // it is read.
    const struct
    {
        const char *name;
        QByteArray bytes;
        int position;
        const char *title;
        const char *artist;
    } cases[] = {
        {"declared size past the end of the file", tagWithSize(0x0FFFFFFF, title + artist),
         int(10 + title.size() + artist.size() + 1), "Title", "Artist"},
        {"declared size 0 reads no frame", tagWithSize(0, title + artist), 11, "", ""},
        {"frames past the declared size are not read",
         tagWithSize(quint32(title.size()), title + artist), int(10 + title.size() + 1), "Title",
         ""},
        {"frame size 0xFFFFFFFF", tag(title + frameWithSize("TPE1", 0xFFFFFFFF, raw("\0Artist"))),
         int(10 + title.size() + 17 + 1), "Title", ""},
        {"frame size 0xFFFFFFFF in 2.4",
         tag(title + raw("TPE1\xFF\xFF\xFF\xFF\x00\x00\x00"
                         "Artist"),
             4),
         int(10 + title.size() + 17 + 1), "Title", ""},
        {"frame size past the end of the tag",
         tag(title + frameWithSize("TPE1", 50, raw("\0Artist"))), int(10 + title.size() + 17 + 1),
         "Title", ""},
        {"frame size 0 ends the walk", tag(frameWithSize("TIT2", 0, "") + artist),
         int(10 + 10 + artist.size() + 1), "", ""},
        {"comment shorter than its fixed part", tag(frameWithSize("COMM", 2, raw("\0e")) + artist),
         int(10 + 12 + artist.size() + 1), "", "Artist"},
        {"file cut inside a frame header", tagWithSize(100, title + raw("TPE1\0\0")),
         int(10 + title.size() + 6 + 1), "Title", ""},
        {"file cut inside a value", tagWithSize(100, title + artist.chopped(3)),
         int(10 + title.size() + artist.size() - 3 + 1), "Title", "Art"},
    };
    // Where the declared size runs past the data, as in the first and the last two cases, the
    // position is one past the last byte present, and a value cut short keeps what is there (Art).
    for (const auto &c : cases) {
        int position = -1;
        const Id3v2Fields fields = parsed(c.bytes, &position);
        EXPECT_EQ(position, c.position) << c.name;
        EXPECT_EQ(fields[Id3v2Found], QStringLiteral("1")) << c.name;
        EXPECT_EQ(fields[Id3v2Title], QLatin1String(c.title)) << c.name;
        EXPECT_EQ(fields[Id3v2Artist], QLatin1String(c.artist)) << c.name;
    }
}

using ReadId3v2File = zirbel::test::TagFileTest;

TEST_F(ReadId3v2File, ReadsTheTagAtTheStartOfTheFile)
{
    // Encoding 0 text is read in the code page, so the title written with toAnsi comes back as 标题.
    const QByteArray frames =
        frame("TIT2", text(0, toAnsi(QStringLiteral("标题")))) + frame("TCON", text(0, "(24)"));
    const QString path = write(tag(frames, 3, 20) + QByteArray(5000, '\x55'));
    Id3v2Fields fields;
    EXPECT_EQ(readId3v2(path, fields), 10 + frames.size() + 20 + 1);
    EXPECT_EQ(fields[Id3v2Found], QStringLiteral("1"));
    EXPECT_EQ(fields[Id3v2Title], QStringLiteral("标题"));
    EXPECT_EQ(fields[Id3v2Genre], QStringLiteral("24"));
}

TEST_F(ReadId3v2File, HugeDeclaredSizeIsCappedByTheFile)
{
    // 0x0FFFFFFF is the largest syncsafe size, far past the end of these bytes.
    const QByteArray bytes = tagWithSize(0x0FFFFFFF, frame("TIT2", text(0, "Song")));
    const QString path = write(bytes);
    Id3v2Fields fields;
    EXPECT_EQ(readId3v2(path, fields), bytes.size() + 1) << "a rewrite keeps nothing of it";
    EXPECT_EQ(fields[Id3v2Title], QStringLiteral("Song"));
}

TEST_F(ReadId3v2File, FilesWithoutATag)
{
    // 20 bytes are too short to hold a tag, even one that would parse.
    const QByteArray twenty = tag(frame("TIT2", text(0, "")));
    ASSERT_EQ(twenty.size(), 21);
    // An empty path, a missing file, a directory, a file one byte short of a tag, and 64 FF bytes
    // with no ID3 marker.
    const QString paths[] = {QString(), m_dir.filePath(QStringLiteral("missing.mp3")), m_dir.path(),
                             write(twenty.chopped(1)), write(QByteArray(64, '\xFF'))};
    for (const QString &path : paths) {
        Id3v2Fields fields;
        fields[Id3v2Found] = QStringLiteral("1");
        EXPECT_EQ(readId3v2(path, fields), kNoId3v2Tag) << qPrintable(path);
        EXPECT_EQ(fields[Id3v2Found], QStringLiteral("0")) << qPrintable(path);
    }
    Id3v2Fields fields;
    // The 21 bytes are a header, one frame header and one encoding byte, so the position is 22.
    EXPECT_EQ(readId3v2(write(twenty), fields), 22);
    EXPECT_EQ(fields[Id3v2Found], QStringLiteral("1"));
}

} // namespace
