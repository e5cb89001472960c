// The ID3v2 reader over tags in every form the standard allows, and the rewrite keeping the
// frames it does not edit. Each file is checked against mutagen, which reads all of them, so
// a mistake in a fixture shows as a disagreement with it.

#include "tags/id3v2.h"
#include "tags/id3write.h"

#include "support/mediamaker.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace zirbel::tags;
using zirbel::test::readFile;
using zirbel::test::runTool;
using zirbel::test::writeFile;

namespace {

// The interpreter that runs the mutagen scripts below; the tests need python3 with mutagen at this
// path.
const QString kDebianPython = QStringLiteral("/usr/bin/python3");

// Emits the low `bytes` bytes of n, most significant first: bigEndian(0x012345, 3) gives 01 23 45.
QByteArray bigEndian(quint32 n, int bytes)
{
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out += char(n >> (8 * i) & 0xFF);
    return out;
}

// Spreads the low 28 bits of n over four bytes of seven bits each, with every top bit clear. ID3v2
// stores tag sizes and 2.4 frame sizes this way: 200 gives 00 00 01 48.
QByteArray syncsafe(quint32 n)
{
    return QByteArray() + char(n >> 21 & 0x7F) + char(n >> 14 & 0x7F) + char(n >> 7 & 0x7F) +
           char(n & 0x7F);
}

// Every FF followed by a 00 or by a byte of E0 or more gets a 00 after it (and one at the end).
QByteArray unsynchronised(const QByteArray &bytes)
{
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        out += bytes[i];
        const bool ff = quint8(bytes[i]) == 0xFF;
        // A 00 is also added after FF 00, so dropping the 00 after every FF gives back the input
        // exactly. For example, the UTF-16 mark FF FE becomes FF 00 FE.
        if (ff && (i + 1 == bytes.size() || quint8(bytes[i + 1]) >= 0xE0 || bytes[i + 1] == 0))
            out += '\0';
    }
    return out;
}

QByteArray utf16(const QString &text)
{
    // Little-endian UTF-16 after the FF FE mark: each QChar is written as its low byte, then its
    // high byte ('H' gives 48 00), and no terminator is added.
    QByteArray out("\xFF\xFE", 2);
    for (const QChar c : text)
        out += char(c.unicode() & 0xFF) + QByteArray(1, char(c.unicode() >> 8));
    return out;
}

// Frames: 2.2 has a three-letter ID and a 3-byte size; 2.3 a plain and 2.4 a syncsafe size.
QByteArray frame22(const char *id, const QByteArray &content)
{
    return QByteArray(id) + bigEndian(quint32(content.size()), 3) + content;
}
QByteArray frame23(const char *id, const QByteArray &content, const QByteArray &flags = {2, '\0'})
{
    return QByteArray(id) + bigEndian(quint32(content.size()), 4) + flags + content;
}
QByteArray frame24(const char *id, const QByteArray &content, const QByteArray &flags = {2, '\0'})
{
    return QByteArray(id) + syncsafe(quint32(content.size())) + flags + content;
}

// A text-frame body in encoding 0: the encoding byte, then the text with no NUL after it, since
// appending a const char * stops before its NUL.
QByteArray latin1(const char *text)
{
    return QByteArray(1, '\0') + text;
}

// Ten-byte header: ID3, the major version, revision 0, the flags byte (0x80 for unsynchronisation,
// 0x40 for an extended header), then the syncsafe size of the body, which leaves out the header.
QByteArray tag(int version, char flags, const QByteArray &body)
{
    return QByteArray("ID3") + char(version) + '\0' + flags + syncsafe(quint32(body.size())) + body;
}

// mutagen's reading of a file's frames, as "ID" → text, for the frames the editor reads.
constexpr char kMutagenRead[] = R"(import sys, json
from mutagen.id3 import ID3
tag = ID3(sys.argv[1])
out = {}
for key in ('TIT2', 'TPE1', 'TALB', 'TDRC', 'TCON'):
    frames = tag.getall(key)
    if frames:
        out[key] = str(frames[0].text[0])
comments = [c for c in tag.getall('COMM') if c.desc == '']
if comments:
    out['COMM'] = comments[0].text[0]
print(json.dumps(out))
)";

struct ReadCase
{
    const char *name;
    QByteArray tag;
    const char *title;
    const char *artist;
    const char *year;
    const char *comment;
    const char *genre; // the genre index
};

// gtest prints a parameter through this overload in its output, so only the case name is shown and
// not the tag bytes.
void PrintTo(const ReadCase &c, std::ostream *out)
{
    *out << c.name;
}

