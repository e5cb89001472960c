/*
 * Tests the media-to-lyric associations kept in lyric.rml, one "media|lyric" entry per CRLF line
 * in the ANSI code page. Free functions render and parse those bytes and split an entry at its
 * first bar. LyricAssociations holds the entries and drops dead ones, meaning a missing media
 * file, a missing lyric file or a lyric without the .lrc extension. lookUp prunes and then
 * remembers the matched entry as the current one; associate and cancel act on that entry, so a
 * look-up must come first. save and refresh also remove exact duplicates while the current entry
 * follows its moved index.
 */
#include "lyrics/lyricassociations.h"
#include "lyrics/lyricsearch.h"

#include "platform/textcodec.h"
#include "support/testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel::lyrics;
using zirbel::platform::toAnsi;
using zirbel::test::readFile;
using zirbel::test::writeFile;

namespace {

// GB18030 bytes of the Chinese names below.
#define YINYUE "\xd2\xf4\xc0\xd6" // 音乐
#define GE "\xb8\xe8"             // 歌
#define CI "\xb4\xca"             // 词

TEST(LyricAssociationsFile, RendersEveryEntryWithCrLfInTheCodePage)
{
    // The second entry has a space and a second bar in its lyric part; rendering writes each entry
    // as it stands, with no quoting.
    const QStringList entries = {QStringLiteral("/音乐/歌.mp3|/歌词/歌.lrc"),
                                 QStringLiteral("/a b/x.mp3|/y|z.LRC")};
    const QByteArray expected = "/" YINYUE "/" GE ".mp3|/" GE CI "/" GE ".lrc\r\n"
                                "/a b/x.mp3|/y|z.LRC\r\n";
    EXPECT_EQ(renderAssociations(entries), expected);
    // Parsing the rendered bytes gives back the same list, so rendering and parsing undo each
    // other for these entries.
    EXPECT_EQ(parseAssociations(expected), entries);
    EXPECT_TRUE(renderAssociations({}).isEmpty());
}

TEST(LyricAssociationsFile, ReadingDropsNulsAndEmptyLines)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QStringList entries;
    } cases[] = {
        {"NULs removed inside a line",
         QByteArray("/a\0.mp3|/b.lrc\0\r\n", 17),
         {QStringLiteral("/a.mp3|/b.lrc")}},
        {"empty lines skipped",
         "\r\n\r\n/a.mp3|/b.lrc\r\n\r\n\r\n/c.mp3|/d.lrc\r\n",
         {QStringLiteral("/a.mp3|/b.lrc"), QStringLiteral("/c.mp3|/d.lrc")}},
        {"a line of NULs only is empty",
         QByteArray("\0\0\r\n/x|/y.lrc", 13),
         {QStringLiteral("/x|/y.lrc")}},
        {"lone CR and lone LF end lines, last line without end",
         "/a|/b.lrc\r/c|/d.lrc\n" GE,
         {QStringLiteral("/a|/b.lrc"), QStringLiteral("/c|/d.lrc"), QStringLiteral("歌")}},
        {"lines without a bar are read as they are", "odd line\r\n", {QStringLiteral("odd line")}},
        {"empty file", "", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseAssociations(c.bytes), c.entries) << c.name;
}

TEST(LyricAssociationsFile, MediaAndLyricPartsSplitAtTheFirstBar)
{
    // Only the first bar splits the entry: the media part is the text before it, and the lyric
    // part keeps any later bars.
    EXPECT_EQ(associationMedia(QStringLiteral("/m.mp3|/l|x.lrc")), QStringLiteral("/m.mp3"));
    EXPECT_EQ(associationLyric(QStringLiteral("/m.mp3|/l|x.lrc")), QStringLiteral("/l|x.lrc"));
    // Without a bar the whole text is the media part and the lyric part is empty.
    EXPECT_EQ(associationMedia(QStringLiteral("no bar")), QStringLiteral("no bar"));
    EXPECT_TRUE(associationLyric(QStringLiteral("no bar")).isEmpty());
    EXPECT_TRUE(associationLyric(QStringLiteral("/m.mp3|")).isEmpty());
}

