// Building a playlist in the real player as a person does: the keys that open the file
// dialog and the folder chooser, with paths typed into them; a folder of every media type
// of today, a dropped file, .m3u8 and .pls lists as other programs write them; a list of
// 20,000 entries with Chinese names as Linux tools write it; the playlist window's double
// click, dragging an entry and removing the marked entries; what list.m3u keeps after Alt+Q.
#include "platform/inifile.h"
#include "platform/mediatypes.h"
#include "platform/textcodec.h"
#include "support/commandmenu.h"
#include "support/desktop.h"
#include "support/mediamaker.h"
#include "support/playerprocess.h"
#include "support/programfolder.h"
#include "support/screen.h"
#include "support/soundserver.h"
#include "support/testsupport.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>
#include <utility>

using namespace zirbel::test;
using zirbel::platform::fromAnsi;
using zirbel::platform::readIni;

namespace {

// The playlist window's list: yellow text on RGB (128, 64, 64).
const QColor kListBack(128, 64, 64);

// The entries of list.m3u as the player wrote it: GB18030, one path per CR LF line.
QStringList savedList(const ProgramFolder &folder)
{
    QStringList lines =
        fromAnsi(readFile(folder.file(QStringLiteral("list.m3u")))).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The row of the count label in the main window of the skin Graphite: the label ends at
// 4830 twips on the row at 765 twips, right of the time label (which ends at 1455).
const QRect kCountRow(100, 49, 223, 16);

// The count label's picture once it stays the same.
QImage countLabel(const QString &main)
{
    QImage now;
    QImage before;
    waitUntil([&] {
        before = std::exchange(now, windowImage(main).copy(kCountRow));
        return !now.isNull() && now == before;
    });
    return now;
}

// The pictures of the characters of a label's picture, left to right: the runs of columns
// that hold a pixel of the text, much lighter than the dark background at the top left,
// each with a column of the background either side.
QList<QImage> charactersOf(const QImage &label)
{
    const int background = qGray(label.pixel(0, 0));
    const auto inked = [&](int x) {
        for (int y = 0; y < label.height(); ++y) {
            if (qGray(label.pixel(x, y)) > background + 48)
                return true;
        }
        return false;
    };
    QList<QImage> characters;
    int start = -1;
    for (int x = 0; x <= label.width(); ++x) {
        const bool ink = x < label.width() && inked(x);
        if (ink && start < 0) {
            start = x;
        } else if (!ink && start >= 0) {
            characters << label.copy(start - 1, 0, x - start + 2, label.height());
            start = -1;
        }
    }
    return characters;
}

// Whether two character pictures show the same character: the same text drawn a fraction of
// a pixel further across shades other columns, but each row holds as much of the text (its
// lightness above the background, the picture's left column) within a few percent.
bool sameCharacter(const QImage &one, const QImage &other)
{
    if (one.height() != other.height())
        return false;
    const auto rowInk = [](const QImage &character, int y) {
        int ink = 0;
        for (int x = 1; x < character.width(); ++x)
            ink += std::max(0, qGray(character.pixel(x, y)) - qGray(character.pixel(0, y)));
        return ink;
    };
    int difference = 0;
    int total = 0;
    for (int y = 0; y < one.height(); ++y) {
        difference += std::abs(rowInk(one, y) - rowInk(other, y));
        total += rowInk(one, y) + rowInk(other, y);
    }
    return total > 0 && difference * 100 <= total * 5;
}

// Types a path into the file dialog or folder chooser that the player opened, and takes it.
void choose(PlayerProcess &player, const QString &path)
{
    const auto dialog = player.waitForWindow(QStringLiteral("fileDialog"));
    ASSERT_TRUE(dialog.has_value()) << "the dialog opens";
    ASSERT_TRUE(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), *dialog}));
    QThread::msleep(300);
    ASSERT_TRUE(typeText(path));
    QThread::msleep(200);
    ASSERT_TRUE(pressKeys({QStringLiteral("Return")}));
    EXPECT_TRUE(waitUntil([&] {
        return !player.waitForWindow(QStringLiteral("fileDialog"), 0).has_value();
    })) << "the dialog closes";
}

