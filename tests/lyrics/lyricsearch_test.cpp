/*
 * Tests how a lyric is found and read for a medium. reloadLyric takes an association list, the
 * medium's path and a LyricSearch, which holds the shared Lyrics folders and a tag reader
 * callback. The result is a FoundLyric with an origin, a file path and a parsed sheet. The fixture
 * builds each case's folder tree under a fresh numbered root inside one temporary folder, so the
 * cases cannot see each other's files. Further tests cover findLyricFile's edge cases, how
 * sharedLyricFolders builds its list, and how tagLyricSheet parses text taken from tags.
 */
#include "lyrics/lyricsearch.h"

#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace zirbel::lyrics;
using zirbel::test::writeFile;

namespace {

// A folder tree per case: the medium in album/, the shared folders home/Music/Lyrics/ and
// music/Lyrics/ (the desktop's music folder), the user's chosen file in chosen/.
class LyricSearchOrder : public ::testing::Test
{
protected:
    // m_root always ends in "/", so relative names are given without a leading slash, e.g.
    // "album/歌.lrc".
    QString path(const QString &relative) const { return m_root + relative; }

    // Makes the files of a case; a name ending in "/" is made as a folder.
    bool make(const std::vector<const char *> &names) const
    {
        // Stops at the first failure and returns false, leaving whatever was already made on disk.
        for (const char *name : names) {
            const QString relative = QString::fromUtf8(name);
            // A name ending in "/" becomes a folder, so a case can put a folder where a lyric file
            // would match and check that the search passes it by.
            if (relative.endsWith(u'/')) {
                if (!QDir().mkpath(path(relative)))
                    return false;
                continue;
            }
            // Each file gets its parent folders first, then the single timed line "[00:01]x". That
            // is why every lyric found on disk parses to exactly that line.
            if (!QDir().mkpath(QFileInfo(path(relative)).path()) ||
                !writeFile(path(relative), "[00:01]x\n"))
                return false;
        }
        return true;
    }

    QStringList shared() const
    {
        // Both the home and the music folder lie under the case root, so the user's real folders
        // never take part in the search.
        return sharedLyricFolders(path(QStringLiteral("home")), path(QStringLiteral("music")));
    }