// A program folder with a few media and lyric files.
class LyricAssociationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The names with bars let the tests check that a bar in the lyric name does no harm while
        // a bar in the media name breaks the split.
        for (const char *name : {"歌.mp3", "b.mp3", "B.MP3", "歌.lrc", "up.LRC", "l|bar.lrc",
                                 "words.txt", "m|bar.mp3", "second.lrc"})
            ASSERT_TRUE(writeFile(path(QString::fromUtf8(name)), "x"));
    }
    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QString entry(const char *media, const char *lyric) const
    {
        return path(QString::fromUtf8(media)) + QLatin1Char('|') + path(QString::fromUtf8(lyric));
    }
    // The association file sits in the fixture's temporary folder, so each test starts without
    // one.
    QString rml() const { return path(QStringLiteral("lyric.rml")); }

    QTemporaryDir m_dir;
};

TEST_F(LyricAssociationsTest, PruningKeepsOnlyLrcEntriesWhoseFilesExist)
{
    struct Case
    {
        const char *name;
        QString entry;
        bool kept;
    } cases[] = {
        {"both files exist", entry("歌.mp3", "歌.lrc"), true},
        {"upper-case extension", entry("b.mp3", "up.LRC"), true},
        {"bar inside the lyric path", entry("b.mp3", "l|bar.lrc"), true},
        {"not an lrc file", entry("b.mp3", "words.txt"), false},
        {"media missing", entry("gone.mp3", "歌.lrc"), false},
        {"lyric missing", entry("b.mp3", "gone.lrc"), false},
        {"bar inside the media path", entry("m|bar.mp3", "歌.lrc"), false},
        {"no bar", path(QStringLiteral("歌.lrc")), false},
        {"empty media part", QLatin1Char('|') + path(QStringLiteral("歌.lrc")), false},
    };
    QStringList all;
    QStringList kept;
    for (const Case &c : cases) {
        // Each entry is judged alone, and then the same entries are pruned together; pruning must
        // keep the live ones in their original order. The bar in "m|bar.mp3" fails because the
        // split leaves ".../m" as the media path, and that file does not exist.
        EXPECT_EQ(isLiveAssociation(c.entry), c.kept) << c.name;
        all.append(c.entry);
        if (c.kept)
            kept.append(c.entry);
    }
    LyricAssociations list;
    list.setEntries(all);
    list.prune();
    EXPECT_EQ(list.entries(), kept);
}

TEST_F(LyricAssociationsTest, LookUpMatchesTheMediaPathExactlyAndTakesTheFirstEntry)
{
    LyricAssociations list;
    list.setEntries({entry("gone.mp3", "歌.lrc"), entry("B.MP3", "歌.lrc"),
                     entry("b.mp3", "up.LRC"), entry("b.mp3", "second.lrc")});

    // lookUp first prunes the gone.mp3 entry, which leaves B.MP3, b.mp3|up.LRC and
    // b.mp3|second.lrc. The first exact match for b.mp3 is then at index 1, so second.lrc is never
    // reached.
    EXPECT_EQ(list.lookUp(path(QStringLiteral("b.mp3"))), path(QStringLiteral("up.LRC")));
    EXPECT_TRUE(list.isAssociated());
    EXPECT_EQ(list.currentIndex(), 1) << "the pruned entry before it is gone";

    // Matching is case-sensitive: B.MP3 matches only its own entry, which is now at index 0.
    EXPECT_EQ(list.lookUp(path(QStringLiteral("B.MP3"))), path(QStringLiteral("歌.lrc")));
    EXPECT_EQ(list.currentIndex(), 0);

    // A path that matches no media part clears the current entry, which leaves associate and
    // cancel nothing to replace.
    EXPECT_TRUE(list.lookUp(path(QStringLiteral("B.mp3"))).isEmpty());
    EXPECT_FALSE(list.isAssociated());
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_TRUE(list.lookUp(QString()).isEmpty()) << "empty playlist";
}