// Waits for the entry to play; when it does not, the screen is kept for a person to see why.
bool nowPlaying(PlayerProcess &player, const QString &main, const QString &name)
{
    const bool seen = waitUntil(
        [&] {
            return windowName(main).startsWith(name + QStringLiteral(" * ")) &&
                   playing(player.pid());
        },
        20000);
    if (!seen)
        keepScreen(QStringLiteral("not-playing-") + name);
    return seen;
}

TEST(PlaylistEndToEnd, KeysCVAndXFillTheListThroughTheDialogs)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(folder.writeOptions("[volume]\r\nbar2=65535\r\n"));
    QTemporaryDir media;
    const QString one = media.filePath(QStringLiteral("歌曲 一.mp3"));
    const QString two = media.filePath(QStringLiteral("第二首.mp3"));
    const QString three = media.filePath(QStringLiteral("三 (live).mp3"));
    for (const QString &song : {one, two, three})
        ASSERT_TRUE(makeTone(song, 30));
    // A folder of media as a collection has it: a subfolder, a dot folder, a hidden file and
    // a text file, which the scan leaves out.
    const QString albums = media.filePath(QStringLiteral("专辑"));
    ASSERT_TRUE(QDir().mkpath(albums + QStringLiteral("/碟 2")));
    ASSERT_TRUE(QDir().mkpath(albums + QStringLiteral("/.cache")));
    const QString a = albums + QStringLiteral("/甲.mp3");
    const QString b = albums + QStringLiteral("/乙.wav");
    const QString c = albums + QStringLiteral("/碟 2/丙.mp3");
    for (const QString &song : {a, b, c})
        ASSERT_TRUE(makeTone(song, 20));
    for (const QString &skipped : {QStringLiteral("/.hidden.mp3"), QStringLiteral("/.cache/x.mp3")})
        ASSERT_TRUE(QFile::copy(a, albums + skipped));
    ASSERT_TRUE(writeFile(albums + QStringLiteral("/说明.txt"), "notes"));

    {
        PlayerProcess player(folder);
        ASSERT_TRUE(player.start());
        const auto main = player.waitForWindow();
        ASSERT_TRUE(main.has_value()) << player.errorOutput().constData();

        // c on an empty list: the chosen file is added and plays.
        ASSERT_TRUE(typeKey(*main, QStringLiteral("c")));
        choose(player, one);
        EXPECT_TRUE(nowPlaying(player, *main, QStringLiteral("歌曲 一"))) << windowName(*main);
        // c again: the first new entry plays.
        ASSERT_TRUE(typeKey(*main, QStringLiteral("c")));
        choose(player, two);
        EXPECT_TRUE(nowPlaying(player, *main, QStringLiteral("第二首"))) << windowName(*main);
        // v: the chosen file replaces the list.
        ASSERT_TRUE(typeKey(*main, QStringLiteral("v")));
        choose(player, three);
        EXPECT_TRUE(nowPlaying(player, *main, QStringLiteral("三 (live)"))) << windowName(*main);

        ASSERT_TRUE(altQ(*main));
        ASSERT_TRUE(player.waitForExit(20000));
        EXPECT_EQ(savedList(folder), QStringList{three});
    }

    // The count label showing "1 / 3": a player of its own started with a list of three.
    QImage oneOfThree;
    {
        ProgramFolder other;
        ASSERT_TRUE(other.isValid());
        const QString threeList = media.filePath(QStringLiteral("three.m3u"));
        ASSERT_TRUE(writeFile(threeList, zirbel::platform::toAnsi(
                                             QStringList{a, b, c}.join(QStringLiteral("\r\n")))));
        PlayerProcess reference(other, {threeList});
        ASSERT_TRUE(reference.start());
        const auto main = reference.waitForWindow();
        ASSERT_TRUE(main.has_value()) << reference.errorOutput().constData();
        ASSERT_TRUE(nowPlaying(reference, *main, QStringLiteral("甲"))) << windowName(*main);
        oneOfThree = countLabel(*main);
        ASSERT_TRUE(reference.terminate());
    }

    // x: the folder's media replace the list, the folder's own files before its subfolder's.
    PlayerProcess player(folder);
    ASSERT_TRUE(player.start());
    const auto main = player.waitForWindow();
    ASSERT_TRUE(main.has_value()) << player.errorOutput().constData();
    EXPECT_NE(countLabel(*main), oneOfThree) << "the label shows no list of three yet";
    ASSERT_TRUE(typeKey(*main, QStringLiteral("x")));
    choose(player, albums);
    ASSERT_TRUE(waitUntil([&] {
        const QString name = windowName(*main);
        return name.startsWith(QStringLiteral("甲 * ")) || name.startsWith(QStringLiteral("乙 * "));
    })) << windowName(*main);
    // The count label shows "1 / 3".
    EXPECT_TRUE(waitUntil([&] { return countLabel(*main) == oneOfThree; }));
    keepScreenshot(windowImage(*main), QStringLiteral("main-after-folder"));
    // At the last entry it shows "3 / 3": its first and last characters are the same
    // character, which no comparison with another player's label shows (a count off by one
    // would show "3 / 4" in both).
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(typeKey(*main, QStringLiteral("b")));
    EXPECT_TRUE(nowPlaying(player, *main, QStringLiteral("丙"))) << windowName(*main);
    const QImage lastOfThree = countLabel(*main);
    keepScreenshot(lastOfThree, QStringLiteral("count-label-last-entry"));
    const QList<QImage> characters = charactersOf(lastOfThree);
    ASSERT_EQ(characters.size(), 3) << "3, / and 3";
    EXPECT_TRUE(sameCharacter(characters.first(), characters.last())) << "the label reads N / N";

    ASSERT_TRUE(altQ(*main));
    ASSERT_TRUE(player.waitForExit(20000));
    const QStringList saved = savedList(folder);
    ASSERT_EQ(saved.size(), 3) << saved.join(QLatin1Char('\n'));
    EXPECT_EQ(QSet<QString>(saved.begin(), saved.begin() + 2), (QSet<QString>{a, b}));
    EXPECT_EQ(saved[2], c);
}

