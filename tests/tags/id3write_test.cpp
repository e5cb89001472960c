#include "tags/id3write.h"
#include "tags/tagupdate.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

using namespace zirbel::tags;

namespace {

QByteArray bytes(const char *data, qsizetype size)
{
    return QByteArray(data, size);
}

// A fake audio payload: no run of it repeats within a chunk of the copy.
QByteArray audio(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char((i * 31 + i / 4099) & 0xFF);
    return data;
}

Id3v2Fields sampleV2()
{
    Id3v2Fields v2;
    v2[Id3v2Track] = QStringLiteral("3");
    v2[Id3v2Title] = QStringLiteral("歌名");
    v2[Id3v2Artist] = QStringLiteral("Artist");
    v2[Id3v2Album] = QStringLiteral("Album");
    v2[Id3v2Year] = QStringLiteral("2001");
    v2[Id3v2Comment] = QStringLiteral("好");
    v2[Id3v2Composer] = QStringLiteral("Composer");
    v2[Id3v2FirstPerformer] = QStringLiteral("Performer");
    v2[Id3v2Copyright] = QStringLiteral("(c)");
    v2[Id3v2Url] = QStringLiteral("http://a.b");
    v2[Id3v2EncodedBy] = QStringLiteral("Enc");
    v2[Id3v2Genre] = QStringLiteral("(13)Pop");
    v2[Id3v2Write] = QStringLiteral("1");
    v2[Id3v2OldTagPosition] = QStringLiteral("1");
    return v2;
}

Id3v1Fields sampleV1()
{
    Id3v1Fields v1;
    v1[Id3v1Title] = QStringLiteral("Title");
    v1[Id3v1Artist] = QStringLiteral("Artist");
    v1[Id3v1Album] = QStringLiteral("Album");
    v1[Id3v1Year] = QStringLiteral("2001");
    v1[Id3v1Comment] = QStringLiteral("Comment");
    v1[Id3v1Genre] = QStringLiteral("17");
    v1[Id3v1Found] = QStringLiteral("0");
    v1[Id3v1Write] = QStringLiteral("1");
    return v1;
}

TEST(RenderId3v2, WritesTheTwelveFramesByteForByte)
{
    Id3v2Fields v2;
    v2[Id3v2Track] = QStringLiteral("3");
    v2[Id3v2Url] = QStringLiteral("http://a");
    v2[Id3v2Genre] = QStringLiteral("(13)Pop");
    v2[Id3v2Comment] = QStringLiteral("好");
    v2[Id3v2Year] = QStringLiteral("2001");
    v2[Id3v2Title] = QStringLiteral("歌名");
    v2[Id3v2Found] = QStringLiteral("1"); // entries 12 to 15 are not written
    v2[Id3v2Path] = QStringLiteral("/x.mp3");

    const struct
    {
        const char *id;
        QByteArray size;
        QByteArray content; // after flags 00 00 and encoding 00
    } frames[] = {
        {"TRCK", bytes("\0\0\0\x02", 4), "3"},
        {"TENC", bytes("\0\0\0\x01", 4), ""},
        {"WXXX", bytes("\0\0\0\x0A", 4), bytes("\0http://a", 9)},
        {"TCOP", bytes("\0\0\0\x01", 4), ""},
        {"TOPE", bytes("\0\0\0\x01", 4), ""},
        {"TCOM", bytes("\0\0\0\x01", 4), ""},
        {"TCON", bytes("\0\0\0\x08", 4), "(13)Pop"},
        {"COMM", bytes("\0\0\0\x07", 4), bytes("eng\0\xBA\xC3", 6)},
        {"TYER", bytes("\0\0\0\x05", 4), "2001"},
        {"TALB", bytes("\0\0\0\x01", 4), ""},
        {"TPE1", bytes("\0\0\0\x01", 4), ""},
        {"TIT2", bytes("\0\0\0\x05", 4), bytes("\xB8\xE8\xC3\xFB", 4)},
    };
    // 163 bytes of frames; the size field declares 174 = 01 2E in 7-bit groups.
    QByteArray expected = bytes("ID3\x03\x00\x00\x00\x00\x01\x2E", 10);
    for (const auto &frame : frames)
        expected += QByteArray(frame.id) + frame.size + bytes("\0\0\0", 3) + frame.content;
    ASSERT_EQ(expected.size(), 10 + 163);

    EXPECT_EQ(renderId3v2(v2).toHex(' '), expected.toHex(' '));
}

TEST(RenderId3v2, SizeFieldIsSyncsafeAndElevenMoreThanTheFrames)
{
    const struct
    {
        qsizetype titleLength;
        QByteArray sizeField;
    } cases[] = {
        {0, bytes("\x00\x00\x01\x14", 4)},       // 148: every frame empty
        {300, bytes("\x00\x00\x03\x40", 4)},     // 448
        {20000, bytes("\x00\x01\x1D\x34", 4)},   // 20148
        {2100000, bytes("\x01\x00\x17\x34", 4)}, // 2100148
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.titleLength);
        Id3v2Fields v2;
        v2[Id3v2Title] = QString(c.titleLength, QLatin1Char('x'));
        const QByteArray tag = renderId3v2(v2);
        EXPECT_EQ(tag.mid(6, 4).toHex(' '), c.sizeField.toHex(' '));
        EXPECT_EQ(id3v2DeclaredSize(tag), tag.size() - kId3v2HeaderSize + 11);
    }
}