// The flag bytes passed to frame23 and frame24 are 0x80 in the second byte for 2.3, marking a
// compressed frame, and 0x03 for 2.4, which is unsynchronisation (0x02) plus a data-length
// indicator (0x01).
std::vector<ReadCase> readCases()
{
    // The title is UTF-16 (encoding 1), so its FF FE mark is something unsynchronisation has to
    // escape.
    const QByteArray title23 =
        frame23("TIT2", QByteArray(1, '\1') + utf16(QStringLiteral("Hi 你好")));
    const QByteArray artist23 = frame23("TPE1", latin1("Artist"));
    const QByteArray year23 = frame23("TYER", latin1("1999"));
    // Encoding 0, language eng, an empty description ended by NUL, then the text. The empty
    // description is what makes this the comment that both the reader and the script take.
    const QByteArray comment = QByteArray("\0eng\0Nice", 9);
    // The data-length indicator is the syncsafe size of the content before unsynchronisation, so
    // it is taken from dli before escaping.
    const QByteArray dli = QByteArray(1, '\1') + utf16(QStringLiteral("Hi 你好"));
    // qCompress puts a four-byte big-endian uncompressed length before the zlib data, which is the
    // layout a compressed 2.3 frame has after its header.
    const QByteArray compressed = qCompress(QByteArray(1, '\1') + utf16(QStringLiteral("Hi 你好")));
    // Where a case has no TCON, its genre is 12, the value the reader gives then. The 2.3 extended
    // header declares 6 bytes after its size field (flags and padding size). The 2.4 one declares
    // 6 counting its own four size bytes, then one flag-byte count and one flag byte. The PIC,
    // WCOM and described COMM frames must be stepped over without disturbing the rest.
    return {
        {"v2.2 three-letter frames",
         tag(2, 0,
             frame22("TT2", QByteArray(1, '\1') + utf16(QStringLiteral("Hi 你好"))) +
                 frame22("TP1", latin1("Artist")) + frame22("TYE", latin1("1999")) +
                 frame22("COM", comment) + frame22("TCO", latin1("(17)")) +
                 frame22("PIC", QByteArray("\0PNG\3\0\x89PNG", 10)) + QByteArray(30, '\0')),
         "Hi 你好", "Artist", "1999", "Nice", "17"},
        {"v2.3 unsynchronised",
         tag(3, '\x80', unsynchronised(title23 + artist23 + year23 + frame23("COMM", comment))),
         "Hi 你好", "Artist", "1999", "Nice", "12"},
        {"v2.3 extended header",
         tag(3, '\x40',
             QByteArray("\0\0\0\x06\0\0\0\0\0\0", 10) + title23 + artist23 + year23 +
                 QByteArray(20, '\0')),
         "Hi 你好", "Artist", "1999", "", "12"},
        {"v2.3 compressed frame",
         tag(3, 0,
             frame23("TIT2", compressed, QByteArray("\0\x80", 2)) + artist23 +
                 frame23("TCON", latin1("(13)Pop"))),
         "Hi 你好", "Artist", "", "", "13"},
        {"v2.4 frame unsynchronisation and data-length indicators",
         tag(4, 0,
             frame24("TIT2", syncsafe(quint32(dli.size())) + unsynchronised(dli),
                     QByteArray("\0\x03", 2)) +
                 frame24("TPE1", latin1("Artist")) + frame24("TDRC", latin1("1999-05-06")) +
                 frame24("TCON", latin1("Rock"))),
         "Hi 你好", "Artist", "1999-05-06", "", "17"},
        {"v2.4 extended header",
         tag(4, '\x40',
             syncsafe(6) + QByteArray("\x01\0", 2) + frame24("TIT2", latin1("Hi")) +
                 frame24("TPE1", latin1("Artist"))),
         "Hi", "Artist", "", "", "12"},
        {"v2.4 leading URL frame",
         tag(4, 0,
             frame24("WCOM", QByteArray("http://shop.example")) + frame24("TIT2", latin1("Hi")) +
                 frame24("TPE1", latin1("Artist")) + frame24("COMM", comment)),
         "Hi", "Artist", "", "Nice", "12"},
        {"duplicate frames: the first wins",
         tag(3, 0,
             frame23("TIT2", latin1("Hi")) + frame23("TPE1", latin1("First")) +
                 frame23("TPE1", latin1("Second")) +
                 frame23("COMM", QByteArray("\0engiTunNORM\0 0000", 18)) +
                 frame23("COMM", comment) + frame23("COMM", QByteArray("\0eng\0Later", 10))),
         "Hi", "First", "", "Nice", "12"},
    };
}