TEST_F(LyricAssociationsTest, SaveRemovesExactDuplicatesAndWritesTheFile)
{
    const QString first = entry("歌.mp3", "歌.lrc");
    const QString caseTwin = entry("B.MP3", "歌.lrc");
    const QString other = entry("b.mp3", "歌.lrc");
    LyricAssociations list;
    list.setEntries({first, caseTwin, first, other, caseTwin});
    // save removes later copies of equal texts but keeps entries that differ only in case, and it
    // also changes the list held in memory.
    ASSERT_TRUE(list.save(rml()));

    EXPECT_EQ(list.entries(), (QStringList{first, caseTwin, other}));
    // The paths are written in the ANSI code page, so the expected bytes are built from the
    // encoded folder and the GB18030 name bytes.
    const QByteArray dir = toAnsi(m_dir.path());
    EXPECT_EQ(readFile(rml()), dir + "/" GE ".mp3|" + dir + "/" GE ".lrc\r\n" + dir + "/B.MP3|" +
                                   dir + "/" GE ".lrc\r\n" + dir + "/b.mp3|" + dir +
                                   "/" GE ".lrc\r\n");

    LyricAssociations reread;
    ASSERT_TRUE(reread.load(rml()));
    EXPECT_EQ(reread.entries(), list.entries());

    // save reports failure when the file's folder does not exist.
    EXPECT_FALSE(list.save(path(QStringLiteral("no/such/folder/lyric.rml"))));
}

TEST_F(LyricAssociationsTest, LoadReplacesTheListAndAMissingFileEmptiesIt)
{
    // The file starts with an empty line and ends with a NUL and empty lines, and load drops all
    // of them.
    ASSERT_TRUE(writeFile(rml(), QByteArray("\r\n") + toAnsi(entry("歌.mp3", "歌.lrc")) +
                                     QByteArray("\0\r\n\r\n", 5)));
    LyricAssociations list;
    // The "old" entry must disappear, because load replaces the list instead of adding to it.
    list.setEntries({QStringLiteral("old")});
    ASSERT_TRUE(list.load(rml()));
    EXPECT_EQ(list.entries(), QStringList{entry("歌.mp3", "歌.lrc")});
    EXPECT_FALSE(list.lookUp(path(QStringLiteral("歌.mp3"))).isEmpty());

    // A missing file is not an error: load succeeds with an empty list and no current entry.
    EXPECT_TRUE(list.load(path(QStringLiteral("missing.rml"))));
    EXPECT_TRUE(list.entries().isEmpty());
    EXPECT_FALSE(list.isAssociated());
}

TEST_F(LyricAssociationsTest, AssociateReplacesTheCurrentEntryAtTheEnd)
{
    const QString song = path(QStringLiteral("歌.mp3"));
    const QString other = entry("b.mp3", "歌.lrc");
    LyricAssociations list;
    list.setEntries({entry("歌.mp3", "歌.lrc"), other});

    ASSERT_FALSE(list.lookUp(song).isEmpty());
    // Because lookUp set the current entry, associate removes that entry and appends the new pair,
    // so the other entry moves to the front.
    list.associate(song, path(QStringLiteral("up.LRC")));
    EXPECT_EQ(list.entries(), (QStringList{other, entry("歌.mp3", "up.LRC")}));
    EXPECT_EQ(list.lookUp(song), path(QStringLiteral("up.LRC")));
    EXPECT_EQ(list.currentIndex(), 1);

    // Not associated: the new entry is only appended.
    const QString lone = path(QStringLiteral("B.MP3"));
    ASSERT_TRUE(list.lookUp(lone).isEmpty());
    // With no current entry nothing is removed, so the list grows from two entries to three.
    list.associate(lone, path(QStringLiteral("second.lrc")));
    EXPECT_EQ(list.entries().size(), 3);
    EXPECT_EQ(list.lookUp(lone), path(QStringLiteral("second.lrc")));
}

TEST_F(LyricAssociationsTest, CancelRemovesOnlyTheCurrentEntry)
{
    const QString keep = entry("b.mp3", "歌.lrc");
    LyricAssociations list;
    list.setEntries({keep, entry("歌.mp3", "歌.lrc")});

    // B.MP3 matches nothing, so there is no current entry; cancel then returns false and keeps
    // both entries.
    ASSERT_TRUE(list.lookUp(path(QStringLiteral("B.MP3"))).isEmpty());
    EXPECT_FALSE(list.cancel());
    EXPECT_EQ(list.entries().size(), 2);

    ASSERT_FALSE(list.lookUp(path(QStringLiteral("歌.mp3"))).isEmpty());
    // cancel removes the current entry and leaves none current, which is why the next call returns
    // false.
    EXPECT_TRUE(list.cancel());
    EXPECT_EQ(list.entries(), QStringList{keep});
    EXPECT_FALSE(list.cancel()) << "a second cancel before the next look-up removes nothing";
    EXPECT_EQ(list.entries(), QStringList{keep});
}

