// The tag readers and the rewrite on MP3 files tagged by other programs: id3v2 (id3lib),
// eyeD3, mutagen and ffmpeg, each as the Debian package ships it (tools/install-deps).
// A missing tool fails the test: it is part of what the tests need.

#include "tags/id3v1.h"
#include "tags/id3v2.h"
#include "tags/id3write.h"

#include "support/mediamaker.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QTemporaryDir>

#include <optional>
#include <vector>

using namespace zirbel::tags;
using zirbel::test::makeTone;
using zirbel::test::readFile;
using zirbel::test::runTool;

namespace {

// The Debian interpreter, which has mutagen; another python3 earlier in PATH may not.
const QString kDebianPython = QStringLiteral("/usr/bin/python3");

// Tags a file with mutagen as ID3v2.3 in UTF-16, with a front cover, the way a program
// using mutagen writes v2.3: the v2.4 frames converted first (TDRC becomes TYER, a
// genre number becomes its name). Arguments: path title artist album date track genre
// picture.
constexpr char kMutagenV23[] = R"(import sys
from mutagen.id3 import ID3, APIC, TALB, TCON, TDRC, TIT2, TPE1, TRCK, Encoding
path, title, artist, album, date, track, genre, picture = sys.argv[1:]
tag = ID3(path)
for frame, text in ((TIT2, title), (TPE1, artist), (TALB, album), (TDRC, date),
                    (TRCK, track), (TCON, genre)):
    tag.add(frame(encoding=Encoding.UTF16, text=text))
with open(picture, 'rb') as f:
    tag.add(APIC(encoding=Encoding.UTF16, mime='image/png', type=3, desc='cover', data=f.read()))
tag.update_to_v23()
tag.save(v2_version=3)
)";

struct ExpectedV2
{
    const char *track;
    const char *title;
    const char *artist;
    const char *album;
    const char *year;
    const char *genre; // the genre index the reader makes of the TCON text
};

// A field given as nullptr is not checked.
struct ExpectedV1
{
    const char *title;
    const char *artist;
    const char *album;
    const char *year;
    const char *genre;
};

struct TaggerCase
{
    const char *name;
    const char *program;
    // "{in}" stands for the untagged tone, "{out}" for the file to tag (a copy of the
    // tone, which in-place taggers change), "{picture}" for a PNG of about 70 KB.
    std::vector<const char *> arguments;
    ExpectedV2 v2;
    std::optional<ExpectedV1> v1; // when the tool also ends the file with an ID3v1 block
};

void PrintTo(const TaggerCase &c, std::ostream *out)
{
    *out << c.name;
}

