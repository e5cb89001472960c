/*
 * Tests the helpers that act on one media file: the save-as filter, a copy that reports progress
 * and can be cancelled, the path a rename produces, a rename that never replaces, and how
 * removeDeletedEntry edits a PlaylistModel once an entry's file is gone. The MediaFiles fixture
 * gives each test a fresh temporary folder. Its make writes a file there and returns the path, and
 * files() lists what the folder holds at the end. The RemoveDeletedEntry test makes its own folder
 * and builds a new model for each case, so the cases cannot affect one another.
 */
#include "platform/files.h"
#include "playlist/mediafiles.h"
#include "playlist/playlistmodel.h"

#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel;
using namespace zirbel::playlist;
using zirbel::test::readFile;
using zirbel::test::writeFile;

namespace {

class MediaFiles : public ::testing::Test
{
protected:
    // ASSERT in SetUp skips the test body when the temporary folder could not be made, so no test
    // runs against a missing directory.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString at(const QString &name) const { return m_dir.filePath(name); }
    // Writes one byte by default. The write is checked with EXPECT, not ASSERT, so a failed write
    // is reported but the path is still returned to the caller.
    QString make(const QString &name, const QByteArray &bytes = "x")
    {
        EXPECT_TRUE(writeFile(at(name), bytes));
        return at(name);
    }
    // QDir::Hidden is included so that a dot-named leftover, such as a temporary from a cancelled
    // copy, would show up in the listing. QDir::Files keeps folders and the "." and ".." entries
    // out.
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_dir;
};

// The filter is the label followed by a pattern built from the file's extension. A name with no
// extension gets "*" in both places.
TEST_F(MediaFiles, TheSaveFilterFollowsTheExtension)
{
    EXPECT_EQ(saveAsFilter(make(QStringLiteral("a.mp3"))),
              QStringLiteral("媒体文件(*.mp3) (*.mp3)"));
    EXPECT_EQ(saveAsFilter(make(QStringLiteral("noext"))), QStringLiteral("媒体文件(*) (*)"));
}

TEST_F(MediaFiles, ACopyIsWholeOrNothingUnderTheChosenName)
{
    // 3 << 20 is 3,145,728 bytes, large enough that a block-wise copy reports progress more than
    // once. The last byte is made different from the rest so that the file's tail can be told
    // apart from its body.
    QByteArray bytes(3 << 20, 'a');
    bytes[bytes.size() - 1] = 'z';
    const QString source = make(QStringLiteral("a.mp3"), bytes);
    QString why;
    std::vector<qint64> seen;
    // The target is "b" with no extension. The final listing shows that the copy lands under
    // exactly this name, with nothing appended.
    ASSERT_EQ(copyMediaFile(
                  source, at(QStringLiteral("b")),
                  [&](qint64 done, qint64 total) {
                      // Every progress call must report the source's full size as the total.
                      EXPECT_EQ(total, bytes.size());
                      seen.push_back(done);
                      return true;
                  },
                  &why),
              CopyOutcome::Copied)
        << why;
    EXPECT_EQ(readFile(at(QStringLiteral("b"))), bytes);
    // The last progress report must equal the whole size, so the final block is reported as well.
    EXPECT_EQ(seen.back(), bytes.size());
    EXPECT_GT(seen.size(), 1u) << "progress comes block by block";

    // Cancelled half-way over an existing file: the old file stays whole, no temporary file.
    const QString old = make(QStringLiteral("old.mp3"), "old");
    // The callback returns false once done reaches 1 << 20 (1,048,576 bytes), about a third of the
    // way through the 3 MiB source. The copy must then report Cancelled.
    EXPECT_EQ(copyMediaFile(
                  source, old, [](qint64 done, qint64) { return done < (1 << 20); }, &why),
              CopyOutcome::Cancelled);
    EXPECT_EQ(readFile(old), QByteArray("old"));

    // A source that cannot be read: nothing is made.
    EXPECT_EQ(copyMediaFile(at(QStringLiteral("gone.mp3")), at(QStringLiteral("c.mp3")), {}, &why),
              CopyOutcome::Failed);
    // A failed copy must leave a reason in why.
    EXPECT_FALSE(why.isEmpty());
    // Neither c.mp3 nor a temporary from the cancelled copy may remain. Only the three files the
    // test made are listed, in name order.
    EXPECT_EQ(files(), (QStringList{QStringLiteral("a.mp3"), QStringLiteral("b"),
                                    QStringLiteral("old.mp3")}));
}

// Each case pairs the text a user types with the expected path. The result stays in a.mp3's folder
// and gets ".mp3" appended, unless the answer already ends in it in any letter case. So "a.MP3"
// gives a itself, "b.mp3.mp3" cuts only one ".mp3", and "b.wav" becomes "b.wav.mp3". An answer
// with a slash, or an empty answer, gives an empty path.
TEST_F(MediaFiles, TheRenamedPathKeepsFolderAndExtension)
{
    const QString a = make(QStringLiteral("a.mp3"));
    const struct
    {
        const char *behaviour;
        const char *answer;
        QString path;
    } cases[] = {
        {"a new name", "b", at(QStringLiteral("b.mp3"))},
        {"the extension typed in other case is cut", "a.MP3", a},
        {"only the last extension is cut", "b.mp3.mp3", at(QStringLiteral("b.mp3.mp3"))},
        {"another extension is part of the name", "b.wav", at(QStringLiteral("b.wav.mp3"))},
        {"a slash would move the file elsewhere", "../b", QString()},
        {"empty", "", QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(renamedPath(a, QString::fromUtf8(c.answer)), c.path) << c.behaviour;
}

TEST_F(MediaFiles, ARenameNeverReplacesAndKeepsPermissions)
{
    const QString a = make(QStringLiteral("a.mp3"), "a");
    const QString b = make(QStringLiteral("b.mp3"), "b");
    QString why;
    // A rename onto an existing b.mp3 must fail, give a reason, and leave both files' contents as
    // they were.
    EXPECT_FALSE(platform::renameNoReplace(a, b, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(readFile(a), QByteArray("a"));
    EXPECT_EQ(readFile(b), QByteArray("b"));

    // Taking write permission away from the source shows whether the rename carries permissions
    // over to the new name.
    ASSERT_TRUE(QFile::setPermissions(a, QFile::ReadOwner | QFile::ReadUser));
    ASSERT_TRUE(platform::renameNoReplace(a, at(QStringLiteral("c.mp3"))));
    EXPECT_FALSE(QFileInfo::exists(a));
    // Masking with WriteOwner and comparing with empty Permissions checks that the renamed file is
    // still not writable by its owner.
    EXPECT_EQ(QFile::permissions(at(QStringLiteral("c.mp3"))) & QFile::WriteOwner,
              QFile::Permissions());
}

// The playlist a b c d with the current entry given; entry p's file is gone.
struct DeleteCase
{
    const char *behaviour;
    // How many of the four files a to d the playlist holds, taken from the front.
    int entries;
    int current;
    // Index of the entry whose file was deleted.
    int p;
    DeleteOutcome outcome;
    QStringList display; // after the removal
    // The current index expected afterwards. For PlayNext it is the index just before the entry
    // that should play next, and -1 when that entry is the new first one.
    int currentAfter;
};

// The files exist, so that each row shows its name and the rows tell which entry went.
TEST(RemoveDeletedEntry, TheListAndTheCurrentIndexFollow)
{
    // Builds the expected display rows from UTF-8 literals.
    const auto rows = [](std::initializer_list<const char *> names) {
        QStringList display;
        for (const char *name : names)
            display << QString::fromUtf8(name);
        return display;
    };
    // Example for the first case: with a b c d and entry 1 playing, b's file goes. The rows are
    // renumbered to a, c, d and the current index becomes 0, so Next moves on to c. In the Kept
    // case where entry 0 goes, the playing c slides from index 2 to 1. The Reset case leaves a
    // single-entry list untouched.
    const DeleteCase cases[] = {
        {"the playing entry: the one after it plays next", 4, 1, 1, DeleteOutcome::PlayNext,
         rows({"1. a.mp3", "2. c.mp3", "3. d.mp3"}), 0},
        {"the playing entry at the end: entry 0 plays next", 4, 3, 3, DeleteOutcome::PlayNext,
         rows({"1. a.mp3", "2. b.mp3", "3. c.mp3"}), 2},
        {"the first entry playing: Next starts the new first", 4, 0, 0, DeleteOutcome::PlayNext,
         rows({"1. b.mp3", "2. c.mp3", "3. d.mp3"}), -1},
        {"an entry before the playing one", 4, 2, 0, DeleteOutcome::Kept,
         rows({"1. b.mp3", "2. c.mp3", "3. d.mp3"}), 1},
        {"an entry after the playing one", 4, 1, 2, DeleteOutcome::Kept,
         rows({"1. a.mp3", "2. b.mp3", "3. d.mp3"}), 1},
        {"the only entry is left to the reset", 1, 0, 0, DeleteOutcome::Reset, rows({"1. a.mp3"}),
         0},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList paths;
    for (const char *name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"}) {
        paths << dir.filePath(QLatin1String(name));
        ASSERT_TRUE(writeFile(paths.last(), "x"));
    }
    for (const DeleteCase &c : cases) {
        PlaylistModel list;
        // paths.first(n) takes the first n of the four files, so each case starts from a fresh
        // prefix of the same files.
        list.setPaths(paths.first(c.entries));
        list.rebuildDisplayList();
        list.setCurrentIndex(c.current);
        // The current entry's path is taken before the removal, so Kept cases can check that the
        // same file is still current after the indexes shift.
        const QString kept = list.path(c.current);
        EXPECT_EQ(removeDeletedEntry(list, c.p), c.outcome) << c.behaviour;
        EXPECT_EQ(list.display(), c.display) << c.behaviour;
        EXPECT_EQ(list.currentIndex(), c.currentAfter) << c.behaviour;
        if (c.outcome == DeleteOutcome::Kept) {
            EXPECT_EQ(list.currentPath(), kept) << c.behaviour;
        }
        // A Reset leaves the entry in the list for the reset to handle, so the absence check
        // applies only to the other outcomes.
        if (c.outcome != DeleteOutcome::Reset) {
            EXPECT_FALSE(list.paths().contains(paths[c.p])) << c.behaviour;
        }
    }
}

} // namespace
