/*
 * Tests the playlist's folder scan and its four ways of adding media, on a real temporary tree
 * that MediaTree builds. The tree holds plain files, files named like media and not, hidden names,
 * a link to a file, a link back to the root and a second link to sub. The scanFolder tests check
 * what is taken, the depth-first folder order and stopping. AddingMedia then runs addMediaFiles,
 * addMediaFolder, dropOnPlayer and dropOnPlaylist against a PlaylistModel, checking the resulting
 * paths and the AddOutcome's rebuild flag and play index, where -1 means nothing is started.
 */
#include "playlist/addmedia.h"
#include "playlist/playlistmodel.h"
#include "playlist/scanfolder.h"

#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace zirbel::playlist;
using zirbel::test::writeFile;

namespace {

// A media tree in a folder whose path holds no ".":
//   b.mp3 a.WAV README list.m3u notes.txt .hidden.mp3 link.mp3 -> b.mp3
//   e.Opus f.mkv g.m3u8 h.pls   today's types; song.lrc x.flac2 y.  are no media
//   .dots/x.mp3                 never entered
//   sub/c.mp3  sub/deeper/d.mid  sub/loop -> the root
//   my.dir/e.mp3  my.dir/README  (README's last "." lies in the folder name)
//   alias -> sub                 the same folder again, visited once
class MediaTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A '.' in the temporary path would sit in every file's path, so names with no dot, such
        // as README, would no longer look extensionless and the expected results would shift.
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_FALSE(m_dir.path().contains(QLatin1Char('.'))) << m_dir.path().toStdString();
        for (const char *name :
             {"b.mp3", "a.WAV", "README", "list.m3u", "notes.txt", ".hidden.mp3", ".dots/x.mp3",
              "sub/c.mp3", "sub/deeper/d.mid", "my.dir/e.mp3", "my.dir/README", "e.Opus", "f.mkv",
              "g.m3u8", "h.pls", "song.lrc", "x.flac2", "y."}) {
            // Each name's folder is made first, so nested names like sub/deeper/d.mid get their
            // whole path.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(at(name)).path()));
            ASSERT_TRUE(writeFile(at(name), "x"));
        }
        // The links come after the files: link.mp3 points to b.mp3, sub/loop leads back to the
        // root and so forms a cycle, and alias is sub under a second path.
        ASSERT_TRUE(QFile::link(at("b.mp3"), at("link.mp3")));
        ASSERT_TRUE(QFile::link(root(), at("sub/loop")));
        ASSERT_TRUE(QFile::link(at("sub"), at("alias")));
    }
    // Ends in '/', the form in which the scan reports folders, so root() compares directly with
    // folderOf() results and with entered folders.
    QString root() const { return m_dir.path() + QLatin1Char('/'); }
    QString at(const char *relative) const { return root() + QString::fromUtf8(relative); }

    // The callback captures flag by reference, so setting kStop while a folder is being entered is
    // seen by the running scanFolder. When entered is given, it hears of each folder first.
    QStringList scan(const std::function<void(const QString &)> &entered = {}) const
    {
        ScanFlag flag;
        flag.set(ScanFlag::kGoOn);
        QStringList results;
        scanFolder(root(), QStringLiteral("*"), flag, results, [&](const QString &folder) {
            if (entered)
                entered(folder);
            if (folder.endsWith(QLatin1String("/sub/")) && m_stopAtSub)
                flag.set(ScanFlag::kStop);
        });
        return results;
    }

    // In /tmp itself, not in a TMPDIR whose path may hold a ".".
    QTemporaryDir m_dir{QStringLiteral("/tmp/scan-XXXXXX")};
    bool m_stopAtSub = false;
};