// What each writer puts into TCON decides the genre: "(17)", a genre's name ("Rock") and
// a bare number ("13", which v2.4 writers use) are all read.
//
// The year comes from TYER in 2.3 and from TDRC in 2.4; the frames after the date are read
// too. eyeD3 orders frames by ID, mutagen puts TIT2 TPE1 TRCK TALB first.
const TaggerCase kTaggerCases[] = {
    {"id3v2_v23_latin1_and_id3v1",
     "id3v2",
     {"-t", "Morning Song", "-a", "The Band", "-A", "First Album", "-y", "1999", "-T", "3/12", "-g",
      "17", "{out}"},
     {"3/12", "Morning Song", "The Band", "First Album", "1999", "17"}, // TCON "(17)"
     ExpectedV1{"Morning Song", "The Band", "First Album", "1999", "17"}},
    {"eyed3_v23_utf16",
     "eyeD3",
     {"-Q", "--to-v2.3", "--encoding", "utf16", "-t", "歌曲标题", "-a", "歌手 Zoë", "-A",
      "专辑 Été", "--recording-date", "2003", "-n", "5", "-N", "9", "-G", "Pop", "{out}"},
     {"05/09", "歌曲标题", "歌手 Zoë", "专辑 Été", "2003", "13"}, // TCON "Pop"
     std::nullopt},
    {"eyed3_v24_utf8_large_picture_first",
     "eyeD3",
     {"-Q", "--to-v2.4", "--encoding", "utf8", "-t", "歌曲标题 Ärger", "-a", "歌手", "-A", "专辑",
      "-n", "5", "-G", "Pop", "--add-image", "{picture}:FRONT_COVER", "{out}"},
     {"05", "歌曲标题 Ärger", "歌手", "专辑", "", "13"},
     std::nullopt},
    {"eyed3_v24_utf16be",
     "eyeD3",
     {"-Q", "--to-v2.4", "--encoding", "utf16-be", "-t", "标题", "-a", "歌手", "-A", "专辑", "-n",
      "6", "-G", "17", "{out}"},
     {"06", "标题", "歌手", "专辑", "", "17"}, // TCON "Rock"
     std::nullopt},
    {"eyed3_v24_date",
     "eyeD3",
     {"-Q", "--to-v2.4", "--encoding", "utf16", "-t", "标题", "-a", "歌手", "-A", "专辑",
      "--recording-date", "2004", "-n", "7", "-G", "Pop", "{out}"},
     // TALB TCON TDRC TIT2 TPE1 TRCK.
     {"07", "标题", "歌手", "专辑", "2004", "13"},
     std::nullopt},
    {"mid3v2_v24_utf8_picture_date",
     "mid3v2",
     {"-t", "歌曲 Ärger", "-a", "歌手", "-A", "专辑", "-y", "2010", "-T", "7/10", "-g", "13", "-p",
      "{picture}:cover:3:image/png", "{out}"},
     // TIT2 TPE1 TRCK TALB TDRC TCON TSSE APIC: TCON "13" after the date is read.
     {"7/10", "歌曲 Ärger", "歌手", "专辑", "2010", "13"},
     std::nullopt},
    {"mutagen_v23_utf16_picture_last",
     "python3",
     {"-c", kMutagenV23, "{out}", "标题 Ça", "歌手", "专辑", "2011", "2/9", "13", "{picture}"},
     {"2/9", "标题 Ça", "歌手", "专辑", "2011", "13"}, // TYER "2011", TCON "Pop"
     std::nullopt},
    {"ffmpeg_v23_and_id3v1",
     "ffmpeg",
     {"-y",
      "-loglevel",
      "error",
      "-i",
      "{in}",
      "-c",
      "copy",
      "-id3v2_version",
      "3",
      "-write_id3v1",
      "1",
      "-metadata",
      "title=标题 Œuvre",
      "-metadata",
      "artist=The Band",
      "-metadata",
      "album=Album Two",
      "-metadata",
      "date=2012",
      "-metadata",
      "track=4/8",
      "-metadata",
      "genre=Rock",
      "{out}"},
     // Text frames in UTF-16 where the text needs it, else in encoding 00.
     {"4/8", "标题 Œuvre", "The Band", "Album Two", "2012", "17"},
     // ffmpeg writes UTF-8 into the ID3v1 block, which the code page does not read.
     ExpectedV1{nullptr, "The Band", "Album Two", "2012", "17"}},
    {"ffmpeg_v24_utf8",
     "ffmpeg",
     {"-y",         "-loglevel", "error",          "-i",        "{in}",
      "-c",         "copy",      "-id3v2_version", "4",         "-metadata",
      "title=标题", "-metadata", "artist=歌手",    "-metadata", "album=专辑",
      "-metadata",  "track=4",   "-metadata",      "genre=Pop", "{out}"},
     {"4", "标题", "歌手", "专辑", "", "13"},
     std::nullopt},
};

quint32 syncsafe(const QByteArray &bytes, qsizetype at)
{
    quint32 value = 0;
    for (qsizetype i = at; i < at + 4; ++i)
        value = value << 7 | (static_cast<unsigned char>(bytes[i]) & 0x7F);
    return value;
}

// The audio frames of an MP3 file, found without the code under test: what follows the
// ID3v2 tag area (as its header declares it, plus a v2.4 footer) and the zero bytes of
// padding some writers leave after it, up to a trailing ID3v1 block. Empty when no MPEG
// frame sync starts there.
QByteArray audioPayload(const QByteArray &file)
{
    qsizetype begin = 0;
    if (file.startsWith("ID3") && file.size() >= 10) {
        constexpr char kFooterFlag = 0x10;
        begin = 10 + syncsafe(file, 6) + ((file[5] & kFooterFlag) ? 10 : 0);
    }
    while (begin < file.size() && file[begin] == '\0')
        ++begin;
    qsizetype end = file.size();
    if (end - begin >= 128 && file.sliced(end - 128).startsWith("TAG"))
        end -= 128;
    const bool frameSync = end - begin >= 2 && static_cast<unsigned char>(file[begin]) == 0xFF &&
                           (static_cast<unsigned char>(file[begin + 1]) & 0xE0) == 0xE0;
    return frameSync ? file.sliced(begin, end - begin) : QByteArray();
}

// "ID=value" lines (mutagen's mid3v2 -l) or "ID (description): value" lines (id3lib's
// id3v2 -l) by frame ID.
QHash<QString, QString> framesListed(const QByteArray &listing)
{
    QHash<QString, QString> frames;
    for (const QString &line : QString::fromUtf8(listing).split(QLatin1Char('\n'))) {
        const QString id = line.left(4);
        if (line.size() < 5 || id != id.toUpper())
            continue;
        if (line.at(4) == QLatin1Char('=')) {
            frames.insert(id, line.mid(5));
        } else if (line.at(4) == QLatin1Char(' ')) {
            const qsizetype colon = line.indexOf(QLatin1String("): "));
            if (colon > 0)
                frames.insert(id, line.mid(colon + 3));
        }
    }
    return frames;
}

