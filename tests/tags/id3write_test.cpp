/*
 * Tests ID3 tag rendering and the rewrite of tagged files. renderId3v2 is checked byte for byte,
 * for its syncsafe size field, and for keeping the unknown 2.3 frames of an old tag. writeId3 is
 * checked on real files in a temporary folder: fake audio is tagged, the tags are read back with
 * readId3v2 and readId3v1, and the whole file is compared with the rendered tags around the
 * unchanged payload. readId3v2Tag passes the tag just read back into renderId3v2 as the old tag,
 * so the expected bytes are built from the same input the writer uses. The last test drives
 * updateTags with a PlayingMedium whose callbacks log their order, to check when the playing file
 * is released and resumed.
 */
#include "tags/id3write.h"
#include "tags/tagupdate.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

using namespace zirbel::tags;

namespace {

// The explicit size keeps embedded zero bytes; QByteArray(const char *) alone would stop at the
// first one.
QByteArray bytes(const char *data, qsizetype size)
{
    return QByteArray(data, size);
}

// A fake audio payload: no run of it repeats within a chunk of the copy.
QByteArray audio(qsizetype size)
{
    // Qt::Uninitialized skips the zero fill, since the loop sets every byte.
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
    // Write "1" asks for the ID3v2 tag to be written. An old-tag position of 1 fits a file without
    // a tag, because the check below reads the position back as the tag size plus one.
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
    // Found "0" describes the untagged file, and Write "1" adds an ID3v1 block to it.
    v1[Id3v1Found] = QStringLiteral("0");
    v1[Id3v1Write] = QStringLiteral("1");
    return v1;
}

// A new tag: the fields that are not empty, plain ASCII in encoding 0 and other text in
// UTF-16 with a byte-order mark, then 1,024 bytes of padding.
TEST(RenderId3v2, WritesTheFieldsThatAreNotEmptyByteForByte)
{
    Id3v2Fields v2;
    v2[Id3v2Track] = QStringLiteral("3");
    v2[Id3v2Url] = QStringLiteral("http://a");
    v2[Id3v2Genre] = QStringLiteral("(13)Pop");
    v2[Id3v2Comment] = QStringLiteral("好");
    v2[Id3v2Year] = QStringLiteral("2001");
    v2[Id3v2Title] = QStringLiteral("歌名");
    // These four entries are set only to show that they produce no frame.
    v2[Id3v2Found] = QStringLiteral("1"); // entries 12 to 15 are not written
    v2[Id3v2Path] = QStringLiteral("/x.mp3");

    const struct
    {
        const char *id;
        // Each content here is under 256 bytes, so its size fits in the last byte of the frame's
        // size field.
        QByteArray content; // after the size and flags 00 00
    } frames[] = {
        {"TRCK", bytes("\0"
                       "3",
                       2)},
        {"TIT2", bytes("\x01\xFF\xFE\x4C\x6B\x0D\x54", 7)},
        {"TYER", bytes("\0"
                       "2001",
                       5)},
        {"COMM", bytes("\x01"
                       "eng"
                       "\xFF\xFE\0\0"
                       "\xFF\xFE\x7D\x59",
                       12)},
        {"WXXX", bytes("\0\0"
                       "http://a",
                       10)},
        {"TCON", bytes("\0"
                       "(13)Pop",
                       8)},
    };
    // The expected order is TRCK TIT2 TYER COMM WXXX TCON, not the order of the assignments above,
    // so the renderer orders the frames itself; the empty fields, such as the artist, get no
    // frame.
    QByteArray body;
    for (const auto &frame : frames)
        body += QByteArray(frame.id) + bytes("\0\0\0", 3) + char(frame.content.size()) +
                bytes("\0\0", 2) + frame.content;
    // The six 10-byte headers make 60 bytes and the contents 2+7+5+12+10+8 make 44, so 104 bytes
    // in all.
    ASSERT_EQ(body.size(), 104);
    // 104 bytes of frames and 1,024 of padding: 1128 = 08 68 in 7-bit groups.
    const QByteArray expected =
        bytes("ID3\x03\x00\x00\x00\x00\x08\x68", 10) + body + QByteArray(1024, '\0');

    EXPECT_EQ(renderId3v2(v2).toHex(' '), expected.toHex(' '));
}

TEST(RenderId3v2, SizeFieldIsSyncsafeAndCountsTheFramesAndThePadding)
{
    const struct
    {
        qsizetype titleLength;
        QByteArray sizeField;
    } cases[] = {
        {0, bytes("\x00\x00\x08\x00", 4)},       // 1024: no frame, only the padding
        {300, bytes("\x00\x00\x0A\x37", 4)},     // 10 + 301 + 1024 = 1335
        {20000, bytes("\x00\x01\x24\x2B", 4)},   // 21035
        {2100000, bytes("\x01\x00\x1E\x2B", 4)}, // 2101035
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.titleLength);
        Id3v2Fields v2;
        v2[Id3v2Title] = QString(c.titleLength, QLatin1Char('x'));
        const QByteArray tag = renderId3v2(v2);
        EXPECT_EQ(tag.mid(6, 4).toHex(' '), c.sizeField.toHex(' '));
        // The declared size must cover everything after the 10-byte header, padding included.
        EXPECT_EQ(id3v2DeclaredSize(tag), tag.size() - kId3v2HeaderSize);
        EXPECT_TRUE(tag.endsWith(QByteArray(1024, '\0')));
    }
}

