/*
 * Tests reading and writing playlist files and the PlaylistModel that holds them: pathPart,
 * removeDuplicates, and readListFile over M3U, M3U8 and PLS. The list tests cover encodings, line
 * endings, URLs, relative paths, nested lists and lists that name themselves. The model tests
 * cover display numbering, the entry limit and removeByMark. The PlaylistFiles fixture fills a
 * temporary folder with files picked for their edge cases, plus a folder named like a media file.
 * Its list() writes M3U lines through the code-page encoder, as the player's own saved lists are
 * written.
 */
#include "playlist/listedits.h"
#include "playlist/listfile.h"
#include "playlist/pathpart.h"
#include "playlist/playlistmodel.h"

#include "platform/textcodec.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace zirbel::playlist;
using zirbel::test::readFile;
using zirbel::test::writeFile;

namespace {

class PlaylistFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Each name covers one edge case: several dots, no extension, a name that is all
        // extension, and non-ASCII text with a space.
        for (const char *name : {"song.mp3", "a.b.mp3", "README", ".mp3", "歌 曲.wma"})
            ASSERT_TRUE(writeFile(at(name), "x"));
        ASSERT_TRUE(QDir().mkpath(at("my.dir")));
        ASSERT_TRUE(writeFile(at("my.dir/README"), "x"));
        // A folder whose name looks like a media file, used to check that only ordinary files are
        // taken.
        ASSERT_TRUE(QDir().mkpath(at("folder.mp3")));
    }
    QString at(const char *relative) const
    {
        // The path is built by plain concatenation, so relative parts and wildcard characters such
        // as "?" and "*" reach the code under test exactly as written.
        return m_dir.path() + QLatin1Char('/') + QString::fromUtf8(relative);
    }
    // Writes an M3U of the given lines (UTF-8 in the test, GB18030 on disk) and line end.
    QString list(const char *name, const QStringList &lines, const char *end = "\r\n") const
    {
        QByteArray text;
        for (const QString &line : lines)
            text += zirbel::platform::toAnsi(line) + end;
        EXPECT_TRUE(writeFile(at(name), text));
        return at(name);
    }

    QTemporaryDir m_dir;
};

// pathPart(path, 1) gives the name and pathPart(path, 2) the extension, and both are empty unless
// the path matches an existing ordinary file. In "my.dir/README" the last dot is in the folder, so
// the extension is ".dir/README" and the name is empty. "s?ng.MP3" and "*.wma" match song.mp3 and
// the Chinese-named file as patterns, yet the parts come back as typed.
TEST_F(PlaylistFiles, PathPartGivesNameAndExtensionOfExistingFilesOnly)
{
    struct Case
    {
        const char *path;
        const char *name;
        const char *extension;
    } cases[] = {
        {"song.mp3", "song", ".mp3"},
        {"a.b.mp3", "a.b", ".mp3"},
        {"README", "README", ""},
        {"my.dir/README", "", ".dir/README"},
        {".mp3", "", ""},
        {"missing.mp3", "", ""},
        {"folder.mp3", "", ""},
        {"歌 曲.wma", "歌 曲", ".wma"},
        {"s?ng.MP3", "s?ng", ".MP3"},
        {"*.wma", "*", ".wma"},
    };
    for (const Case &c : cases) {
        const QString path = at(c.path);
        EXPECT_EQ(pathPart(path, 1), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(pathPart(path, 2), QString::fromUtf8(c.extension)) << c.path;
    }
    // A NUL ends the tested path.
    EXPECT_EQ(pathPart(at("song.mp3") + QChar(0) + QStringLiteral("junk"), 1),
              QStringLiteral("song"));
}

TEST(removeDuplicates, KeepsFirstOccurrencesInOrderComparingExactly)
{
    // The entries differ only in letter case or repeat exactly. The comparison is exact, so
    // "/m/A.MP3" and "/m/a.mp3" both stay and only the later repeats go.
    QStringList list = {QStringLiteral("/m/A.MP3"), QStringLiteral("/m/a.mp3"),
                        QStringLiteral("/m/b.mp3"), QStringLiteral("/m/A.MP3"),
                        QStringLiteral("/m/b.mp3")};
    removeDuplicates(list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("/m/A.MP3"), QStringLiteral("/m/a.mp3"),
                                 QStringLiteral("/m/b.mp3")}));
}

