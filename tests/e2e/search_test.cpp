// The real player driven by keys, menus and its boxes: the list search (f), the disk search
// (g) with its cancel, and deleting and renaming media from the playlist window.
#include "platform/textcodec.h"
#include "support/commandmenu.h"
#include "support/desktop.h"
#include "support/mediamaker.h"
#include "support/playerprocess.h"
#include "support/programfolder.h"
#include "support/screen.h"
#include "support/soundserver.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

using namespace zirbel::test;
using zirbel::platform::toAnsi;

namespace {

class SearchEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_media.isValid());
    }

    // A 30 s tone at a path under the media folder, its folders made.
    QString song(const QString &relative)
    {
        const QString path = m_media.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        EXPECT_TRUE(makeTone(path, 30));
        return path;
    }

    // A list of the songs to start the player with, and the disk search scope set to the
    // folders text.
    QString prepare(const QStringList &songs, const QString &folders)
    {
        const QString list = m_media.filePath(QStringLiteral("start.m3u"));
        EXPECT_TRUE(writeFile(list, toAnsi(songs.join(QStringLiteral("\r\n")))));
        EXPECT_TRUE(m_folder.writeOptions(
            "[volume]\r\nbar2=65535\r\n[check]\r\nCheck5=1\r\nCheck8=1\r\nCheck6=0\r\n"
            "[options]\r\noption3=9\r\ntext=" +
            toAnsi(folders) + "\r\n"));
        return list;
    }

    // The started player's main window once the first song plays.
    static std::optional<QString> start(PlayerProcess &player, const QString &first)
    {
        if (!player.start())
            return std::nullopt;
        const auto main = player.waitForWindow();
        const QString name = QFileInfo(first).completeBaseName();
        if (!main || !waitUntil([&] { return windowName(*main).startsWith(name); }))
            return std::nullopt;
        return main;
    }

    // Types the text into the input box that the last key opened, as a person does, and
    // presses Return; with a name, a screenshot of the box is kept first.
    static bool answer(PlayerProcess &player, const QString &text, const QString &shot = {})
    {
        const auto box = player.waitForWindow(QStringLiteral("InputBox"));
        if (!box)
            return false;
        QThread::msleep(200);
        if (!shot.isEmpty())
            keepScreen(QStringLiteral("search-") + shot);
        return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), *box}) &&
               pressKeys({QStringLiteral("ctrl+a")}) && typeText(text) &&
               pressKeys({QStringLiteral("Return")});
    }

    // The playlist window through the command menu.
    static std::optional<QString> showPlaylist(PlayerProcess &player, const QString &main)
    {
        if (!chooseCommand(main, QStringLiteral("editlist")))
            return std::nullopt;
        return player.waitForWindow(QStringLiteral("playlistWindow"));
    }

    // An item of the playlist window's menu for its first entry, opened by a right click on
    // the entry.
    static bool firstEntryMenu(PlayerProcess &player, const QString &playlist, const char *item)
    {
        return clickAt(playlist, QPoint(40, 6), 3) &&
               player.waitForWindow(QStringLiteral("playlistMenu"), 5000) &&
               pressKeys(menuKeys(zirbel::menus::musicListMenu(), QLatin1String(item)));
    }

    // The list the player saved at its exit.
    QStringList savedList() const
    {
        return zirbel::platform::fromAnsi(readFile(m_folder.file(QStringLiteral("list.m3u"))))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    ProgramFolder m_folder;
    // Under the session's home, so the trash is the home's own.
    QTemporaryDir m_media{qEnvironmentVariable("HOME") + QStringLiteral("/media-XXXXXX")};
};

TEST_F(SearchEndToEnd, KeyFPlaysTheMatchingEntryAndKeyGReplacesTheListWithWhatItFinds)
{
    const QStringList songs = {song(QStringLiteral("one.mp3")), song(QStringLiteral("two.mp3")),
                               song(QStringLiteral("three.mp3"))};
    const QString first = song(QStringLiteral("甲/歌曲 一.mp3"));
    const QString second = song(QStringLiteral("乙/第二首.mp3"));
    song(QStringLiteral("乙/不是这个.wav"));
    PlayerProcess player(m_folder,
                         {prepare(songs, m_media.filePath(QStringLiteral("甲")) + QLatin1Char('|') +
                                             m_media.filePath(QStringLiteral("乙")))});
    const auto main = start(player, songs[0]);
    ASSERT_TRUE(main.has_value()) << player.errorOutput().constData();

    ASSERT_TRUE(typeKey(*main, QStringLiteral("f")));
    ASSERT_TRUE(answer(player, QStringLiteral("T?REE")));
    EXPECT_TRUE(waitUntil([&] { return windowName(*main).startsWith(QStringLiteral("three")); }))
        << windowName(*main).toStdString();

    ASSERT_TRUE(typeKey(*main, QStringLiteral("g")));
    ASSERT_TRUE(answer(player, QStringLiteral("mp3"), QStringLiteral("disk-search-box")));
    EXPECT_TRUE(waitUntil([&] { return windowName(*main).startsWith(QStringLiteral("歌曲 一")); }))
        << windowName(*main).toStdString();
    EXPECT_TRUE(waitUntil([&] { return playing(player.pid()); }));
    ASSERT_TRUE(player.terminate());
    EXPECT_EQ(savedList(), (QStringList{first, second}));
}