// 2.3 frames that TagLib reads as unknown because 2.4 dropped them (RVAD, a TDAT it cannot
// join into the year) are written back as they were.
TEST(RenderId3v2, KeepsTheFramesOf23ThatTagLibWouldDrop)
{
    const QByteArray rvad = bytes("RVAD\0\0\0\x0A\0\0\x03\x10\x12\x34\x12\x34\0\0\0\0", 20);
    const QByteArray tdat = bytes("TDAT\0\0\0\x03\0\0\0x9", 13);
    const QByteArray title = bytes("TIT2\0\0\0\x04\0\0\0Old", 14);
    const QByteArray body = title + rvad + tdat;
    // The body is 14 + 20 + 13 = 47 bytes, under 128, so the syncsafe size is just its last byte.
    const QByteArray old = bytes("ID3\x03\0\0\0\0\0", 9) + char(body.size()) + body;
    Id3v2Fields v2;
    v2[Id3v2Title] = QStringLiteral("New");
    const QByteArray tag = renderId3v2(v2, old);
    EXPECT_TRUE(tag.contains(rvad)) << tag.toHex(' ').constData();
    EXPECT_TRUE(tag.contains(tdat));
    // The title frame of the old tag is replaced by the new value, while RVAD and TDAT are copied
    // as they were.
    EXPECT_TRUE(tag.contains(bytes("TIT2\0\0\0\x04\0\0\0New", 14)));
}