class RealTaggers : public ::testing::TestWithParam<TaggerCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(makeTone(m_tone, 1.0)) << "ffmpeg could not make the tone";
        ASSERT_TRUE(
            runTool(QStringLiteral("ffmpeg"),
                    {QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                     QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("color=c=gray:s=160x160,noise=alls=100:allf=t"),
                     QStringLiteral("-frames:v"), QStringLiteral("1"), m_picture}));
        ASSERT_TRUE(QFile::copy(m_tone, m_path));
    }

    // Runs the case's tool on m_path; a tool that is missing or fails fails the test.
    void tag(const TaggerCase &c)
    {
        QStringList arguments;
        for (const char *argument : c.arguments) {
            QString text = QString::fromUtf8(argument);
            text.replace(QLatin1String("{in}"), m_tone)
                .replace(QLatin1String("{out}"), m_path)
                .replace(QLatin1String("{picture}"), m_picture);
            arguments << text;
        }
        QString program = QString::fromUtf8(c.program);
        if (program == QLatin1String("python3"))
            program = kDebianPython;
        ASSERT_TRUE(runTool(program, arguments))
            << c.program << " failed or is missing (tools/install-deps installs it)";
    }

    QTemporaryDir m_dir;
    const QString m_tone = m_dir.filePath(QStringLiteral("tone.mp3"));
    const QString m_picture = m_dir.filePath(QStringLiteral("cover.png"));
    const QString m_path = m_dir.filePath(QStringLiteral("歌曲.mp3"));
};

