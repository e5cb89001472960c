#include "playlist/listfile.h"
#include "playlist/pathpart.h"
#include "playlist/playlistmodel.h"

#include "platform/textcodec.h"
#include "support/testsupport.h"

#include <QDir>
#include <QTemporaryDir>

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
        for (const char *name : {"song.mp3", "a.b.mp3", "README", ".mp3", "歌 曲.wma"})
            ASSERT_TRUE(writeFile(at(name), "x"));
        ASSERT_TRUE(QDir().mkpath(at("my.dir")));
        ASSERT_TRUE(writeFile(at("my.dir/README"), "x"));
        ASSERT_TRUE(QDir().mkpath(at("folder.mp3")));
    }
    QString at(const char *relative) const
    {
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
        EXPECT_EQ(PathPart(path, 1), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(PathPart(path, 2), QString::fromUtf8(c.extension)) << c.path;
    }
    // A NUL ends the tested path.
    EXPECT_EQ(PathPart(at("song.mp3") + QChar(0) + QStringLiteral("junk"), 1),
              QStringLiteral("song"));
}

TEST(RemoveDuplicates, KeepsFirstOccurrencesInOrderComparingExactly)
{
    QStringList list = {QStringLiteral("/m/A.MP3"), QStringLiteral("/m/a.mp3"),
                        QStringLiteral("/m/b.mp3"), QStringLiteral("/m/A.MP3"),
                        QStringLiteral("/m/b.mp3")};
    RemoveDuplicates(list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("/m/A.MP3"), QStringLiteral("/m/a.mp3"),
                                 QStringLiteral("/m/b.mp3")}));
}

TEST_F(PlaylistFiles, ReadsListsLineByLineTakingOnlyOrdinaryFilesWithANamePart)
{
    const QString nested = list("inner.M3U", {at("a.b.mp3")});
    const QString outer =
        list("outer.m3u", {QStringLiteral("#EXTM3U"), at("song.mp3"), QString(), nested,
                           at("missing.mp3"), at("folder.mp3"), at(".mp3"), at("s?ng.mp3"),
                           at("歌 曲.wma") + QChar(0) + QChar(0), at("README")});
    QStringList target = {QStringLiteral("/already/there.mp3")};
    EXPECT_TRUE(ReadListFile(outer, target));
    EXPECT_EQ(target, (QStringList{QStringLiteral("/already/there.mp3"), at("song.mp3"),
                                   at("a.b.mp3"), at("s?ng.mp3"), at("歌 曲.wma"), at("README")}));
}

TEST_F(PlaylistFiles, LineEndsAreCrOrCrLfButNeverALoneLf)
{
    QStringList fromCr;
    EXPECT_TRUE(ReadListFile(list("cr.m3u", {at("song.mp3"), at("README")}, "\r"), fromCr));
    EXPECT_EQ(fromCr, (QStringList{at("song.mp3"), at("README")}));

    QStringList fromLf;
    EXPECT_TRUE(ReadListFile(list("lf.m3u", {at("song.mp3"), at("README")}, "\n"), fromLf));
    EXPECT_TRUE(fromLf.isEmpty()) << "one long line naming no file";
}

TEST_F(PlaylistFiles, AListThatNamesItselfIsReadOnce)
{
    // a.m3u -> b.m3u -> a.m3u, and a.m3u also names itself.
    list("b.m3u", {at("README"), at("a.m3u")});
    const QString a = list("a.m3u", {at("song.mp3"), at("a.m3u"), at("b.m3u"), at("a.b.mp3")});
    QStringList target;
    EXPECT_TRUE(ReadListFile(a, target));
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
    EXPECT_TRUE(ReadListFile(a, target));
    EXPECT_EQ(target, (QStringList{at("song.mp3"), at("README")}));
}

TEST_F(PlaylistFiles, AMissingListFailsAndASavedListReadsBack)
{
    QStringList target;
    EXPECT_FALSE(ReadListFile(at("nowhere.m3u"), target));

    const QStringList paths = {at("song.mp3"), at("歌 曲.wma"), at("gone.mp3")};
    ASSERT_TRUE(writeListFile(at("saved.m3u"), paths, true));
    EXPECT_EQ(readFile(at("saved.m3u")),
              zirbel::platform::toAnsi(paths.join(QStringLiteral("\r\n"))) + "\r\n");
    EXPECT_TRUE(ReadListFile(at("saved.m3u"), target));
    EXPECT_EQ(target, paths.first(2)) << "entries whose files are gone are written but not read";
}

TEST_F(PlaylistFiles, ModelKeepsDisplayEntriesNumberedAndStopsAtTheEntryLimit)
{
    PlaylistModel model;
    EXPECT_EQ(model.append({at("song.mp3"), at("gone.mp3"), at("歌 曲.wma")}), 3);
    model.rebuildDisplayList();
    EXPECT_EQ(model.display(), (QStringList{QStringLiteral("1. song.mp3"), QStringLiteral("2. "),
                                            QStringLiteral("3. 歌 曲.wma")}));

    // An entry that failed to open leaves both lists, without renumbering the rest.
    model.removeAt(1);
    model.removeDisplayAt(1);
    EXPECT_EQ(model.paths(), (QStringList{at("song.mp3"), at("歌 曲.wma")}));
    EXPECT_EQ(model.display(),
              (QStringList{QStringLiteral("1. song.mp3"), QStringLiteral("3. 歌 曲.wma")}));
    model.renumberDisplay(1, 0);
    EXPECT_EQ(model.display()[1], QStringLiteral("2. 歌 曲.wma"));

    QStringList many;
    for (int i = 0; i < PlaylistModel::kMaxEntries; ++i)
        many << QStringLiteral("/m/%1.mp3").arg(i);
    EXPECT_EQ(model.append(many), PlaylistModel::kMaxEntries - 2);
    EXPECT_EQ(model.count(), PlaylistModel::kMaxEntries);
    EXPECT_EQ(model.append({QStringLiteral("/m/more.mp3")}), 0);

    model.setCurrentIndex(5);
    model.clear();
    EXPECT_TRUE(model.isEmpty());
    EXPECT_TRUE(model.display().isEmpty());
    EXPECT_EQ(model.currentIndex(), 0);
}

} // namespace
