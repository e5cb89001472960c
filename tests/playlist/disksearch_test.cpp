/*
 * Tests how a disk search is planned and how a folder is scanned. diskSearchPasses splits the
 * typed input at "|" into parts, wraps each part as "*part*", and plans one pass per folder of the
 * scope for each part, carrying the skipped folders. The SkippedFolders fixture builds a real
 * temporary tree and runs scanFolder on it. It checks that skipped folders are not entered, even
 * through a symlink, and that brackets in a name pattern are plain characters.
 */
#include "playlist/disksearch.h"
#include "playlist/scanfolder.h"

#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel::playlist;
using Kind = SearchScope::Kind;

namespace {

// A pass written as "folder pattern" with its skipped folders after "-".
QStringList describe(const std::vector<ScanPass> &passes)
{
    QStringList lines;
    for (const ScanPass &pass : passes) {
        QString line = pass.folder + QLatin1Char(' ') + pass.pattern;
        // The " -" suffix is added only when the pass has skipped folders, so a pass without any
        // ends at its pattern.
        if (!pass.skipped.isEmpty())
            line += QStringLiteral(" -") + pass.skipped.join(QLatin1Char(','));
        lines << line;
    }
    return lines;
}

// The expected passes show the order: parts form the outer loop and folders the inner one, so
// "mp3" covers /m/ and /v/ before "wma" starts. Folders without a trailing slash get one ("/v"
// becomes "/v/"), and an empty part becomes "**". For AllDrives, each drive skips the other drives
// after /proc/, so the "/" pass does not walk into /home/.
TEST(diskSearchPasses, EachPartGoesOverTheWholeScopeInOrder)
{
    struct Case
    {
        const char *behaviour;
        const char *input;
        SearchScope scope;
        QStringList passes;
    } cases[] = {
        {"two parts, two passes",
         "mp3|wma",
         {Kind::Folders, QStringLiteral("/m/|/v")},
         {QStringLiteral("/m/ *mp3* -/proc/"), QStringLiteral("/v/ *mp3* -/proc/"),
          QStringLiteral("/m/ *wma* -/proc/"), QStringLiteral("/v/ *wma* -/proc/")}},
        {"a trailing bar adds a pass taking everything",
         "mp3|",
         {Kind::Drive, QStringLiteral("/data")},
         {QStringLiteral("/data/ *mp3* -/proc/"), QStringLiteral("/data/ ** -/proc/")}},
        {"an empty folder is the root",
         "a",
         {Kind::Folders, QStringLiteral("/m/||/v/|")},
         {QStringLiteral("/m/ *a* -/proc/"), QStringLiteral("/ *a* -/proc/"),
          QStringLiteral("/v/ *a* -/proc/"), QStringLiteral("/ *a* -/proc/")}},
        {"every drive in order, each passing by the others",
         "a",
         {Kind::AllDrives, QString()},
         {QStringLiteral("/ *a* -/proc/,/home/,/media/usb/"),
          QStringLiteral("/home/ *a* -/proc/,/,/media/usb/"),
          QStringLiteral("/media/usb/ *a* -/proc/,/,/home/")}},
        {"no scope, no pass", "a|b", {Kind::Nowhere, QString()}, {}},
    };
    // These mount points appear only in the AllDrives case. The Drive case's "/data/" comes from
    // the scope text instead.
    const QStringList drives = {QStringLiteral("/"), QStringLiteral("/home/"),
                                QStringLiteral("/media/usb/")};
    for (const Case &c : cases) {
        // The "/proc/" list is skipped in every pass and always comes first in its skipped list.
        EXPECT_EQ(describe(diskSearchPasses(QString::fromUtf8(c.input), c.scope, drives,
                                            {QStringLiteral("/proc/")})),
                  c.passes)
            << c.behaviour;
    }
}

// A drive with a pseudo file system and another drive mounted inside it, played by
// folders: root/{a.mp3, proc/p.mp3, home/h.mp3, up -> home}.
class SkippedFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // "[x] b.mp3" has brackets in its name, for the pattern test below.
        for (const char *name : {"a.mp3", "proc/p.mp3", "home/h.mp3", "[x] b.mp3"}) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(at(name)).path()));
            ASSERT_TRUE(zirbel::test::writeFile(at(name), "x"));
        }
        // The link "up" gives a second path into home, so a skipped folder could otherwise be
        // reached through it.
        ASSERT_TRUE(QFile::link(at("home"), at("up")));
    }
    QString at(const char *relative) const
    {
        return m_dir.path() + QLatin1Char('/') + QString::fromUtf8(relative);
    }
    QStringList scan(const QString &folder, const QString &pattern, const QStringList &skipped)
    {
        // The flag is put in the kGoOn state before the scan. The results are sorted because
        // directory listing order is not fixed.
        ScanFlag flag;
        flag.set(ScanFlag::kGoOn);
        QStringList results;
        scanFolder(folder, pattern, flag, results, skipped);
        results.sort();
        return results;
    }

    QTemporaryDir m_dir;
};

TEST_F(SkippedFolders, ASkippedFolderIsNeverEnteredByAnyPathButCanBeScannedItself)
{
    const QStringList skipped = {at("proc/"), at("home/")};
    // No file from proc/, from home/, or from up/ (which leads to home) appears. "**" takes every
    // other file.
    EXPECT_EQ(scan(at(""), QStringLiteral("**"), skipped),
              (QStringList{at("[x] b.mp3"), at("a.mp3")}));
    // The start folder itself is scanned even though it is in the skipped list.
    EXPECT_EQ(scan(at("home/"), QStringLiteral("**"), skipped), QStringList{at("home/h.mp3")});
}

TEST_F(SkippedFolders, BracketsInTheNamePatternAreOrdinaryCharacters)
{
    EXPECT_EQ(scan(at(""), QStringLiteral("*[x]*"), {}), QStringList{at("[x] b.mp3")});
    // As a character class, "*[ab]*" would match a.mp3 and "[x] b.mp3". The empty result shows
    // that brackets are matched literally here.
    EXPECT_EQ(scan(at(""), QStringLiteral("*[ab]*"), {}), QStringList{});
}

} // namespace