    // Owns the whole tree and deletes it when the fixture is destroyed.
    QTemporaryDir m_dir;
    // A folder of its own for every case of a table.
    QString m_root = m_dir.path() + u'/';
};

TEST_F(LyricSearchOrder, AssociationThenBesideThenLyricsFoldersThenTags)
{
    // found is the expected lyric path relative to the case root, with an empty string meaning no
    // file. tagged decides whether the tag reader returns text or nullopt.
    struct Case
    {
        const char *name;
        const char *medium;
        std::vector<const char *> files;
        bool associated;
        bool tagged;
        LyricOrigin origin;
        const char *found;
    } cases[] = {
        {"the user's association wins",
         "歌.mp3",
         {"album/歌.lrc", "album/Lyrics/歌.lrc"},
         true,
         true,
         LyricOrigin::Association,
         "chosen/mine.lrc"},
        {"beside the medium before any Lyrics folder",
         "歌.mp3",
         {"album/歌.lrc", "album/Lyrics/歌.lrc", "home/Music/Lyrics/歌.lrc"},
         false,
         true,
         LyricOrigin::File,
         "album/歌.lrc"},
        {"upper-case extension",
         "歌.mp3",
         {"album/歌.LRC"},
         false,
         true,
         LyricOrigin::File,
         "album/歌.LRC"},
        {"mixed-case extension",
         "歌.mp3",
         {"album/歌.lRc"},
         false,
         false,
         LyricOrigin::File,
         "album/歌.lRc"},
        {"the medium's name up to its last dot",
         "a.live.flac",
         {"album/a.live.LRC"},
         false,
         false,
         LyricOrigin::File,
         "album/a.live.LRC"},
        {"the Lyrics folder beside before the shared ones",
         "歌.mp3",
         {"album/Lyrics/歌.Lrc", "home/Music/Lyrics/歌.lrc"},
         false,
         true,
         LyricOrigin::File,
         "album/Lyrics/歌.Lrc"},
        {"~/Music/Lyrics before the music folder's",
         "歌.mp3",
         {"home/Music/Lyrics/歌.lrc", "music/Lyrics/歌.lrc"},
         false,
         true,
         LyricOrigin::File,
         "home/Music/Lyrics/歌.lrc"},
        {"the music folder's Lyrics",
         "歌.mp3",
         {"music/Lyrics/歌.lrc"},
         false,
         true,
         LyricOrigin::File,
         "music/Lyrics/歌.lrc"},
        {"a folder named like the lyric is passed by",
         "歌.mp3",
         {"album/歌.lrc/", "album/Lyrics/歌.LRC/", "music/Lyrics/歌.lrc"},
         false,
         true,
         LyricOrigin::File,
         "music/Lyrics/歌.lrc"},
        {"other names and folders are not the lyric: the tags",
         "歌.mp3",
         {"album/歌.mp3.lrc", "album/歌 .lrc", "album/歌.lrc.txt", "album/lyrics/歌.lrc",
          "album/Lyrics/sub/歌.lrc", "home/Lyrics/歌.lrc"},
         false,
         true,
         LyricOrigin::Tags,
         ""},
        {"nothing anywhere: the banner",
         "歌.mp3",
         {"album/Lyrics/"},
         false,
         false,
         LyricOrigin::None,
         ""},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Case 1 works under <tmp>/1/, case 2 under <tmp>/2/, and so on. Files from earlier cases
        // therefore stay out of each later search.
        m_root = m_dir.path() + QStringLiteral("/%1/").arg(++number);
        const QString medium = path(QStringLiteral("album/")) + QString::fromUtf8(c.medium);
        ASSERT_TRUE(make(c.files));
        // Every case gets the album folder for the medium and an association target that exists,
        // whether or not the case uses it.
        ASSERT_TRUE(make({"album/", "chosen/mine.lrc"}));
        // Only the medium's existence matters here, so its content is a stub.
        ASSERT_TRUE(writeFile(medium, "ID3"));

        LyricAssociations list;
        // An association entry is the medium path and the lyric path joined by "|".
        if (c.associated)
            list.setEntries({medium + u'|' + path(QStringLiteral("chosen/mine.lrc"))});
        int tagReads = 0;
        // The reader counts its calls so the test can prove the tags are read only as a fallback.
        LyricSearch search{
            shared(), [&tagReads, tagged = c.tagged](const QString &) -> std::optional<QString> {
                ++tagReads;
                if (!tagged)
                    return std::nullopt;
                return QStringLiteral("[00:02]tagged");
            }};
        const FoundLyric found = reloadLyric(list, medium, search);
        EXPECT_EQ(found.origin, c.origin);
        EXPECT_EQ(found.file, *c.found ? path(QString::fromUtf8(c.found)) : QString());
        // The None case still reads the tags once, and the reader returns nullopt there because
        // the case is untagged.
        EXPECT_EQ(tagReads, c.origin == LyricOrigin::Tags || c.origin == LyricOrigin::None ? 1 : 0)
            << "the tags are read only when no file was found";
        // Expected lines by origin: a file gives the line make wrote, tags give the reader's text,
        // and None gives nothing.
        const QStringList lines =
            c.origin == LyricOrigin::Tags   ? QStringList{QStringLiteral("[00:02]tagged")}
            : c.origin == LyricOrigin::None ? QStringList()
                                            : QStringList{QStringLiteral("[00:01]x")};
        EXPECT_EQ(found.sheet.lines, lines);
        // Finding a lyric must not add an association, so the list keeps 1 entry or 0.
        EXPECT_EQ(list.entries().size(), c.associated ? 1 : 0) << "the list gains nothing";
    }
}

TEST_F(LyricSearchOrder, AMediumNamedLikeALyricIsNotItsOwnLyric)
{
    ASSERT_TRUE(make({"album/歌.lrc", "album/歌.LRC"}));
    // The medium is itself an .lrc. Its own path is skipped, and the sibling that differs only in
    // case, 歌.LRC, is returned.
    EXPECT_EQ(findLyricFile(path(QStringLiteral("album/歌.lrc")), {}),
              path(QStringLiteral("album/歌.LRC")));
    // No name part: a hidden medium, or a path that names a folder.
    ASSERT_TRUE(make({"album/.lrc", "album/.hidden.lrc", "album/.hidden.mp3"}));
    // .hidden.lrc and .lrc both lie beside this medium, yet a file name that starts with a dot
    // finds nothing.
    EXPECT_TRUE(findLyricFile(path(QStringLiteral("album/.hidden.mp3")), {}).isEmpty());
    // A path ending in "/" has an empty file name, so nothing is looked up.
    EXPECT_TRUE(findLyricFile(path(QStringLiteral("album/")), {}).isEmpty());
}

TEST(SharedLyricFolders, MusicFolderCountsOnceWhereItIsTheHomesMusic)
{
    // When the music folder equals home/Music, only one entry is kept. Every entry ends in
    // "/Lyrics/".
    EXPECT_EQ(sharedLyricFolders(QStringLiteral("/h"), QStringLiteral("/h/Music")),
              QStringList{QStringLiteral("/h/Music/Lyrics/")});
    // The music folder's trailing slash is dropped before "Lyrics/" is added, and the home's Music
    // entry comes first.
    EXPECT_EQ(sharedLyricFolders(QStringLiteral("/h"), QStringLiteral("/h/音乐/")),
              (QStringList{QStringLiteral("/h/Music/Lyrics/"), QStringLiteral("/h/音乐/Lyrics/")}));
    // With no home and no music folder the list is empty.
    EXPECT_EQ(sharedLyricFolders(QString(), QString()), QStringList());
}

TEST(TagLyricSheet, TimedTextIsReadAsLrcAndUntimedTextKeepsItsLines)
{
    struct Case
    {
        const char *name;
        const char *text;
        const char *header;
        QStringList lines;
        QStringList untimed;
    } cases[] = {
        {"LRC text in a tag",
         "[ti:晴天]\n[ar:歌手]\n[00:05]二\n[00:01.00]一\n",
         "晴天-----歌手",
         {QStringLiteral("[00:01.00]一"), QStringLiteral("[00:05]二")},
         {}},
        {"plain text, any line breaks, blank lines kept inside only",
         "\r\n\r\n第一句 \r\n\r\n第二句\r第三句\n\n",
         "歌-----未知歌手",
         {},
         {QStringLiteral("第一句"), QString(), QStringLiteral("第二句"), QStringLiteral("第三句")}},
        {"header tags without times name the header, the rest is text",
         "[ti:T]\n[ar:A]\nla [la] la\n",
         "T-----A",
         {},
         {QStringLiteral("la [la] la")}},
        {"time tags without text are no timing",
         "[00:01]\n[00:02]\nwords\n",
         "歌-----未知歌手",
         {},
         {QStringLiteral("words")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is the fallback title. The header is "title-----artist", falling
        // back to that title and 未知歌手 when the text names no title or artist. Timed lines are
        // sorted by time, so [00:01.00] comes before [00:05].
        const LyricSheet sheet = tagLyricSheet(QString::fromUtf8(c.text), QStringLiteral("歌"));
        EXPECT_EQ(sheet.header, QString::fromUtf8(c.header));
        EXPECT_EQ(sheet.lines, c.lines);
        EXPECT_EQ(sheet.untimed, c.untimed);
    }
}

} // namespace