// A name typed into the add dialog is taken as it stands: a file that is not there is
// added, fails to open when it plays, leaves the list again and the list plays on.
TEST(PlaylistEndToEnd, ATypedNameOfAMissingFileIsAddedAndLeavesWhenItFailsToPlay)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(folder.writeOptions("[volume]\r\nbar2=65535\r\n"));
    QTemporaryDir media;
    const QString first = media.filePath(QStringLiteral("第一首.mp3"));
    const QString second = media.filePath(QStringLiteral("第二首.mp3"));
    for (const QString &song : {first, second})
        ASSERT_TRUE(makeTone(song, 60));
    const QString list = media.filePath(QStringLiteral("两首.m3u"));
    ASSERT_TRUE(writeFile(list, (first + u'\n' + second + u'\n').toUtf8()));

    PlayerProcess player(folder, {list});
    ASSERT_TRUE(player.start());
    const auto main = player.waitForWindow();
    ASSERT_TRUE(main.has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(nowPlaying(player, *main, QStringLiteral("第一首"))) << windowName(*main);
    ASSERT_TRUE(typeKey(*main, QStringLiteral("b")));
    ASSERT_TRUE(nowPlaying(player, *main, QStringLiteral("第二首"))) << windowName(*main);

    // c: the new entry plays, fails, is removed, and the list goes on from its start.
    ASSERT_TRUE(typeKey(*main, QStringLiteral("c")));
    choose(player, media.filePath(QStringLiteral("不在这里.mp3")));
    EXPECT_TRUE(nowPlaying(player, *main, QStringLiteral("第一首"))) << windowName(*main);

    ASSERT_TRUE(altQ(*main));
    ASSERT_TRUE(player.waitForExit(20000));
    EXPECT_EQ(savedList(folder), (QStringList{first, second}));
}

// The name part of a file name, as the player's title shows it.
QString titleOf(const QString &file)
{
    return QFileInfo(file).completeBaseName();
}