TEST_P(RealTaggers, ReadsTheirTagsAndRewritesKeepingTheAudio)
{
    const TaggerCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(tag(c));
    const QByteArray tagged = readFile(m_path);
    const QByteArray audio = audioPayload(tagged);
    ASSERT_FALSE(audio.isEmpty()) << "no MPEG frame after the tagger's ID3v2 tag";
    ASSERT_TRUE(tagged.startsWith("ID3"));

    Id3v2Fields v2;
    const int position = readId3v2(m_path, v2);
    EXPECT_EQ(v2[Id3v2Found], QStringLiteral("1"));
    EXPECT_EQ(v2[Id3v2Track], QString::fromUtf8(c.v2.track));
    EXPECT_EQ(v2[Id3v2Title], QString::fromUtf8(c.v2.title));
    EXPECT_EQ(v2[Id3v2Artist], QString::fromUtf8(c.v2.artist));
    EXPECT_EQ(v2[Id3v2Album], QString::fromUtf8(c.v2.album));
    EXPECT_EQ(v2[Id3v2Year], QString::fromUtf8(c.v2.year));
    EXPECT_EQ(v2[Id3v2Genre], QString::fromUtf8(c.v2.genre));
    // The old-tag position is the first byte after the tag.
    EXPECT_EQ(position, int(10 + syncsafe(tagged, 6)) + 1);

    Id3v1Fields v1;
    readId3v1(m_path, v1);
    EXPECT_EQ(v1[Id3v1Found], QLatin1String(c.v1 ? "1" : "0"));
    if (c.v1) {
        const auto expectV1 = [&v1](Id3v1Field field, const char *expected) {
            if (expected) {
                EXPECT_EQ(v1[field], QString::fromUtf8(expected)) << "ID3v1 entry " << field;
            }
        };
        expectV1(Id3v1Title, c.v1->title);
        expectV1(Id3v1Artist, c.v1->artist);
        expectV1(Id3v1Album, c.v1->album);
        expectV1(Id3v1Year, c.v1->year);
        expectV1(Id3v1Genre, c.v1->genre);
    }

    // The tag editor's rewrite: new values in both tags, the old tags' other frames kept.
    v2[Id3v2Track] = QStringLiteral("11");
    v2[Id3v2Title] = QStringLiteral("新标题 New");
    v2[Id3v2Artist] = QStringLiteral("New Artist");
    v2[Id3v2Album] = QStringLiteral("New Album");
    v2[Id3v2Year] = QStringLiteral("2024");
    v2[Id3v2Comment] = QStringLiteral("Rewritten");
    v2[Id3v2Genre] = QStringLiteral("(13)Pop");
    v2[Id3v2Write] = QStringLiteral("1");
    v2[Id3v2OldTagPosition] = QString::number(position);
    v1[Id3v1Title] = fitBytes(QStringLiteral("新标题 New"), 30, true);
    v1[Id3v1Artist] = fitBytes(QStringLiteral("New Artist"), 30, true);
    v1[Id3v1Album] = fitBytes(QStringLiteral("New Album"), 30, true);
    v1[Id3v1Year] = fitBytes(QStringLiteral("2024"), 4, true);
    v1[Id3v1Comment] = fitBytes(QString(), 30, true);
    v1[Id3v1Genre] = QStringLiteral("13");
    v1[Id3v1Write] = QStringLiteral("1");
    QString error;
    ASSERT_TRUE(writeId3(m_path, v2, v1, &error)) << error;

    const QByteArray rewritten = readFile(m_path);
    EXPECT_TRUE(audioPayload(rewritten) == audio) << "the audio frames changed in the rewrite";
    // A 2.4 tag stays 2.4, every other is written as 2.3.
    const char version = tagged[3] == 4 ? 4 : 3;
    EXPECT_TRUE(rewritten.startsWith(QByteArray("ID3") + version + QByteArray(2, '\0')));
    EXPECT_TRUE(rewritten.sliced(rewritten.size() - 128).startsWith("TAG"));

    Id3v2Fields reread;
    readId3v2(m_path, reread);
    EXPECT_EQ(reread[Id3v2Track], QStringLiteral("11"));
    EXPECT_EQ(reread[Id3v2Title], QStringLiteral("新标题 New"));
    EXPECT_EQ(reread[Id3v2Artist], QStringLiteral("New Artist"));
    EXPECT_EQ(reread[Id3v2Year], QStringLiteral("2024"));
    EXPECT_EQ(reread[Id3v2Genre], QStringLiteral("13"));
    Id3v1Fields rereadV1;
    readId3v1(m_path, rereadV1);
    EXPECT_EQ(rereadV1[Id3v1Title], QStringLiteral("新标题 New"));
    EXPECT_EQ(rereadV1[Id3v1Genre], QStringLiteral("13"));

    // The file still decodes to its end without an error.
    EXPECT_TRUE(runTool(QStringLiteral("ffmpeg"),
                        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-xerror"),
                         QStringLiteral("-i"), m_path, QStringLiteral("-f"), QStringLiteral("null"),
                         QStringLiteral("-")}));

    // Other readers read every value, the Chinese title too.
    QByteArray listing;
    ASSERT_TRUE(runTool(QStringLiteral("mid3v2"), {QStringLiteral("-l"), m_path}, &listing));
    const QHash<QString, QString> mutagen = framesListed(listing);
    EXPECT_EQ(mutagen.value(QStringLiteral("TIT2")), QStringLiteral("新标题 New"))
        << listing.constData();
    EXPECT_EQ(mutagen.value(QStringLiteral("TPE1")), QStringLiteral("New Artist"));
    EXPECT_EQ(mutagen.value(QStringLiteral("TALB")), QStringLiteral("New Album"));
    EXPECT_EQ(mutagen.value(version == 4 ? QStringLiteral("TDRC") : QStringLiteral("TYER")),
              QStringLiteral("2024"));
    EXPECT_EQ(mutagen.value(QStringLiteral("TRCK")), QStringLiteral("11"));
    EXPECT_EQ(mutagen.value(QStringLiteral("TCON")), QStringLiteral("Pop"));
    EXPECT_TRUE(mutagen.value(QStringLiteral("COMM")).endsWith(QLatin1String("=Rewritten")));

    // id3lib reads no 2.4 tag at all, the tagger's own neither.
    if (version == 4)
        return;
    ASSERT_TRUE(runTool(QStringLiteral("id3v2"), {QStringLiteral("-l"), m_path}, &listing));
    const QHash<QString, QString> id3lib = framesListed(listing);
    EXPECT_EQ(id3lib.value(QStringLiteral("TPE1")), QStringLiteral("New Artist"))
        << listing.constData();
    EXPECT_EQ(id3lib.value(QStringLiteral("TALB")), QStringLiteral("New Album"));
    EXPECT_EQ(id3lib.value(QStringLiteral("TYER")), QStringLiteral("2024"));
    EXPECT_EQ(id3lib.value(QStringLiteral("TRCK")), QStringLiteral("11"));
    EXPECT_EQ(id3lib.value(QStringLiteral("TCON")), QStringLiteral("Pop (13)"));
}

INSTANTIATE_TEST_SUITE_P(Tools, RealTaggers, ::testing::ValuesIn(kTaggerCases),
                         [](const ::testing::TestParamInfo<TaggerCase> &row) {
                             return std::string(row.param.name);
                         });

} // namespace
