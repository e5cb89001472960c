// The tags of any media file through TagLib, on files ffmpeg made.

#include "tags/mediatags.h"

#include "platform/textcodec.h"

#include "support/mediamaker.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace zirbel::tags;
using zirbel::test::readFile;
using zirbel::test::runTool;
using zirbel::test::writeFile;

namespace {

// One second of tone in the container of path's extension, tagged by ffmpeg.
bool makeTagged(const QString &path, const QStringList &tagArguments)
{
    // One second of a 440 Hz sine from lavfi, overwriting any earlier file; ffmpeg picks the
    // container from the output's extension.
    QStringList arguments = {QStringLiteral("-y"),
                             QStringLiteral("-loglevel"),
                             QStringLiteral("error"),
                             QStringLiteral("-f"),
                             QStringLiteral("lavfi"),
                             QStringLiteral("-i"),
                             QStringLiteral("sine=frequency=440:duration=1:sample_rate=48000")};
    // The tag arguments go before the output path so that ffmpeg applies them to the output.
    arguments << tagArguments << path;
    return runTool(QStringLiteral("ffmpeg"), arguments);
}

QStringList metadata(const char *title, const char *artist, const char *album)
{
    // Each field becomes a pair of -metadata and key=value, with the value taken as UTF-8.
    return {QStringLiteral("-metadata"), QStringLiteral("title=") + QString::fromUtf8(title),
            QStringLiteral("-metadata"), QStringLiteral("artist=") + QString::fromUtf8(artist),
            QStringLiteral("-metadata"), QStringLiteral("album=") + QString::fromUtf8(album)};
}

QByteArray bigEndian32(quint32 n)
{
    // For example, 300 gives 00 00 01 2C.
    const char bytes[] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    return QByteArray(bytes, 4);
}

// An ID3v2.3 tag of one-byte (encoding 0) text frames, as older Chinese taggers wrote.
QByteArray oneByteTag(const QList<std::pair<const char *, QByteArray>> &frames)
{
    QByteArray body;
    for (const auto &[id, value] : frames)
        body +=
            QByteArray(id) + bigEndian32(quint32(value.size() + 1)) + QByteArray(3, '\0') + value;
    const auto size = quint32(body.size());
    // The tag size is written syncsafe: 200 = 1·128 + 72 gives 00 00 01 48.
    const char header[] = {'I',
                           'D',
                           '3',
                           3,
                           0,
                           0,
                           char(size >> 21 & 0x7F),
                           char(size >> 14 & 0x7F),
                           char(size >> 7 & 0x7F),
                           char(size & 0x7F)};
    return QByteArray(header, 10) + body;
}

struct FormatCase
{
    const char *name;
    const char *file;
    // For example, the AAC codec needed for .m4a, or the ID3v2 version for MP3.
    std::vector<const char *> ffmpegArguments; // besides the metadata
};

class MediaTagsTest : public ::testing::TestWithParam<FormatCase>
{};

TEST_P(MediaTagsTest, ReadsTitleArtistAlbumAndLength)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8(GetParam().file));
    QStringList arguments = metadata("晴天 Sunny", "周杰伦", "叶惠美");
    for (const char *argument : GetParam().ffmpegArguments)
        arguments << QString::fromUtf8(argument);
    ASSERT_TRUE(makeTagged(path, arguments));

    const std::optional<MediaTags> tags = readMediaTags(path);
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->title, QStringLiteral("晴天 Sunny"));
    EXPECT_EQ(tags->artist, QStringLiteral("周杰伦"));
    EXPECT_EQ(tags->album, QStringLiteral("叶惠美"));
    // The one-second tone must come out as a length within 100 ms of 1000.
    EXPECT_NEAR(double(tags->lengthMs), 1000.0, 100.0);
}

// Each case is named by its name field; the two MP3 cases share the file name without conflict,
// since each test makes its own QTemporaryDir.
INSTANTIATE_TEST_SUITE_P(
    Formats, MediaTagsTest,
    ::testing::Values(FormatCase{"FlacVorbisComments", "tone.flac", {}},
                      FormatCase{"Mp4Atoms", "tone.m4a", {"-c:a", "aac"}},
                      FormatCase{"OpusVorbisComments", "tone.opus", {}},
                      FormatCase{"Mp3Id3v24Utf8", "tone.mp3", {}},
                      FormatCase{"Mp3Id3v23Utf16", "tone.mp3", {"-id3v2_version", "3"}}),
    [](const auto &row) { return std::string(row.param.name); });

// Encoding 0 is the code page where its bytes are valid GB18030 and ISO-8859-1 where they
// are not (E9 alone is no GB18030 character, "Café" in Latin-1).
TEST(MediaTags, OneByteId3TextIsTheCodePageWhereValid)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.mp3"));
    // Version 0 makes ffmpeg write no ID3v2 tag and -write_xing 0 drops the Xing header, so the
    // tag prepended below is the file's only tag.
    ASSERT_TRUE(makeTagged(path, {QStringLiteral("-id3v2_version"), QStringLiteral("0"),
                                  QStringLiteral("-write_xing"), QStringLiteral("0")}));
    // toAnsi turns the Chinese title into code-page bytes, while the artist holds the lone byte E9
    // and the album is plain ASCII.
    const QByteArray tag = oneByteTag({{"TIT2", zirbel::platform::toAnsi(QStringLiteral("晴天"))},
                                       {"TPE1", QByteArray("Caf\xE9")},
                                       {"TALB", QByteArray("Plain")}});
    ASSERT_TRUE(writeFile(path, tag + readFile(path)));

    const std::optional<MediaTags> tags = readMediaTags(path);
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->title, QStringLiteral("晴天"));
    EXPECT_EQ(tags->artist, QStringLiteral("Café"));
    EXPECT_EQ(tags->album, QStringLiteral("Plain"));
    EXPECT_NEAR(double(tags->lengthMs), 1000.0, 100.0);
}

TEST(MediaTags, NameThatIsNotUtf8IsFoundByItsBytes)
{
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("made.flac"));
    ASSERT_TRUE(makeTagged(made, metadata("Title", "Artist", "Album")));
    // renameToBytes gives the file a name whose bytes are not UTF-8, and returns an empty path on
    // failure.
    const QString path = zirbel::test::renameToBytes(made, QByteArray("caf\xE9.flac"));
    ASSERT_FALSE(path.isEmpty());

    const std::optional<MediaTags> tags = readMediaTags(path);
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->title, QStringLiteral("Title"));
    zirbel::test::removeContents(dir.path());
}

TEST(MediaTags, NothingWhereTagLibReadsNoMedia)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.flac"));
    ASSERT_TRUE(writeFile(text, QByteArray("not a FLAC stream at all\n")));
    // The cases are a text file with a FLAC extension, a missing file, a folder and an empty path;
    // each must yield no tags.
    for (const QString &path :
         {text, dir.filePath(QStringLiteral("missing.mp3")), dir.path(), QString()}) {
        EXPECT_FALSE(readMediaTags(path)) << path;
    }
}

} // namespace