// x on a folder that holds a file of every type the player takes beyond the old ones plays
// them one after the other in the folder's order; c with a typed .flac path plays it; an
// .opus file dropped on the main window replaces the list.
TEST(PlaylistEndToEnd, TodaysMediaTypesComeInByFolderDialogAndDrop)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    // Play mode 2: the end of each entry starts the next.
    ASSERT_TRUE(folder.writeOptions("[volume]\r\nbar2=65535\r\n[round]\r\nimage1(12)=2\r\n"));
    QTemporaryDir media;
    const QString albums = media.filePath(QStringLiteral("今天的 格式"));
    ASSERT_TRUE(QDir().mkpath(albums));
    const QList<zirbel::platform::MediaType> &types = zirbel::platform::mediaTypes();
    for (qsizetype i = 28; i < types.size(); ++i) {
        if (!types[i].associable || types[i].kind == zirbel::platform::MediaKind::List)
            continue;
        const QString extension(types[i].extension);
        const QString name = (i % 2 ? QStringLiteral("曲目 ") : QStringLiteral("track ")) +
                             extension + u'.' + extension;
        ASSERT_TRUE(makeMedium(albums + u'/' + name, 1.0)) << name;
    }
    ASSERT_TRUE(makeMedium(albums + QStringLiteral("/无损 alac.m4a"), 1.0,
                           {QStringLiteral("-c:a"), QStringLiteral("alac")}));
    // The scan takes a folder's files in the file system's order.
    QStringList order;
    for (const QString &name : QDir(albums).entryList(QDir::Files, QDir::Unsorted))
        order << titleOf(name);
    ASSERT_GE(order.size(), 29);
    const QString flac = media.filePath(QStringLiteral("单独 的.flac"));
    const QString opus = media.filePath(QStringLiteral("拖来 的.opus"));
    ASSERT_TRUE(makeMedium(flac, 30));
    ASSERT_TRUE(makeMedium(opus, 30));

    PlayerProcess player(folder);
    ASSERT_TRUE(player.start());
    const auto main = player.waitForWindow();
    ASSERT_TRUE(main.has_value()) << player.errorOutput().constData();

    ASSERT_TRUE(typeKey(*main, QStringLiteral("x")));
    choose(player, albums);
    // Each entry's title in turn, as the end of each starts the next.
    QStringList seen;
    waitUntil(
        [&] {
            const QString name = windowName(*main);
            const qsizetype star = name.indexOf(QStringLiteral(" * "));
            if (star > 0 && (seen.isEmpty() || seen.last() != name.first(star)))
                seen << name.first(star);
            return seen.size() >= order.size();
        },
        180000);
    EXPECT_EQ(seen, order);
    ASSERT_TRUE(altQ(*main));
    ASSERT_TRUE(player.waitForExit(20000));
    QStringList paths;
    for (const QString &name : QDir(albums).entryList(QDir::Files, QDir::Unsorted))
        paths << albums + u'/' + name;
    EXPECT_EQ(savedList(folder), paths);

    // A new start, without the videos' window in the way: c takes a typed .flac path, then
    // the dropped .opus file replaces the list.
    PlayerProcess again(folder);
    ASSERT_TRUE(again.start());
    const auto window = again.waitForWindow();
    ASSERT_TRUE(window.has_value()) << again.errorOutput().constData();
    ASSERT_TRUE(typeKey(*window, QStringLiteral("c")));
    choose(again, flac);
    EXPECT_TRUE(nowPlaying(again, *window, titleOf(flac))) << windowName(*window);

    const QRect place = windowGeometry(*window);
    ASSERT_TRUE(dragFiles({opus}, *window, QPoint(place.width() / 2, place.height() / 2)));
    EXPECT_TRUE(nowPlaying(again, *window, titleOf(opus))) << windowName(*window);

    ASSERT_TRUE(altQ(*window));
    ASSERT_TRUE(again.waitForExit(20000));
    EXPECT_EQ(savedList(folder), QStringList{opus});
}