QString folderOf(const QString &path)
{
    // Keeps the trailing slash: for root + "sub/c.mp3" it returns root + "sub/".
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

TEST_F(MediaTree, ScanTakesOrdinaryMediaFilesFolderByFolderDepthFirst)
{
    const QStringList results = scan();

    QStringList sorted = results;
    sorted.sort();
    // The folder reached again through "alias" or "loop" gives nothing twice.
    QStringList expected = {
        at("b.mp3"),    at("a.WAV"),     at("README"),           at("list.m3u"),
        at("link.mp3"), at("sub/c.mp3"), at("sub/deeper/d.mid"), at("my.dir/e.mp3"),
        at("e.Opus"),   at("f.mkv"),     at("g.m3u8"),           at("h.pls")};
    // If sub/c.mp3 is missing, the folder was reached through alias, so entries 5 and 6 (c.mp3 and
    // d.mid) are expected under alias/ instead.
    const bool viaAlias = !results.contains(at("sub/c.mp3"));
    if (viaAlias) { // the link was listed before the folder itself
        expected.replace(5, at("alias/c.mp3"));
        expected.replace(6, at("alias/deeper/d.mid"));
    }
    expected.sort();
    EXPECT_EQ(sorted, expected);

    // A folder's own files come first and together, in the file system's order, then its
    // subfolders' one whole subtree after the other.
    QStringList folders;
    // A folder that starts a run must not have had a run before, so each folder's files arrive in
    // one block.
    for (const QString &path : results) {
        if (folders.isEmpty() || folders.last() != folderOf(path)) {
            EXPECT_FALSE(folders.contains(folderOf(path))) << path;
            folders << folderOf(path);
        }
    }
    EXPECT_EQ(folders.first(), root());
    // The root's results, taken in order, must match the unsorted directory listing filtered to
    // those names, so the scan keeps the file system's order.
    const QStringList listing =
        QDir(root()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    QStringList rootFiles;
    for (const QString &path : results) {
        if (folderOf(path) == root())
            rootFiles << path.mid(root().size());
    }
    QStringList listed;
    for (const QString &name : listing) {
        if (rootFiles.contains(name))
            listed << name;
    }
    EXPECT_EQ(rootFiles, listed);
    const QString sub = viaAlias ? at("alias/") : at("sub/");
    // deeper/ must be the very next folder after sub/ (or alias/), so sub's subtree is finished
    // before a sibling starts.
    EXPECT_EQ(folders.indexOf(sub) + 1, folders.indexOf(sub + QStringLiteral("deeper/")))
        << "a folder's subtree is scanned before its next sibling";
}

TEST_F(MediaTree, AStoppedScanLooksAtNoFurtherFolder)
{
    m_stopAtSub = true;
    QStringList entered;
    const QStringList results = scan([&](const QString &folder) { entered << folder; });
    // Every result's folder must have been entered before sub/, and nothing inside sub/ may be
    // taken.
    const qsizetype stop = entered.indexOf(at("sub/"));
    ASSERT_GE(stop, 0);
    for (const QString &path : results) {
        EXPECT_LT(entered.indexOf(folderOf(path)), stop) << path;
        EXPECT_FALSE(path.contains(QLatin1String("/sub/"))) << path;
    }
    EXPECT_TRUE(results.contains(at("b.mp3"))) << "the first folder was done before the stop";
    EXPECT_FALSE(results.contains(at("sub/deeper/d.mid")));
}

TEST_F(MediaTree, APatternNarrowsTheFilesButNotTheFolders)
{
    ScanFlag flag;
    flag.set(ScanFlag::kGoOn);
    QStringList results;
    // Only c.mp3 comes back, although the pattern's C is upper case and the folder sub does not
    // match it, so folders are entered whatever the pattern.
    scanFolder(root(), QStringLiteral("*C*"), flag, results);
    results.sort();
    const QString c = results.value(0);
    EXPECT_EQ(results.size(), 1);
    EXPECT_TRUE(c == at("sub/c.mp3") || c == at("alias/c.mp3")) << c;

    // A scan that starts stopped takes nothing.
    results.clear();
    flag.set(ScanFlag::kStop);
    scanFolder(root(), QStringLiteral("*"), flag, results);
    EXPECT_TRUE(results.isEmpty());
}

class AddingMedia : public MediaTree
{
protected:
    PlaylistModel m_model;
    // Scans a whole folder with the pattern "*" and no stop; the drop functions are given this to
    // expand dropped folders.
    FolderScan m_scan = [](const QString &folder) {
        ScanFlag flag;
        flag.set(ScanFlag::kGoOn);
        QStringList results;
        scanFolder(folder, QStringLiteral("*"), flag, results);
        return results;
    };
};

TEST_F(AddingMedia, FileDialogModesAppendReplaceAndChooseWhatPlays)
{
    ASSERT_TRUE(writeFile(at("two.m3u"), (at("sub/c.mp3") + QStringLiteral("\n") +
                                          at("my.dir/e.mp3") + QStringLiteral("\n"))
                                             .toUtf8()));
    ASSERT_TRUE(writeFile(at("none.m3u"), "#EXTM3U\nnowhere.mp3\n"));
    const QString b = at("b.mp3");
    const QString a = at("a.WAV");
    const QString typed = at("typed but missing.mp3");
    // before is the list going in, chosen the files picked, after the list expected, rebuild
    // whether the display must be rebuilt, and play the index to start, or -1 for none.
    struct Case
    {
        const char *what;
        QStringList before;
        AddFiles mode;
        QStringList chosen;
        QStringList after;
        bool rebuild;
        int play;
    } cases[] = {
        {"add to an empty list plays the first", {}, AddFiles::Add, {b, a}, {b, a}, true, 0},
        {"add plays the first new entry",
         {b},
         AddFiles::Add,
         {b, a, typed},
         {b, a, typed},
         true,
         1},
        {"adding only known entries changes nothing",
         {b, a},
         AddFiles::Add,
         {a},
         {b, a},
         false,
         -1},
        {"quiet add plays nothing", {b}, AddFiles::AddQuietly, {a}, {b, a}, true, -1},
        {"quiet add to an empty list plays the first", {}, AddFiles::AddQuietly, {a}, {a}, true, 0},
        {"open replaces the list with a list's entries",
         {b, a},
         AddFiles::Open,
         {at("two.m3u")},
         {at("sub/c.mp3"), at("my.dir/e.mp3")},
         true,
         0},
        {"open with a list of nothing usable empties the list",
         {b},
         AddFiles::Open,
         {at("none.m3u")},
         {},
         true,
         0},
        {"open of a known entry plays it again", {b}, AddFiles::Open, {b}, {b}, true, 0},
    };
    // In the second case b is already listed, so a and typed are appended and play is 1, a's
    // index; typed is kept although no such file exists. none.m3u yields no usable entry, so Open
    // leaves an empty list yet still asks for a rebuild and play 0.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_model.setPaths(c.before);
        const AddOutcome outcome = addMediaFiles(m_model, c.chosen, c.mode);
        EXPECT_EQ(m_model.paths(), c.after);
        EXPECT_EQ(outcome.rebuild, c.rebuild);
        EXPECT_EQ(outcome.play, c.play);
    }
}

TEST_F(AddingMedia, FolderModesReplaceOnlyWhenTheScanFoundSomething)
{
    const QString b = at("b.mp3");
    const QString old = at("old.mp3");
    ASSERT_TRUE(writeFile(old, "x"));
    ASSERT_TRUE(writeFile(at("list.m3u"), "README\nb.mp3\n"));

    m_model.setPaths({old});
    // An empty scan result is the only case here that leaves the list alone and asks for no
    // rebuild.
    AddOutcome outcome = addMediaFolder(m_model, {}, AddFolder::Open);
    EXPECT_FALSE(outcome.rebuild);
    EXPECT_EQ(m_model.paths(), QStringList{old}) << "an empty folder leaves the list alone";

    // list.m3u's relative lines are resolved against its own folder. README takes the list's place
    // and the list's b.mp3 is dropped as already present, giving b, README, c.mp3.
    outcome = addMediaFolder(m_model, {b, at("list.m3u"), at("sub/c.mp3")}, AddFolder::Open);
    EXPECT_EQ(m_model.paths(), (QStringList{b, at("README"), at("sub/c.mp3")}))
        << "lists found are read in their place, duplicates dropped";
    EXPECT_TRUE(outcome.rebuild);
    EXPECT_EQ(outcome.play, 0);

    // old is appended, and b, already listed, is dropped.
    outcome = addMediaFolder(m_model, {old, b}, AddFolder::Add);
    EXPECT_EQ(m_model.paths(), (QStringList{b, at("README"), at("sub/c.mp3"), old}));
    EXPECT_EQ(outcome.play, -1) << "adding to a list plays nothing";
    // The rebuild after the add asks again about the entries the list held before, not
    // about those the folder just gave.
    ASSERT_TRUE(QFile::remove(at("README")));
    // With README gone, the rebuilt display shows its number with an empty name, "2. ", while the
    // other entries keep theirs.
    m_model.rebuildDisplayList();
    EXPECT_EQ(m_model.display(),
              (QStringList{QStringLiteral("1. b.mp3"), QStringLiteral("2. "),
                           QStringLiteral("3. c.mp3"), QStringLiteral("4. old.mp3")}));

    m_model.setPaths({});
    // Adding to an empty list starts its first entry, at index 0.
    EXPECT_EQ(addMediaFolder(m_model, {b}, AddFolder::Add).play, 0);
}

TEST_F(AddingMedia, ADropOnThePlayerReplacesTheListWithFilesListsAndFolders)
{
    ASSERT_TRUE(writeFile(at("list.m3u"), "README\n"));
    ASSERT_TRUE(writeFile(at("h.pls"), "[playlist]\nFile1=f.mkv\nNumberOfEntries=1\n"));
    m_model.setPaths({at("b.mp3"), at("a.WAV"), at("b.mp3")});
    // With no files, the list stays but its duplicate b.mp3 is removed, leaving two entries.
    AddOutcome outcome = dropOnPlayer(m_model, std::nullopt, m_scan);
    EXPECT_EQ(m_model.paths(), (QStringList{at("b.mp3"), at("a.WAV")}))
        << "a drop of no files keeps the list, without duplicates";
    EXPECT_EQ(outcome.play, 0);

    // m_scan expands my.dir to e.mp3 alone, and each list is read in its place: list.m3u gives
    // README and h.pls gives f.mkv.
    outcome = dropOnPlayer(
        m_model, QStringList{at("a.WAV"), at("my.dir"), at("list.m3u"), at("h.pls")}, m_scan);
    EXPECT_EQ(m_model.paths(),
              (QStringList{at("a.WAV"), at("my.dir/e.mp3"), at("README"), at("f.mkv")}));
    EXPECT_TRUE(outcome.rebuild);
    EXPECT_EQ(outcome.play, 0);
}

TEST_F(AddingMedia, ADropOnTheListLandsAtTheHoverIndexInReverseOrder)
{
    const QStringList three = {at("b.mp3"), at("a.WAV"), at("README")};
    const QStringList start = {at("sub/c.mp3"), at("my.dir/e.mp3"), at("sub/deeper/d.mid"),
                               at("link.mp3")};
    m_model.setPaths(start);
    m_model.setCurrentIndex(2);
    // The three land at index 2 in reverse order, and the current entry d.mid moves from 2 to 5,
    // three places on.
    AddOutcome outcome = dropOnPlaylist(m_model, three, 2, m_scan);
    EXPECT_EQ(m_model.paths(),
              (QStringList{start[0], start[1], three[2], three[1], three[0], start[2], start[3]}));
    EXPECT_EQ(outcome.play, -1);
    EXPECT_EQ(m_model.currentIndex(), 5) << "the current entry is found again by its path";

    m_model.setPaths(start);
    // 65536 lies past every entry, so the drop is appended in its own order.
    dropOnPlaylist(m_model, three, 65536, m_scan);
    EXPECT_EQ(m_model.paths(), start + three) << "outside every entry: appended in order";

    m_model.setPaths({});
    outcome = dropOnPlaylist(m_model, three, 65536, m_scan);
    EXPECT_EQ(outcome.play, 0) << "an empty list starts its first entry";
}

TEST_F(AddingMedia, ADroppedListGoesToTheHoverIndexWithoutOpeningNestedLists)
{
    ASSERT_TRUE(writeFile(at("inner.m3u"), "b.mp3\n"));
    ASSERT_TRUE(writeFile(at("dropped.m3u"), "b.mp3\nnowhere.mp3\ninner.m3u\nREADME\n"));
    m_model.setPaths({at("sub/c.mp3"), at("my.dir/e.mp3")});
    // The dropped list's usable entries b.mp3, inner.m3u and README go in at index 1 in reverse
    // order. nowhere.mp3 is left out, and inner.m3u stays an entry rather than being opened.
    dropOnPlaylist(m_model, QStringList{at("dropped.m3u")}, 1, m_scan);
    EXPECT_EQ(m_model.paths(), (QStringList{at("sub/c.mp3"), at("README"), at("inner.m3u"),
                                            at("b.mp3"), at("my.dir/e.mp3")}));
}

} // namespace