class Id3Corpus : public ::testing::TestWithParam<ReadCase>
{};

TEST_P(Id3Corpus, ReadsAsMutagenDoes)
{
    const ReadCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case.mp3"));
    ASSERT_TRUE(zirbel::test::makeTone(path, 0.2));
    QByteArray audio = readFile(path);
    // The tone file may begin with an ID3v2 tag of its own; removing it leaves the case's tag as
    // the only one, at the start of the file.
    if (const int ffmpegTag = id3v2DeclaredSize(audio); ffmpegTag >= 0)
        audio.remove(0, kId3v2HeaderSize + ffmpegTag);
    ASSERT_TRUE(writeFile(path, c.tag + audio));

    Id3v2Fields fields;
    // The result is the 1-based position of the first byte after the tag, hence the tag size plus
    // 1.
    EXPECT_EQ(readId3v2(path, fields), c.tag.size() + 1);
    EXPECT_EQ(fields[Id3v2Found], QStringLiteral("1"));
    EXPECT_EQ(fields[Id3v2Title], QString::fromUtf8(c.title));
    EXPECT_EQ(fields[Id3v2Artist], QString::fromUtf8(c.artist));
    EXPECT_EQ(fields[Id3v2Year], QString::fromUtf8(c.year));
    EXPECT_EQ(fields[Id3v2Comment], QString::fromUtf8(c.comment));
    // The genre is checked only against the table, since the reader gives an index while the
    // script prints TCON's text.
    EXPECT_EQ(fields[Id3v2Genre], QString::fromUtf8(c.genre));

    QByteArray json;
    // mutagen reports 2.2 and 2.3 frames under their 2.4 IDs, so TIT2 and TDRC also cover TT2,
    // TYER and TYE. A frame it does not find is left out of the JSON and reads here as an empty
    // string, matching the reader's empty entries.
    ASSERT_TRUE(runTool(kDebianPython,
                        {QStringLiteral("-c"), QString::fromUtf8(kMutagenRead), path}, &json));
    const QJsonObject mutagen = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(mutagen.value(QStringLiteral("TIT2")).toString(), fields[Id3v2Title]) << json.data();
    EXPECT_EQ(mutagen.value(QStringLiteral("TPE1")).toString(), fields[Id3v2Artist]);
    EXPECT_EQ(mutagen.value(QStringLiteral("TDRC")).toString(), fields[Id3v2Year]);
    EXPECT_EQ(mutagen.value(QStringLiteral("COMM")).toString(), fields[Id3v2Comment]);
}

// gtest accepts only letters, digits and underscores in parameter names, so each other character
// becomes '_': "v2.2 three-letter frames" gives v2_2_three_letter_frames.
INSTANTIATE_TEST_SUITE_P(Forms, Id3Corpus, ::testing::ValuesIn(readCases()),
                         [](const ::testing::TestParamInfo<ReadCase> &row) {
                             QString name = QString::fromUtf8(row.param.name);
                             for (QChar &c : name) {
                                 if (!c.isLetterOrNumber())
                                     c = QLatin1Char('_');
                             }
                             return name.toStdString();
                         });

// A tag with the frames people's files carry besides the editor's twelve, made by mutagen
// in version argv[2]. Arguments: path version.
constexpr char kMutagenTag[] = R"(import sys
from mutagen.id3 import ID3, APIC, COMM, POPM, PRIV, RVA2, TALB, TIT2, TPE1, TXXX, USLT
path, version = sys.argv[1], int(sys.argv[2])
tag = ID3()
tag.add(TIT2(encoding=3, text='晴天'))
tag.add(TPE1(encoding=3, text='周杰伦'))
tag.add(TALB(encoding=3, text='叶惠美'))
tag.add(APIC(encoding=3, mime='image/png', type=3, desc='封面', data=bytes(range(256)) * 24))
tag.add(USLT(encoding=3, lang='chi', desc='', text='故事的小黄花\n从出生那年就飘着'))
tag.add(TXXX(encoding=3, desc='REPLAYGAIN_TRACK_GAIN', text='-6.50 dB'))
tag.add(COMM(encoding=3, lang='eng', desc='', text='注释'))
tag.add(COMM(encoding=0, lang='eng', desc='iTunNORM', text=' 00000A2F 0000099B'))
tag.add(POPM(email='someone@example.org', rating=196, count=3))
tag.add(PRIV(owner='WM/MediaClassPrimaryID', data=b'\x01\x02\xff\x00'))
if version == 4:
    tag.add(RVA2(desc='track', channel=1, gain=-6.5, peak=0.9))