// An .m3u8 and a .pls as other programs on Linux write them (UTF-8, LF, directives and
// titles, relative paths and escaped file URLs) start the player with every entry.
TEST(PlaylistEndToEnd, AnM3u8AndAPlsStartThePlayerWithEveryEntry)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(folder.writeOptions("[volume]\r\nbar2=65535\r\n"));
    QTemporaryDir media;
    const QString lists = media.filePath(QStringLiteral("列表"));
    ASSERT_TRUE(QDir().mkpath(lists + QStringLiteral("/专辑 一")));
    const QStringList entries = {lists + QStringLiteral("/专辑 一/第一首.flac"),
                                 media.filePath(QStringLiteral("第二 首.ogg")),
                                 lists + QStringLiteral("/三 (live).m4a")};
    for (const QString &entry : entries)
        ASSERT_TRUE(makeMedium(entry, 20));
    const QString url = QUrl::fromLocalFile(entries[2]).toString(QUrl::FullyEncoded);
    const QString m3u8 = lists + QStringLiteral("/播放 列表.m3u8");
    ASSERT_TRUE(writeFile(m3u8, QStringLiteral("#EXTM3U\n#EXTINF:20,歌手 - 第一首\n"
                                               "专辑 一/第一首.flac\n#EXTINF:20,第二 首\n%1\n"
                                               "#EXTINF:20,三\n%2\n")
                                    .arg(entries[1], url)
                                    .toUtf8()));
    const QString pls = lists + QStringLiteral("/播放 列表.pls");
    ASSERT_TRUE(writeFile(pls, QStringLiteral("[playlist]\nFile1=专辑 一/第一首.flac\n"
                                              "Title1=歌手 - 第一首\nLength1=20\nFile2=%1\n"
                                              "Title2=第二 首\nLength2=20\nFile3=%2\n"
                                              "Title3=三\nLength3=20\nNumberOfEntries=3\n"
                                              "Version=2\n")
                                   .arg(entries[1], url)
                                   .toUtf8()));
    for (const QString &list : {m3u8, pls}) {
        SCOPED_TRACE(list.toStdString());
        PlayerProcess player(folder, {list});
        ASSERT_TRUE(player.start());
        const auto main = player.waitForWindow();
        ASSERT_TRUE(main.has_value()) << player.errorOutput().constData();
        EXPECT_TRUE(nowPlaying(player, *main, QStringLiteral("第一首"))) << windowName(*main);
        ASSERT_TRUE(altQ(*main));
        ASSERT_TRUE(player.waitForExit(20000));
        EXPECT_EQ(savedList(folder), entries);
    }
}

// The list's rows as the screen shows them: the selected row's highlight gives the height.
struct Rows
{
    int top = -1;
    int height = 0;
    // Right of the text, clear of the main window, which overlaps the list's left part.
    QPoint centre(int row) const { return {200, top + row * height + height / 2}; }
};

std::optional<Rows> selectedRow(const QImage &window)
{
    // The first column of pixels inside the list that is neither the list's ground nor
    // the text: the selection's band.
    Rows rows;
    const int x = 3;
    for (int y = 0; y < window.height() / 2; ++y) {
        const QColor c = window.pixelColor(x, y);
        const bool ground = c == kListBack;
        if (!ground && c.blue() > c.red() && rows.top < 0)
            rows.top = y;
        else if (rows.top >= 0 && (ground || c.blue() <= c.red())) {
            rows.height = y - rows.top;
            break;
        }
    }
    if (rows.top < 0 || rows.height < 8)
        return std::nullopt;
    return rows;
}

bool press(const QString &window, QPoint at, const QStringList &clicks)
{
    QStringList arguments{QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                          QString::number(at.x()), QString::number(at.y())};
    return xdotool(arguments) && (clicks.isEmpty() || xdotool(clicks));
}