TEST_F(PlaylistFiles, ReadsListsLineByLineTakingOnlyOrdinaryFilesWithANamePart)
{
    const QString nested = list("inner.M3U", {at("a.b.mp3")});
    // Trace of what outer.m3u yields: #EXTM3U and the empty line are skipped. The nested list is
    // read in place and gives a.b.mp3. The missing file, the folder and ".mp3" are dropped.
    // "s?ng.mp3" is kept as written, the trailing NULs are cut from the Chinese name, and README
    // is kept though it has no extension.
    const QString outer =
        list("outer.m3u", {QStringLiteral("#EXTM3U"), at("song.mp3"), QString(), nested,
                           at("missing.mp3"), at("folder.mp3"), at(".mp3"), at("s?ng.mp3"),
                           at("歌 曲.wma") + QChar(0) + QChar(0), at("README")});
    // The target already holds an entry, showing that readListFile appends rather than replaces.
    QStringList target = {QStringLiteral("/already/there.mp3")};
    EXPECT_TRUE(readListFile(outer, target));
    EXPECT_EQ(target, (QStringList{QStringLiteral("/already/there.mp3"), at("song.mp3"),
                                   at("a.b.mp3"), at("s?ng.mp3"), at("歌 曲.wma"), at("README")}));
}

// Lists as the player writes them and as other programs on Linux write them: every one
// reads to the same entries.
TEST_F(PlaylistFiles, ListsReadWhateverTheirEncodingLineEndsAndPathForms)
{
    const QString song = at("song.mp3");
    const QString chinese = at("歌 曲.wma");
    const QStringList entries = {song, chinese, at("README")};
    // The BOM that WriteBom writes marks the byte order, so both UTF-16 cases carry a BOM even
    // though only one case's label says so.
    const auto utf16 = [](const QString &text, QStringConverter::Encoding encoding) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        const QByteArray bytes = encoder.encode(text);
        return bytes;
    };
    const QString lines = song + QStringLiteral("\n") + chinese + QStringLiteral("\n") +
                          at("README") + QStringLiteral("\n");
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QStringList expected;
    } cases[] = {
        {"code page with CR LF",
         zirbel::platform::toAnsi(entries.join(QStringLiteral("\r\n"))) + "\r\n", entries},
        {"code page with CR alone", zirbel::platform::toAnsi(entries.join(QLatin1Char('\r'))),
         entries},
        {"UTF-8 with LF", lines.toUtf8(), entries},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + lines.toUtf8(), entries},
        {"UTF-16 with a byte-order mark", utf16(lines, QStringConverter::Utf16LE), entries},
        {"UTF-16 big-endian", utf16(lines, QStringConverter::Utf16BE), entries},
        {"mixed line ends, the last line unended",
         (song + QStringLiteral("\r\n") + chinese + QStringLiteral("\n\r") + at("README")).toUtf8(),
         entries},
        {"paths relative to the list's folder",
         QStringLiteral("song.mp3\n./歌 曲.wma\nmy.dir/../README\nmissing.mp3\n").toUtf8(),
         entries},
        {"file URLs, escaped or not",
         (QUrl::fromLocalFile(song).toString(QUrl::FullyEncoded) + QStringLiteral("\n") +
          QUrl::fromLocalFile(chinese).toString() + QStringLiteral("\nfile://") + at("README") +
          QStringLiteral("\nhttp://example.invalid/song.mp3\n"))
             .toUtf8(),
         entries},
        {"extended M3U directives are skipped",
         QStringLiteral("#EXTM3U\n#EXTINF:3,Artist - 歌\nsong.mp3\n#EXTINF:-1,x\n歌 曲.wma\n"
                        "README\n")
             .toUtf8(),
         entries},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFile(at("case.m3u"), c.bytes));
        QStringList target;
        EXPECT_TRUE(readListFile(at("case.m3u"), target));
        EXPECT_EQ(target, c.expected);
    }
}