class WriteId3File : public ::testing::Test
{
protected:
    QString create(const QByteArray &content, const QString &name = QStringLiteral("song.mp3"))
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(zirbel::test::writeFile(path, content));
        return path;
    }

    static QByteArray contentOf(const QString &path) { return zirbel::test::readFile(path); }

    static bool tempExists(const QString &path)
    {
        return QFile::exists(path + QLatin1String(kId3TempSuffix));
    }

    QTemporaryDir m_dir;
};

TEST_F(WriteId3File, RewritesAndReadsBackKeepingTheAudio)
{
    const QByteArray payload = audio(3 * 1024 * 1024 + 12345);
    const QString path = create(payload);
    Id3v2Fields v2 = sampleV2();
    Id3v1Fields v1 = sampleV1();

    // Both tags onto a file without any.
    QString error;
    ASSERT_TRUE(WriteID3(path, v2, v1, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(tempExists(path));
    EXPECT_TRUE(contentOf(path) == renderId3v2(v2) + payload + renderId3v1(v1));

    Id3v2Fields readV2;
    const int position = ReadID3v2(path, readV2);
    EXPECT_EQ(position, renderId3v2(v2).size() - kId3v2HeaderSize + 11);
    for (int i = Id3v2Track; i <= Id3v2EncodedBy; ++i)
        EXPECT_EQ(readV2[i], v2[i]) << "entry " << i;
    EXPECT_EQ(readV2[Id3v2Genre], QStringLiteral("13"));
    EXPECT_EQ(readV2[Id3v2Found], QStringLiteral("1"));
    Id3v1Fields readV1;
    ReadID3v1(path, readV1);
    for (int i = Id3v1Title; i <= Id3v1Genre; ++i)
        EXPECT_EQ(readV1[i], v1[i]) << "entry " << i;
    EXPECT_EQ(readV1[Id3v1Found], QStringLiteral("1"));

    // A new title, the ID3v1 block dropped: the audio follows the new frames untouched.
    v2[Id3v2Title] = QStringLiteral("A longer title than before");
    v2[Id3v2OldTagPosition] = QString::number(position);
    v1[Id3v1Found] = QStringLiteral("1");
    v1[Id3v1Write] = QStringLiteral("0");
    ASSERT_TRUE(WriteID3(path, v2, v1, &error)) << error.toStdString();
    EXPECT_TRUE(contentOf(path) == renderId3v2(v2) + payload);
    ReadID3v1(path, readV1);
    EXPECT_EQ(readV1[Id3v1Found], QStringLiteral("0"));

    // The ID3v2 box unticked: only the audio is left.
    v2[Id3v2OldTagPosition] = QString::number(ReadID3v2(path, readV2));
    v2[Id3v2Write] = QStringLiteral("0");
    v1[Id3v1Found] = QStringLiteral("0");
    ASSERT_TRUE(WriteID3(path, v2, v1, &error)) << error.toStdString();
    EXPECT_TRUE(contentOf(path) == payload);
    EXPECT_FALSE(tempExists(path));
}

TEST_F(WriteId3File, KeepsTheLastElevenBytesOfAForeignTagsPadding)
{
    // A tag of another writer: one frame, then padding up to its declared 100 bytes.
    QByteArray old = bytes("ID3\x03\x00\x00\x00\x00\x00\x64", 10);
    old += bytes("TIT2\0\0\0\x03\0\0\0ab", 13);
    old += QByteArray(100 - 13 - 11, '\0') + QByteArray(11, '\x7F'); // marked last bytes
    old += audio(5000);
    const QString path = create(old);
    Id3v2Fields v2 = sampleV2();
    Id3v2Fields read;
    v2[Id3v2OldTagPosition] = QString::number(ReadID3v2(path, read));
    ASSERT_EQ(v2[Id3v2OldTagPosition], QStringLiteral("100"));
    Id3v1Fields v1 = sampleV1();
    v1[Id3v1Write] = QStringLiteral("0");

    ASSERT_TRUE(WriteID3(path, v2, v1));
    EXPECT_TRUE(contentOf(path) == renderId3v2(v2) + QByteArray(11, '\x7F') + audio(5000));
}

TEST_F(WriteId3File, KeepsPermissionsAndFollowsSymbolicLinks)
{
    using P = QFileDevice::Permission;
    const QFileDevice::Permissions cases[] = {
        P::ReadOwner | P::WriteOwner | P::ReadGroup,
        P::ReadOwner | P::ReadGroup | P::ReadOther, // read-only files are rewritten too
    };
    for (const auto permissions : cases) {
        SCOPED_TRACE(int(permissions));
        const QString path = create(audio(1000));
        ASSERT_TRUE(QFile::setPermissions(path, permissions | P::ReadUser));
        const QFileDevice::Permissions before = QFile::permissions(path);
        ASSERT_TRUE(WriteID3(path, sampleV2(), sampleV1()));
        EXPECT_EQ(QFile::permissions(path), before);
        EXPECT_EQ(contentOf(path).size(), renderId3v2(sampleV2()).size() + 1000 + 128);
        QFile::setPermissions(path, P::ReadOwner | P::WriteOwner);
    }

    const QString target = create(audio(1000));
    const QString link = m_dir.filePath(QStringLiteral("link.mp3"));
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(WriteID3(link, sampleV2(), sampleV1()));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(contentOf(target) ==
                renderId3v2(sampleV2()) + audio(1000) + renderId3v1(sampleV1()));
    EXPECT_FALSE(tempExists(target));
    EXPECT_FALSE(tempExists(link));
}

TEST_F(WriteId3File, FailureLeavesTheFileUntouchedAndNoTemporaryFile)
{
    QString error = QStringLiteral("stale");
    const QString missing = m_dir.filePath(QStringLiteral("missing.mp3"));
    EXPECT_FALSE(WriteID3(missing, sampleV2(), sampleV1(), &error));
    EXPECT_TRUE(error.isEmpty()); // no file, nothing to report
    EXPECT_FALSE(WriteID3(QString(), sampleV2(), sampleV1(), &error));
    EXPECT_FALSE(WriteID3(m_dir.path(), sampleV2(), sampleV1(), &error)); // a folder
    EXPECT_FALSE(tempExists(missing));

    const QByteArray old = audio(4096);
    const QString path = create(old);

    // A tag whose size field was 0.
    Id3v2Fields v2 = sampleV2();
    v2[Id3v2OldTagPosition] = QStringLiteral("0");
    EXPECT_FALSE(WriteID3(path, v2, sampleV1(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(contentOf(path) == old);
    EXPECT_FALSE(tempExists(path));

    // A folder in which no new file can be made.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    using P = QFileDevice::Permission;
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), P::ReadOwner | P::ExeOwner));
    error.clear();
    EXPECT_FALSE(WriteID3(path, sampleV2(), sampleV1(), &error));
    EXPECT_FALSE(error.isEmpty());
    QFile::setPermissions(m_dir.path(), P::ReadOwner | P::WriteOwner | P::ExeOwner);
    EXPECT_TRUE(contentOf(path) == old);
    EXPECT_FALSE(tempExists(path));
}

TEST_F(WriteId3File, ThePlayingFileIsReleasedAndResumedAroundTheRewrite)
{
    const QString path = create(audio(4096));
    const QString other = create(audio(100), QStringLiteral("other.mp3"));
    // A file whose name differs from the playing one only in letter case is another file.
    const QString upper = create(audio(100), QStringLiteral("OTHER.MP3"));
    QStringList calls;
    const PlayingMedium medium{path, [&] { calls << QStringLiteral("release"); },
                               [&] {
                                   calls << QStringLiteral("resume");
                               }};
    const auto report = [&](const QString &) {
        calls << QStringLiteral("failure");
    };

    // The playing file.
    EXPECT_TRUE(updateTags(path, sampleV2(), sampleV1(), medium, report));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("release"), QStringLiteral("resume")}));
    // Other files, also one named like the playing file in other letters or with blanks
    // around it: the medium plays on.
    const struct
    {
        QString playing;
        QString updated;
    } others[] = {{path, other}, {other, upper}, {QLatin1Char(' ') + path, path}};
    for (const auto &c : others) {
        calls.clear();
        EXPECT_TRUE(updateTags(c.updated, sampleV2(), sampleV1(),
                               PlayingMedium{c.playing, medium.release, medium.resume}, report));
        EXPECT_TRUE(calls.isEmpty()) << c.playing.toStdString() << " / " << c.updated.toStdString();
    }

    // A failed rewrite reports and still resumes the playing file.
    calls.clear();
    Id3v2Fields broken = sampleV2();
    broken[Id3v2OldTagPosition] = QStringLiteral("0");
    const PlayingMedium playingOther{other, medium.release, medium.resume};
    EXPECT_FALSE(updateTags(other, broken, sampleV1(), playingOther, report));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("release"), QStringLiteral("failure"),
                                  QStringLiteral("resume")}));

    // No file: nothing happens and nothing is reported.
    calls.clear();
    EXPECT_FALSE(updateTags(QString(), sampleV2(), sampleV1(), medium, report));
    EXPECT_TRUE(calls.isEmpty());
}

} // namespace