TEST(PlaylistEndToEnd, TwentyThousandChineseEntriesPlayMoveAndGo)
{
    constexpr int kEntries = 20000;
    ProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(folder.writeOptions("[volume]\r\nbar2=65535\r\n"));
    QTemporaryDir media;
    const QString seed = media.filePath(QStringLiteral("seed.mp3"));
    // Long enough to outlast the test on a loaded machine: the entry playing stays the same.
    ASSERT_TRUE(makeTone(seed, 240));

    // The list as Linux tools write it: UTF-8, LF, #EXTINF lines, paths relative to the
    // list's folder; the files are hard links of one tone.
    QStringList paths;
    QByteArray text = "#EXTM3U\n";
    for (int i = 0; i < kEntries; ++i) {
        const QString relative = QStringLiteral("专辑 %1/歌曲 %2 测试.mp3")
                                     .arg(i / 100, 3, 10, QLatin1Char('0'))
                                     .arg(i, 5, 10, QLatin1Char('0'));
        const QString path = media.filePath(relative);
        if (i % 100 == 0) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        }
        ASSERT_EQ(::link(QFile::encodeName(seed).constData(), QFile::encodeName(path).constData()),
                  0);
        paths << path;
        text += "#EXTINF:60,歌曲 " + QByteArray::number(i) + "\n" + relative.toUtf8() + "\n";
    }
    const QString list = media.filePath(QStringLiteral("全部.m3u"));
    ASSERT_TRUE(writeFile(list, text));
    const auto name = [&](int i) {
        return QFileInfo(paths[i]).completeBaseName();
    };

    PlayerProcess player(folder, {list});
    ASSERT_TRUE(player.start());
    const auto main = player.waitForWindow();
    ASSERT_TRUE(main.has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(nowPlaying(player, *main, name(0))) << windowName(*main);

    // The playlist window from the command menu.
    ASSERT_TRUE(chooseCommand(*main, QStringLiteral("editlist")));
    const auto window = player.waitForWindow(QStringLiteral("playlistWindow"));
    ASSERT_TRUE(window.has_value()) << "the playlist window shows";
    EXPECT_EQ(windowName(*window), QStringLiteral("Zirbel_MusicList"));
    QThread::msleep(800);
    const QImage shown = windowImage(*window);
    keepScreenshot(shown, QStringLiteral("playlist-20000"));
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), kListBack);
    // The current entry, the first, is selected when the window shows.
    const auto rows = selectedRow(shown);
    ASSERT_TRUE(rows.has_value()) << "the current entry is selected";
    EXPECT_LE(rows->top, 4);

    // A double click on the third entry plays it.
    ASSERT_TRUE(press(*window, rows->centre(2),
                      {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                       QStringLiteral("--delay"), QStringLiteral("120"), QStringLiteral("1")}));
    ASSERT_TRUE(nowPlaying(player, *main, name(2))) << windowName(*main);

    // The second entry dragged down to the fifth place, across the one playing.
    ASSERT_TRUE(
        press(*window, rows->centre(1), {QStringLiteral("mousedown"), QStringLiteral("1")}));
    for (int row = 2; row <= 4; ++row) {
        QThread::msleep(120);
        ASSERT_TRUE(press(*window, rows->centre(row), {}));
    }
    QThread::msleep(120);
    ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    QThread::msleep(500);
    keepScreenshot(windowImage(*window), QStringLiteral("playlist-after-drag"));
    EXPECT_TRUE(waitUntil([&] { return playing(player.pid()); }))
        << "the entry playing keeps playing";
    EXPECT_TRUE(windowName(*main).startsWith(name(2))) << windowName(*main);

    // The first and sixth entries marked (a click, a Ctrl click), then removed from the
    // list window's menu: Ctrl with the right button keeps the marks.
    ASSERT_TRUE(press(*window, rows->centre(0), {QStringLiteral("click"), QStringLiteral("1")}));
    QThread::msleep(300);
    ASSERT_TRUE(press(*window, rows->centre(5),
                      {QStringLiteral("keydown"), QStringLiteral("ctrl"), QStringLiteral("click"),
                       QStringLiteral("1")}));
    QThread::msleep(300);
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("3")}));
    ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl")}));
    ASSERT_TRUE(player.waitForWindow(QStringLiteral("playlistMenu"), 5000).has_value());
    ASSERT_TRUE(
        pressKeys(menuKeys(zirbel::menus::musicListMenu(), QStringLiteral("removeSelected"))));
    QThread::msleep(800);
    keepScreenshot(windowImage(*window), QStringLiteral("playlist-after-remove"));
    EXPECT_TRUE(waitUntil([&] { return playing(player.pid()); }));
    EXPECT_TRUE(windowName(*main).startsWith(name(2))) << windowName(*main);

    ASSERT_TRUE(altQ(*main));
    ASSERT_TRUE(player.waitForExit(20000));
    // Moved: 0 2 3 4 1 5 6 ...; removed the first and sixth of those: 2 3 4 1 6 7 ...
    QStringList expected = paths;
    expected.move(1, 4);
    expected.removeAt(5);
    expected.removeAt(0);
    const QStringList saved = savedList(folder);
    ASSERT_EQ(saved.size(), kEntries - 2);
    EXPECT_EQ(saved.first(6), expected.first(6));
    EXPECT_EQ(saved, expected);
    // The entry playing is the first now.
    EXPECT_EQ(readIni(folder.file(QStringLiteral("option.ini")), QStringLiteral("history"),
                      QStringLiteral("listnow")),
              QStringLiteral("0"));
}

} // namespace