// An .m3u8 is UTF-8 whatever its bytes: one line that is not (a name in Latin-1) does not
// make the whole list another encoding, as it does an .m3u. A .pls gives its FileN= entries
// in the order of N, relative ones from its own folder.
TEST_F(PlaylistFiles, AnM3u8IsUtf8AlwaysAndAPlsGivesItsFileEntriesInOrder)
{
    // The first line is UTF-8 and the second is not valid UTF-8; that second line names no
    // existing file in any reading, so it never appears in the expected results.
    const QByteArray mixed = QStringLiteral("歌 曲.wma\n").toUtf8() + "\xE9t\xE9.mp3\nsong.mp3\n";
    // Entries come in the order of N, not of the lines. The first File1 (a file URL to song.mp3)
    // wins over the later File1, so my.dir/README never appears. "file10 = README " still counts
    // despite the lower-case key and the spaces, and sorts after File3. File3 is missing and
    // dropped. Title, Length, NumberOfEntries and Version add nothing.
    const QByteArray pls = QStringLiteral("[playlist]\r\nNumberOfEntries=4\r\n"
                                          "File2=歌 曲.wma\r\nTitle2=歌\r\nLength2=3\r\n"
                                          "File1=%1\r\nTitle1=Song\r\n"
                                          "file10 = README \r\nFile3=missing.mp3\r\n"
                                          "File1=my.dir/README\r\nVersion=2\r\n")
                               .arg(QUrl::fromLocalFile(at("song.mp3")).toString())
                               .toUtf8();
    const struct
    {
        const char *name;
        QByteArray bytes;
        QStringList expected;
    } cases[] = {
        {"case.m3u8", mixed, {at("歌 曲.wma"), at("song.mp3")}},
        {"case.M3U8", "\xEF\xBB\xBF" + mixed, {at("歌 曲.wma"), at("song.mp3")}},
        // The same bytes as an .m3u read as the code page: the Chinese name is lost.
        {"case.m3u", mixed, {at("song.mp3")}},
        {"case.pls", pls, {at("song.mp3"), at("歌 曲.wma"), at("README")}},
        {"case.PLS",
         zirbel::platform::toAnsi(QString::fromUtf8(pls)),
         {at("song.mp3"), at("歌 曲.wma"), at("README")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(at(c.name), c.bytes));
        QStringList target;
        EXPECT_TRUE(readListFile(at(c.name), target));
        EXPECT_EQ(target, c.expected);
    }
    // Either is read in its place inside an M3U.
    ASSERT_TRUE(writeFile(at("outer.m3u"), "a.b.mp3\ncase.pls\ncase.m3u8\n"));
    QStringList target;
    EXPECT_TRUE(readListFile(at("outer.m3u"), target));
    EXPECT_EQ(target, (QStringList{at("a.b.mp3"), at("song.mp3"), at("歌 曲.wma"), at("README"),
                                   at("歌 曲.wma"), at("song.mp3")}));
}

TEST_F(PlaylistFiles, NestedListsAreFoundFromTheirOwnFolder)
{
    ASSERT_TRUE(QDir().mkpath(at("sub")));
    // The inner list's "../song.mp3" resolves from sub/, not from the outer list's folder.
    ASSERT_TRUE(writeFile(at("sub/inner.m3u"), "../song.mp3\n"));
    ASSERT_TRUE(writeFile(at("outer.m3u"), "README\nsub/inner.m3u\n歌 曲.wma\n"));
    QStringList target;
    EXPECT_TRUE(readListFile(at("outer.m3u"), target));
    EXPECT_EQ(target, (QStringList{at("README"), at("song.mp3"), at("歌 曲.wma")}));
}

TEST_F(PlaylistFiles, AListThatNamesItselfIsReadOnce)
{
    // a.m3u -> b.m3u -> a.m3u, and a.m3u also names itself.
    list("b.m3u", {at("README"), at("a.m3u")});
    const QString a = list("a.m3u", {at("song.mp3"), at("a.m3u"), at("b.m3u"), at("a.b.mp3")});
    QStringList target;
    EXPECT_TRUE(readListFile(a, target));
    // a.m3u is already being read when it names itself and when b.m3u names it back, so those
    // lines add nothing. Only song.mp3, b's README and a.b.mp3 remain.
    EXPECT_EQ(target, (QStringList{at("song.mp3"), at("README"), at("a.b.mp3")}));
}

TEST_F(PlaylistFiles, AListNamedWithNulsAfterItsPathIsTheSameList)
{
    // Lines that name a.m3u up to a NUL name a.m3u itself, whatever follows the NUL.
    QStringList lines = {at("song.mp3")};
    for (const char *tail : {"1.m3u", "2.m3u", "3.m3u", "4.m3u", "5.m3u", "6.m3u", "7.m3u"})
        lines << at("a.m3u") + QChar(0) + QString::fromLatin1(tail);
    lines << at("b.m3u") + QChar(0) + QStringLiteral("x.m3u");
    list("b.m3u", {at("README"), at("a.m3u") + QChar(0) + QStringLiteral("y.m3u")});
    const QString a = list("a.m3u", lines);
    QStringList target;
    EXPECT_TRUE(readListFile(a, target));
    EXPECT_EQ(target, (QStringList{at("song.mp3"), at("README")}));
}

TEST_F(PlaylistFiles, AMissingListFailsAndASavedListReadsBack)
{
    QStringList target;
    EXPECT_FALSE(readListFile(at("nowhere.m3u"), target));

    const QStringList paths = {at("song.mp3"), at("歌 曲.wma"), at("gone.mp3")};
    // The saved file must be the code-page bytes of the paths with CR LF after each, gone.mp3
    // included.
    ASSERT_TRUE(writeListFile(at("saved.m3u"), paths, true));
    EXPECT_EQ(readFile(at("saved.m3u")),
              zirbel::platform::toAnsi(paths.join(QStringLiteral("\r\n"))) + "\r\n");
    EXPECT_TRUE(readListFile(at("saved.m3u"), target));
    EXPECT_EQ(target, paths.first(2)) << "entries whose files are gone are written but not read";

    // A list whose code-page bytes are valid UTF-8 as well still reads back as written.
    ASSERT_TRUE(writeFile(at("路.mp3"), "x"));
    ASSERT_TRUE(writeListFile(at("saved.m3u"), {at("路.mp3")}, true));
    target.clear();
    EXPECT_TRUE(readListFile(at("saved.m3u"), target));
    EXPECT_EQ(target, QStringList{at("路.mp3")});
}

TEST_F(PlaylistFiles, ModelKeepsDisplayEntriesNumberedAndStopsAtTheEntryLimit)
{
    PlaylistModel model;
    // append returns how many entries it added. The missing gone.mp3 is still added and shows a
    // number with no name.
    EXPECT_EQ(model.append({at("song.mp3"), at("gone.mp3"), at("歌 曲.wma")}), 3);
    model.rebuildDisplayList();
    EXPECT_EQ(model.display(), (QStringList{QStringLiteral("1. song.mp3"), QStringLiteral("2. "),
                                            QStringLiteral("3. 歌 曲.wma")}));

    // An entry that failed to open leaves both lists, without renumbering the rest.
    model.removeAt(1);
    // The entry leaves both the paths and the display, and the remaining rows keep their old
    // numbers until renumberDisplay is called.
    model.removeDisplayAt(1);
    EXPECT_EQ(model.paths(), (QStringList{at("song.mp3"), at("歌 曲.wma")}));
    EXPECT_EQ(model.display(),
              (QStringList{QStringLiteral("1. song.mp3"), QStringLiteral("3. 歌 曲.wma")}));
    model.renumberDisplay(1, 0);
    EXPECT_EQ(model.display()[1], QStringLiteral("2. 歌 曲.wma"));

    QStringList many;
    for (int i = 0; i < PlaylistModel::kMaxEntries; ++i)
        many << QStringLiteral("/m/%1.mp3").arg(i);
    // The model already holds 2 entries, so only kMaxEntries - 2 of the many fit. Once the list is
    // full, a further append adds none.
    EXPECT_EQ(model.append(many), PlaylistModel::kMaxEntries - 2);
    EXPECT_EQ(model.count(), PlaylistModel::kMaxEntries);
    EXPECT_EQ(model.append({QStringLiteral("/m/more.mp3")}), 0);

    // A full list is rebuilt in shares: every entry keeps its number and its own name, the
    // files that are there among the many that are not.
    model.setPath(10000, at("song.mp3"));
    model.setPath(PlaylistModel::kMaxEntries - 1, at("歌 曲.wma"));
    model.rebuildDisplayList();
    ASSERT_EQ(model.display().size(), PlaylistModel::kMaxEntries);
    EXPECT_EQ(model.display()[0], QStringLiteral("1. song.mp3"));
    EXPECT_EQ(model.display()[9999], QStringLiteral("10000. "));
    EXPECT_EQ(model.display()[10000], QStringLiteral("10001. song.mp3"));
    EXPECT_EQ(model.display().last(), QStringLiteral("32767. 歌 曲.wma"));

    model.setCurrentIndex(5);
    model.clear();
    EXPECT_TRUE(model.isEmpty());
    EXPECT_TRUE(model.display().isEmpty());
    // clear empties both lists and puts the current index back to 0.
    EXPECT_EQ(model.currentIndex(), 0);
}

// A folder that many entries share is read once for all of them: each entry still shows the
// name the file system reports for it alone.
TEST_F(PlaylistFiles, DisplayEntriesOfAFolderReadOnceAreThoseOfEachEntry)
{
    PlaylistModel model;
    // The names come from the file system's own match for each entry. "s?ng.mp3" shows song.mp3
    // and "*.wma" shows the Chinese-named file. SONG.mp3, the folder, ".mp3" and the missing file
    // show no name. The NUL-suffixed path shows song.mp3.
    model.append({at("song.mp3"), at("s?ng.mp3"), at("*.wma"), at("gone.mp3"), at("folder.mp3"),
                  at(".mp3"), at("README"), at("a.b.mp3"), at("SONG.mp3"),
                  at("song.mp3") + QChar(0) + QStringLiteral("junk"), at("my.dir/README")});
    const QStringList expected = {QStringLiteral("1. song.mp3"),  QStringLiteral("2. song.mp3"),
                                  QStringLiteral("3. 歌 曲.wma"), QStringLiteral("4. "),
                                  QStringLiteral("5. "),          QStringLiteral("6. "),
                                  QStringLiteral("7. README"),    QStringLiteral("8. a.b.mp3"),
                                  QStringLiteral("9. "),          QStringLiteral("10. song.mp3"),
                                  QStringLiteral("11. README")};
    model.rebuildDisplayList();
    EXPECT_EQ(model.display(), expected);
    // Moving the last entry to the front and back again must leave every row as it was, so each
    // name stays with its own entry.
    model.moveEntry(10, 0);
    model.moveEntry(0, 10);
    EXPECT_EQ(model.display(), expected);
}

// The entries an add found to be files are shown by name in the rebuild that follows it
// without asking again; any edit in between, and every later rebuild, asks the file system.
TEST_F(PlaylistFiles, OnlyTheRebuildRightAfterAnAddTrustsWhatTheAddFound)
{
    ASSERT_TRUE(writeFile(at("b.mp3"), "x"));
    const QStringList paths = {at("song.mp3"), at("b.mp3"), at("README")};
    PlaylistModel model;
    // b.mp3 is removed after setPaths, so a row that still shows it comes from what setPaths was
    // given, not from a new check. The second argument is what the test varies.
    model.setPaths(paths, 1);
    ASSERT_TRUE(QFile::remove(at("b.mp3")));
    model.rebuildDisplayList();
    EXPECT_EQ(model.display(),
              (QStringList{QStringLiteral("1. song.mp3"), QStringLiteral("2. b.mp3"),
                           QStringLiteral("3. README")}));
    model.rebuildDisplayList();
    // A second rebuild checks the file system again and b.mp3 loses its name.
    EXPECT_EQ(model.display()[1], QStringLiteral("2. "));

    model.setPaths(paths, 0);
    // The edit between setPaths and the rebuild makes the rebuild check again, so b.mp3 shows no
    // name.
    model.setPath(2, at("README"));
    model.rebuildDisplayList();
    EXPECT_EQ(model.display()[1], QStringLiteral("2. "));
    model.setPaths(paths, 0);
    model.removeAt(2);
    model.rebuildDisplayList();
    EXPECT_EQ(model.display(), (QStringList{QStringLiteral("1. song.mp3"), QStringLiteral("2. ")}));
}

TEST(removeByMark, RemovesMarkedEntriesAndFindsTheCurrentOneAgain)
{
    const QStringList paths = {QStringLiteral("/m/1.mp3"), QStringLiteral("/m/2.mp3"),
                               QStringLiteral("/m/3.mp3"), QStringLiteral("/m/4.mp3")};
    struct Case
    {
        const char *what;
        std::vector<bool> selected;
        bool mark;
        int current;
        RemoveOutcome outcome;
        QStringList left;
        int currentAfter;
    } cases[] = {
        {"selected entries go, the playing one stays",
         {true, false, true, false},
         true,
         3,
         RemoveOutcome::Kept,
         {paths[1], paths[3]},
         1},
        {"unselected entries go",
         {true, false, true, false},
         false,
         2,
         RemoveOutcome::Kept,
         {paths[0], paths[2]},
         1},
        {"the playing entry removed",
         {false, true, false, false},
         true,
         1,
         RemoveOutcome::PlayFirst,
         {paths[0], paths[2], paths[3]},
         1},
        {"every entry marked: the player resets",
         {false, false, false, false},
         false,
         0,
         RemoveOutcome::Reset,
         paths,
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PlaylistModel model;
        model.setPaths(paths);
        model.rebuildDisplayList();
        model.setCurrentIndex(c.current);
        EXPECT_EQ(removeByMark(model, c.selected, c.mark), c.outcome);
        EXPECT_EQ(model.paths(), c.left);
        // The display shrinks together with the paths.
        EXPECT_EQ(model.display().size(), c.left.size());
        if (c.outcome == RemoveOutcome::Kept) {
            EXPECT_EQ(model.currentIndex(), c.currentAfter);
        }
    }
    PlaylistModel empty;
    // An empty model has nothing to remove.
    EXPECT_EQ(removeByMark(empty, {}, true), RemoveOutcome::Nothing);
}

} // namespace