// A search of the media folder and then of the whole root, eight times over: the cancel
// through g, answered with Return (OK), ends it early with what the first folder gave.
TEST_F(SearchEndToEnd, ADiskSearchCancelledThroughGKeepsWhatItFound)
{
    const QStringList songs = {song(QStringLiteral("one.mp3")), song(QStringLiteral("two.mp3"))};
    const QString found = song(QStringLiteral("甲/歌曲 qzxj.mp3"));
    PlayerProcess player(
        m_folder, {prepare(songs, m_media.filePath(QStringLiteral("甲")) + QStringLiteral("|/"))});
    const auto main = start(player, songs[0]);
    ASSERT_TRUE(main.has_value()) << player.errorOutput().constData();

    ASSERT_TRUE(typeKey(*main, QStringLiteral("g")));
    ASSERT_TRUE(answer(player, QStringLiteral("qzxj|qzxj|qzxj|qzxj|qzxj|qzxj|qzxj|qzxj")));
    QThread::msleep(300);
    ASSERT_TRUE(typeKey(*main, QStringLiteral("g")));
    const auto question = player.waitForWindow(QStringLiteral("MsgBox"));
    ASSERT_TRUE(question.has_value()) << "the search still runs: g asks whether to cancel it";
    QThread::msleep(200);
    ASSERT_TRUE(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), *question}));
    keepScreen(QStringLiteral("search-cancel-question"));
    EXPECT_EQ(messageText(*question), QStringLiteral("确定要取消当前的文件搜索吗？"));
    ASSERT_TRUE(pressKeys({QStringLiteral("Return")}));
    EXPECT_TRUE(
        waitUntil([&] { return windowName(*main).startsWith(QStringLiteral("歌曲 qzxj")); }, 20000))
        << windowName(*main).toStdString();
    EXPECT_FALSE(player.waitForWindow(QStringLiteral("MsgBox"), 1000).has_value())
        << "no message after a cancel";
    EXPECT_TRUE(player.running());
    ASSERT_TRUE(player.terminate());
    EXPECT_EQ(savedList(), QStringList{found});
}

// From the playlist window's menu: 重命名 on the playing first entry keeps it playing under
// its new name; 删除媒体文件 then moves it to the trash and the next entry plays.
TEST_F(SearchEndToEnd, RenamingAndDeletingFromThePlaylistWindow)
{
    const QStringList songs = {song(QStringLiteral("one.mp3")), song(QStringLiteral("two.mp3")),
                               song(QStringLiteral("three.mp3"))};
    PlayerProcess player(m_folder, {prepare(songs, m_media.path())});
    const auto main = start(player, songs[0]);
    ASSERT_TRUE(main.has_value()) << player.errorOutput().constData();
    const auto playlist = showPlaylist(player, *main);
    ASSERT_TRUE(playlist.has_value());
    QThread::msleep(500);
    keepScreen(QStringLiteral("search-playlist-before"));

    ASSERT_TRUE(firstEntryMenu(player, *playlist, "renameMedia"));
    ASSERT_TRUE(answer(player, QStringLiteral("renamed")));
    const QString renamed = m_media.filePath(QStringLiteral("renamed.mp3"));
    EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(renamed); }));
    EXPECT_FALSE(QFileInfo::exists(songs[0]));
    EXPECT_TRUE(waitUntil([&] { return windowName(*main).startsWith(QStringLiteral("renamed")); }))
        << windowName(*main).toStdString();
    EXPECT_TRUE(playing(player.pid())) << "the renamed medium plays on";

    ASSERT_TRUE(firstEntryMenu(player, *playlist, "deleteMedia"));
    const auto question = player.waitForWindow(QStringLiteral("MsgBox"));
    ASSERT_TRUE(question.has_value());
    QThread::msleep(200);
    ASSERT_TRUE(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), *question}));
    keepScreen(QStringLiteral("search-delete-question"));
    EXPECT_EQ(messageText(*question), QStringLiteral("确定要把“%1”移到回收站吗？").arg(renamed));
    ASSERT_TRUE(pressKeys({QStringLiteral("y")}));
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(renamed); }));
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/");
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("files/renamed.mp3")));
    const QByteArray info = readFile(trash + QStringLiteral("info/renamed.mp3.trashinfo"));
    EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=" + QUrl::toPercentEncoding(renamed, "/") +
                                "\nDeletionDate="))
        << info.constData();
    EXPECT_TRUE(waitUntil([&] { return windowName(*main).startsWith(QStringLiteral("two")); }))
        << windowName(*main).toStdString();
    QThread::msleep(600);
    keepScreen(QStringLiteral("search-playlist-after-delete"));
    ASSERT_TRUE(player.terminate());
    EXPECT_EQ(savedList(), songs.mid(1));
}

} // namespace