TEST_F(LyricAssociationsTest, CurrentEntryFollowsDuplicateRemovalAndRefresh)
{
    const QString dup = entry("b.mp3", "歌.lrc");
    const QString song = entry("歌.mp3", "up.LRC");
    LyricAssociations list;
    // lookUp prunes gone.mp3, which leaves dup, dup and song, with the song's entry current at
    // index 2.
    list.setEntries({dup, entry("gone.mp3", "歌.lrc"), dup, song});
    ASSERT_FALSE(list.lookUp(path(QStringLiteral("歌.mp3"))).isEmpty());
    ASSERT_EQ(list.currentIndex(), 2);

    // Saving removes the second dup, so the song's entry moves to index 1; cancel still removes
    // it, not whatever now sits at index 2.
    ASSERT_TRUE(list.save(rml()));
    EXPECT_EQ(list.entries(), (QStringList{dup, song}));
    EXPECT_EQ(list.currentIndex(), 1);
    EXPECT_TRUE(list.cancel());
    EXPECT_EQ(list.entries(), QStringList{dup});

    list.setEntries({entry("gone.mp3", "歌.lrc"), dup, entry("b.mp3", "words.txt"), dup});
    // refresh drops the missing media, the lyric that is not an .lrc file and the duplicate, which
    // leaves one dup.
    list.refresh();
    EXPECT_EQ(list.entries(), QStringList{dup});
}

} // namespace

namespace {

TEST_F(LyricAssociationsTest, ReloadGivesTheAssociatedLyricOrTheBanner)
{
    // The lyric lines are out of time order, and an [al:] header sits between them.
    ASSERT_TRUE(zirbel::test::writeFile(path(QStringLiteral("歌.lrc")),
                                        QByteArray("[ti:Title]\r\n[00:01.00]one\r\n"
                                                   "[al:Album]\r\n[00:00.50]zero\r\n")));
    LyricAssociations list;
    list.setEntries({entry("gone.mp3", "歌.lrc"), entry("b.mp3", "歌.lrc")});

    // An associated media: the parsed file in time order, its title and the unnamed
    // singer; the album header is gone.
    const LyricSheet sheet = reloadLyric(list, path(QStringLiteral("b.mp3")), {}).sheet;
    // reloadLyric looks b.mp3 up in the list, which prunes the gone.mp3 entry and makes the b.mp3
    // entry current.
    EXPECT_TRUE(list.isAssociated());
    EXPECT_EQ(list.entries().size(), 1) << "pruned";
    // The header joins the [ti:] title and the singer with five dashes; with no [ar:] line, the
    // unnamed-singer text is used.
    EXPECT_EQ(sheet.header, QString::fromUtf8("Title-----未知歌手"));
    EXPECT_EQ(sheet.lines,
              (QStringList{QStringLiteral("[00:00.50]zero"), QStringLiteral("[00:01.00]one")}));

    // Not associated: the base name twice between stars; an empty playlist: the window's
    // name.
    const LyricSheet plain = reloadLyric(list, path(QStringLiteral("歌.lrc")), {}).sheet;
    // The .lrc path is no media part in the list, so it gets the banner and no lines.
    EXPECT_FALSE(list.isAssociated());
    EXPECT_TRUE(plain.lines.isEmpty());
    EXPECT_EQ(plain.header, QString::fromUtf8("  ***  歌  ***  歌  ***  "));
    // An empty media path gives a banner built from the window's name instead of a base name.
    EXPECT_EQ(reloadLyric(list, QString(), {}).sheet.header,
              QString::fromUtf8("  ***  Zirbel_歌词SHOW  ***  Zirbel_歌词SHOW  ***"));
}

} // namespace