tag.save(path, v2_version=version)
)";

// Every frame as mutagen reads it, one line each in the order of their keys, with a hash of
// binary data.
constexpr char kMutagenFrames[] = R"(import sys, hashlib
from mutagen.id3 import ID3
tag = ID3(sys.argv[1])
for frame in sorted(tag.values(), key=lambda f: f.HashKey):
    data = getattr(frame, 'data', None)
    digest = hashlib.sha1(data).hexdigest() if isinstance(data, bytes) else ''
    print(frame.HashKey, frame.pprint().replace('\n', '|'), digest)
)";

// Uses EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
// void. The script sorts frames by HashKey, so the list does not depend on the order of frames in
// the file. SkipEmptyParts drops the empty piece after the last newline.
QStringList mutagenFrames(const QString &path)
{
    QByteArray listing;
    EXPECT_TRUE(runTool(kDebianPython,
                        {QStringLiteral("-c"), QString::fromUtf8(kMutagenFrames), path}, &listing));
    return QString::fromUtf8(listing).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class KeptFrames : public ::testing::TestWithParam<int>
{};

// An update changes the title and keeps every other frame; Undo with the tag of the opening
// gives back every frame as it was; the audio never changes.
TEST_P(KeptFrames, UpdateKeepsEveryOtherFrameAndUndoGivesBackTheOpening)
{
    const int version = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.mp3"));
    ASSERT_TRUE(zirbel::test::makeTone(path, 0.5));
    QByteArray audio = readFile(path);
    audio.remove(0, kId3v2HeaderSize + qMax(0, id3v2DeclaredSize(audio)));
    ASSERT_TRUE(writeFile(path, audio));
    // Besides the frames the editor reads (title, artist, album and the undescribed comment),
    // mutagen adds others that must be kept untouched: a picture, lyrics, user text, a described
    // comment, popularity, private data and, in 2.4 only, a volume frame.
    ASSERT_TRUE(runTool(kDebianPython, {QStringLiteral("-c"), QString::fromUtf8(kMutagenTag), path,
                                        QString::number(version)}));
    const QStringList opening = mutagenFrames(path);
    ASSERT_EQ(opening.size(), version == 4 ? 11 : 10) << opening.join(QLatin1Char('\n'));

    Id3v1Fields v1;
    readId3v1(path, v1);
    Id3v2Fields read;
    readId3v2(path, read);
    const QByteArray openingTag = readId3v2Tag(path);
    EXPECT_EQ(read[Id3v2Title], QStringLiteral("晴天"));
    EXPECT_EQ(read[Id3v2Comment], QStringLiteral("注释"));
    Id3v2Fields v2 = read;
    v2[Id3v2Genre] = QStringLiteral("(12)Other"); // the genre the editor shows without TCON
    v2[Id3v2Write] = QStringLiteral("1");
    v2[Id3v2Title] = QStringLiteral("新标题");
    // Only the title differs from what was read, so the listing may differ in TIT2 alone. Since
    // the expected list gains no TCON, writing the genre entry (12)Other must add none.
    ASSERT_TRUE(writeId3(path, v2, v1));

    QByteArray file = readFile(path);
    EXPECT_EQ(file[3], char(version)) << "the tag keeps its version";
    EXPECT_TRUE(file == readId3v2Tag(path) + audio) << "nothing but the tag and the audio";
    QStringList expected = opening;
    expected.replaceInStrings(QStringLiteral("TIT2=晴天"), QStringLiteral("TIT2=新标题"));
    EXPECT_EQ(mutagenFrames(path), expected);

    // The undo gets the values first read, the same genre entry as the update, and the raw opening
    // tag as its fifth argument. Every frame, the title included, must then list as it did at the
    // opening.
    Id3v2Fields undo = read;
    undo[Id3v2Genre] = v2[Id3v2Genre];
    undo[Id3v2Write] = QStringLiteral("1");
    ASSERT_TRUE(writeId3(path, undo, v1, nullptr, &openingTag));
    EXPECT_EQ(mutagenFrames(path), opening);
    file = readFile(path);
    EXPECT_TRUE(file == readId3v2Tag(path) + audio) << "nothing but the tag and the audio";
}

INSTANTIATE_TEST_SUITE_P(Versions, KeptFrames, ::testing::Values(3, 4),
                         [](const ::testing::TestParamInfo<int> &row) {
                             return "v2_" + std::to_string(row.param);
                         });

} // namespace