class WriteId3File : public ::testing::Test
{
protected:
    // EXPECT rather than ASSERT, since a helper that returns a value cannot use ASSERT.
    QString create(const QByteArray &content, const QString &name = QStringLiteral("song.mp3"))
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(zirbel::test::writeFile(path, content));
        return path;
    }

    static QByteArray contentOf(const QString &path) { return zirbel::test::readFile(path); }

    static bool tempExists(const QString &path)
    {
        // The temporary file is the target's path with kId3TempSuffix appended, so it sits in the
        // same folder.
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
    ASSERT_TRUE(writeId3(path, v2, v1, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(tempExists(path));
    // The file must be exactly the rendered ID3v2 tag, then the untouched payload, then the ID3v1
    // block.
    EXPECT_TRUE(contentOf(path) == renderId3v2(v2) + payload + renderId3v1(v1));

    Id3v2Fields readV2;
    const int position = readId3v2(path, readV2);
    // readId3v2 returns the tag's size plus one, so 1 stands for the first byte after the tag.
    EXPECT_EQ(position, renderId3v2(v2).size() + 1);
    for (int i = Id3v2Track; i <= Id3v2EncodedBy; ++i)
        EXPECT_EQ(readV2[i], v2[i]) << "entry " << i;
    // The reader reduces the TCON text "(13)Pop" to its genre index.
    EXPECT_EQ(readV2[Id3v2Genre], QStringLiteral("13"));
    EXPECT_EQ(readV2[Id3v2Found], QStringLiteral("1"));
    Id3v1Fields readV1;
    readId3v1(path, readV1);
    for (int i = Id3v1Title; i <= Id3v1Genre; ++i)
        EXPECT_EQ(readV1[i], v1[i]) << "entry " << i;
    EXPECT_EQ(readV1[Id3v1Found], QStringLiteral("1"));

    // A new title, the ID3v1 block dropped: the audio follows the new frames untouched.
    const QByteArray firstTag = readId3v2Tag(path);
    v2[Id3v2Title] = QStringLiteral("A longer title than before");
    // Found "1" records that the file has an ID3v1 block, and Write "0" asks for it to be removed.
    v1[Id3v1Found] = QStringLiteral("1");
    v1[Id3v1Write] = QStringLiteral("0");
    ASSERT_TRUE(writeId3(path, v2, v1, &error)) << error.toStdString();
    // The longer title makes the new tag larger than the first, yet the payload still follows it
    // directly.
    EXPECT_TRUE(contentOf(path) == renderId3v2(v2, firstTag) + payload);
    readId3v2(path, readV2);
    EXPECT_EQ(readV2[Id3v2Title], v2[Id3v2Title]);
    readId3v1(path, readV1);
    EXPECT_EQ(readV1[Id3v1Found], QStringLiteral("0"));

    // The ID3v2 box unticked: only the audio is left.
    v2[Id3v2Write] = QStringLiteral("0");
    v1[Id3v1Found] = QStringLiteral("0");
    ASSERT_TRUE(writeId3(path, v2, v1, &error)) << error.toStdString();
    EXPECT_TRUE(contentOf(path) == payload);
    EXPECT_FALSE(tempExists(path));
}

// The new tag replaces the old one whole, its padding too; a tag of the player's earlier
// rewrite, whose size field declares 11 bytes of the audio as its own, leaves them.
TEST_F(WriteId3File, TheAudioStartsRightAfterTheNewTag)
{
    const QByteArray frame = bytes("TIT2\0\0\0\x03\0\0\0ab", 13);
    const struct
    {
        const char *name;
        QByteArray tag;
    } cases[] = {
        {"another writer's padding",
         bytes("ID3\x03\x00\x00\x00\x00\x00\x64", 10) + frame + QByteArray(100 - 13, '\0')},
        {"the earlier rewrite", bytes("ID3\x03\x00\x00\x00\x00\x00\x18", 10) + frame},
    };
    for (const auto &c : cases) {
        const QString path = create(c.tag + audio(5000));
        Id3v1Fields v1 = sampleV1();
        // No ID3v1 block, so the file must end with the audio itself.
        v1[Id3v1Write] = QStringLiteral("0");
        ASSERT_TRUE(writeId3(path, sampleV2(), v1)) << c.name;
        const QByteArray tag = readId3v2Tag(path);
        EXPECT_TRUE(contentOf(path) == tag + audio(5000)) << c.name;
        // For the padded tag, qMin gives all 110 bytes. For the earlier rewrite it gives 23, so
        // only the real frame counts as the old tag and the 11 audio bytes stay audio.
        EXPECT_TRUE(tag == renderId3v2(sampleV2(), c.tag.first(qMin(c.tag.size(), qsizetype(110)))))
            << c.name;
    }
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
        // ReadUser keeps the file readable for the user running the test, so the rewrite can read
        // it.
        ASSERT_TRUE(QFile::setPermissions(path, permissions | P::ReadUser));
        const QFileDevice::Permissions before = QFile::permissions(path);
        ASSERT_TRUE(writeId3(path, sampleV2(), sampleV1()));
        EXPECT_EQ(QFile::permissions(path), before);
        // The fixed 128 is the ID3v1 block appended after the audio.
        EXPECT_EQ(contentOf(path).size(), renderId3v2(sampleV2()).size() + 1000 + 128);
        // The next pass creates song.mp3 again, which needs write permission on the old file.
        QFile::setPermissions(path, P::ReadOwner | P::WriteOwner);
    }

    const QString target = create(audio(1000));
    const QString link = m_dir.filePath(QStringLiteral("link.mp3"));
    ASSERT_TRUE(QFile::link(target, link));
    // Writing through the link must rewrite the target and leave the link in place as a link.
    ASSERT_TRUE(writeId3(link, sampleV2(), sampleV1()));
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
    EXPECT_FALSE(writeId3(missing, sampleV2(), sampleV1(), &error));
    // The string preset to "stale" comes back empty, so writeId3 clears it even when it fails
    // without a message.
    EXPECT_TRUE(error.isEmpty()); // no file, nothing to report
    EXPECT_FALSE(writeId3(QString(), sampleV2(), sampleV1(), &error));
    // Both an empty path and a folder path are rejected.
    EXPECT_FALSE(writeId3(m_dir.path(), sampleV2(), sampleV1(), &error)); // a folder
    EXPECT_FALSE(tempExists(missing));

    const QByteArray old = audio(4096);
    const QString path = create(old);

    // A temporary file that cannot be made: a folder stands under its name.
    ASSERT_TRUE(QDir().mkdir(path + QLatin1String(kId3TempSuffix)));
    EXPECT_FALSE(writeId3(path, sampleV2(), sampleV1(), &error));
    EXPECT_FALSE(error.isEmpty());
    // A failure before the rewrite leaves the original bytes in place.
    EXPECT_TRUE(contentOf(path) == old);
    // The folder is removed so the later steps can make their temporary file again.
    ASSERT_TRUE(QDir().rmdir(path + QLatin1String(kId3TempSuffix)));

    // A folder in which no new file can be made.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    using P = QFileDevice::Permission;
    // Read and search but no write on the folder, so no temporary file can be created in it.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), P::ReadOwner | P::ExeOwner));
    error.clear();
    EXPECT_FALSE(writeId3(path, sampleV2(), sampleV1(), &error));
    EXPECT_FALSE(error.isEmpty());
    // Write permission comes back before the checks, so the file can be compared and QTemporaryDir
    // can remove the folder.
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
    // Each callback logs its name, so the test can check both the calls and their order.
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
    // A folder under the temporary name makes the rewrite of the playing file fail.
    ASSERT_TRUE(QDir().mkdir(other + QLatin1String(kId3TempSuffix)));
    const PlayingMedium playingOther{other, medium.release, medium.resume};
    EXPECT_FALSE(updateTags(other, sampleV2(), sampleV1(), playingOther, report));
    // The failure is reported between release and resume, and resume still runs after it.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("release"), QStringLiteral("failure"),
                                  QStringLiteral("resume")}));

    // No file: nothing happens and nothing is reported.
    calls.clear();
    // An empty path fails before release is called, so nothing is logged.
    EXPECT_FALSE(updateTags(QString(), sampleV2(), sampleV1(), medium, report));
    EXPECT_TRUE(calls.isEmpty());
}

} // namespace
