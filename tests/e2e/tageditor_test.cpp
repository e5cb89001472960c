// The tag editor of the real player: files tagged by other taggers open in it from the
// command menu, a person types into it and presses Update, and the other taggers read the
// player's tag back while the audio stays byte for byte and the song plays on.
#include "support/commandmenu.h"
#include "support/desktop.h"
#include "support/mediacontrols.h"
#include "support/mediamaker.h"
#include "support/playerprocess.h"
#include "support/programfolder.h"
#include "support/screen.h"
#include "support/soundserver.h"
#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>
#include <vector>

using namespace zirbel::test;

namespace {

// Written as the settings file in every fixture test's SetUp, before any player starts.
const QByteArray kLoud = "[volume]\r\nbar2=65535\r\n";
// readBack runs the mutagen script with this interpreter at this fixed path, so the tests need
// Python 3 with mutagen installed there.
const QString kDebianPython = QStringLiteral("/usr/bin/python3");

// The title, artist and album of a file as mutagen reads them, with no hint about their
// encoding; the lyrics, a user text and the front cover's hash.
constexpr char kReadBack[] = R"(import sys, hashlib
from mutagen.id3 import ID3
tag = ID3(sys.argv[1])
print("version=2.%d" % tag.version[1])
for key in ("TIT2", "TPE1", "TALB"):
    frame = tag.get(key)
    print(key + "=" + (frame.text[0] if frame else ""))
for frame in tag.getall("USLT"):
    print("USLT=" + frame.text)
for frame in tag.getall("TXXX"):
    print("TXXX:" + frame.desc + "=" + frame.text[0])
for frame in tag.getall("APIC"):
    print("APIC=%d %s %s" % (frame.type, frame.mime, hashlib.sha1(frame.data).hexdigest()))
)";

// Runs the script above on one file and maps each printed "key=value" line to a hash entry. An
// empty hash means the tool could not be run or failed, so every later value() on it is an empty
// string.
QHash<QString, QString> readBack(const QString &path)
{
    QByteArray out;
    QHash<QString, QString> values;
    // The script goes in with -c and the file path as its one argument, so the path reaches Python
    // as sys.argv[1] with no shell quoting.
    if (!runTool(kDebianPython, {QStringLiteral("-c"), QString::fromUtf8(kReadBack), path}, &out))
        return values;
    for (const QString &line : QString::fromUtf8(out).split(QLatin1Char('\n'))) {
        // Splits at the first '=', so a value may itself hold '=':
        // "TXXX:REPLAYGAIN_TRACK_GAIN=-6.50 dB" gives key "TXXX:REPLAYGAIN_TRACK_GAIN" and value
        // "-6.50 dB".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines with no '=' or starting with one, such as the empty last line, are dropped. A key
        // printed twice, as with several USLT frames, keeps the last value because insert
        // replaces.
        if (eq > 0)
            values.insert(line.left(eq), line.mid(eq + 1));
    }
    return values;
}

// The bytes between the ID3v2 tag area (header and declared size) and an ID3v1 block.
QByteArray audioPayload(const QByteArray &file)
{
    // With no ID3v2 header the payload starts at byte 0.
    qsizetype begin = 0;
    if (file.startsWith("ID3") && file.size() >= 10) {
        quint32 size = 0;
        // The tag size in header bytes 6 to 9 is synchsafe, seven bits per byte. Bytes 00 00 02 01
        // give 2 << 7 | 1 = 257, and the header's own 10 bytes are added on top, so the audio
        // begins at 267.
        for (int i = 6; i < 10; ++i)
            size = size << 7 | (static_cast<unsigned char>(file[i]) & 0x7F);
        begin = 10 + qsizetype(size);
    }
    qsizetype end = file.size();
    // An ID3v1 block is the last 128 bytes and starts with "TAG". The size check also keeps
    // sliced(end - 128) inside the file.
    if (end - begin >= 128 && file.sliced(end - 128).startsWith("TAG"))
        end -= 128;
    // A declared tag size reaching past the file or the ID3v1 block gives an empty payload rather
    // than an out-of-range slice.
    return begin < end ? file.sliced(begin, end - begin) : QByteArray();
}

// A place inside the editor, in window pixels, from the design's twips.
QPoint twips(int x, int y)
{
    // 15 twips make one pixel at 96 dots per inch, and integer division drops the remainder.
    // kTitleBox's twips(5900, 1005) is (393, 67).
    return QPoint(x / 15, y / 15);
}
// The middle of the ID3v2 side's title and album boxes and of the Update button.
const QPoint kTitleBox = twips(3720 + 780 + 1400, 360 + 510 + 135);
// Shares the title box's x, 393. Its y of 1575 twips is 105 pixels.
const QPoint kAlbumBox = twips(3720 + 780 + 1400, 360 + 1080 + 135);
// 710 and 2910 twips give the click point (47, 194).
const QPoint kUpdateButton = twips(50 + 120 + 540, 2490 + 240 + 180);

// Each test gets a fresh program folder and a fresh temporary media folder, and both are removed
// when the fixture is destroyed.
class TagEditorEndToEnd : public ::testing::Test
{
protected:
    // A failed ASSERT here stops the test before its body runs.
    void SetUp() override
    {
        // The options written here give every player started by the fixture the same volume
        // setting.
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_folder.writeOptions(kLoud));
        ASSERT_TRUE(m_media.isValid());
    }

    // Only joins the name onto the temporary folder; it creates no file.
    QString media(const QString &name) const { return m_media.filePath(name); }

    // A 30-second tone tagged by a tool; "{out}" in the arguments is the file.
    QString tagged(const QString &name, const QString &tool, QStringList arguments)
    {
        // Failures here are non-fatal EXPECTs, so the path is returned even when the tone or the
        // tagging failed. The caller's later reads then show the fault.
        const QString path = media(name);
        EXPECT_TRUE(makeTone(path, 30));
        // The arguments are a by-value copy, so replacing "{out}" does not change the caller's
        // list.
        for (QString &argument : arguments)
            argument.replace(QLatin1String("{out}"), path);
        EXPECT_TRUE(runTool(tool, arguments))
            << tool.toStdString() << " failed or is missing (tools/install-deps installs it)";
        return path;
    }

    // 媒体文件信息 from the 列表 submenu of the command menu.
    static std::optional<QString> openEditor(PlayerProcess &player, const QString &main)
    {
        // Returns nullopt when the command could not be chosen, without waiting for any window.
        if (!chooseCommand(main, QStringLiteral("musicinfo")))
            return std::nullopt;
        // Finds the editor by its window name, "tagEditor".
        return player.waitForWindow(QStringLiteral("tagEditor"));
    }

    // Replaces the text of a box of the editor as a person does: click, select all, type.
    static bool typeInto(const QString &window, QPoint box, const QString &text)
    {
        // The calls short-circuit: if the click fails no keys are sent. ctrl+a selects the old
        // text, so the typed text replaces it instead of being inserted into it.
        return clickAt(window, box) && pressKeys({QStringLiteral("ctrl+a")}) && typeText(text);
    }

    // Saves a screenshot of one window under the given name.
    static void keep(const QString &window, const QString &name)
    {
        const QImage picture = windowImage(window);
        // A fatal failure here only returns from keep. Callers wrap it in ASSERT_NO_FATAL_FAILURE
        // so that the test stops too.
        ASSERT_FALSE(picture.isNull());
        keepScreenshot(picture, name);
    }

    // Holds the player's settings and, after exit, its saved files.
    ProgramFolder m_folder;
    // Holds the tones and lists a test makes. The locked-file test changes its permissions and
    // must restore them before teardown removes it.
    QTemporaryDir m_media;
};

// One tagger row. name becomes the test-name suffix and part of the file name. arguments go to
// tool with "{out}" replaced by the file path. version, title and artist are what mutagen must
// read both before and after the player's rewrite.
struct TaggerCase
{
    const char *name;
    const char *tool;
    std::vector<const char *> arguments;
    const char *version;
    const char *title;
    const char *artist;
};

// Two ID3 2.3 rows and one 2.4 row. The eyeD3 row asks for UTF-16 text, and the id3v2 row has only
// ASCII text.
const TaggerCase kCases[] = {
    {"mid3v2_v24_utf8",
     "mid3v2",
     {"-t", "晴天 Sunny", "-a", "歌手", "-A", "旧专辑", "{out}"},
     "2.4",
     "晴天 Sunny",
     "歌手"},
    {"eyed3_v23_utf16",
     "eyeD3",
     {"-Q", "--to-v2.3", "--encoding", "utf16", "-t", "七里香", "-a", "歌手 Zoë", "-A", "专辑",
      "{out}"},
     "2.3",
     "七里香",
     "歌手 Zoë"},
    {"id3v2_v23_latin1",
     "id3v2",
     {"-t", "Morning Song", "-a", "The Band", "-A", "First Album", "{out}"},
     "2.3",
     "Morning Song",
     "The Band"},
};

// Combines the fixture's folders with one TaggerCase per instance.
class TaggersEndToEnd : public TagEditorEndToEnd, public ::testing::WithParamInterface<TaggerCase>
{};

TEST_P(TaggersEndToEnd, ThePlayingFileIsEditedAndOtherTaggersReadItBack)
{
    // The case's arguments are UTF-8 literals, converted one by one into a QStringList for
    // tagged().
    const TaggerCase &c = GetParam();
    QStringList arguments;
    for (const char *argument : c.arguments)
        arguments << QString::fromUtf8(argument);
    // The file name mixes a Chinese character with the case name, so the player must open a path
    // that is not ASCII.
    const QString song = tagged(QStringLiteral("歌 %1.mp3").arg(QLatin1String(c.name)),
                                QString::fromUtf8(c.tool), arguments);
    // The tag is read before the player starts, so a wrong tool or version fails here and not
    // after the rewrite.
    const QHash<QString, QString> before = readBack(song);
    ASSERT_EQ(before.value(QStringLiteral("version")), QLatin1String(c.version));
    ASSERT_EQ(before.value(QStringLiteral("TIT2")), QString::fromUtf8(c.title));
    // The audio bytes are kept to compare after the rewrite. The size check makes sure the
    // 30-second tone, and not an empty slice, was captured.
    const QByteArray audio = audioPayload(readFile(song));
    ASSERT_GT(audio.size(), 100000);

    PlayerProcess player(m_folder, {song});
    ASSERT_TRUE(player.start());
    const auto main = player.waitForWindow();
    ASSERT_TRUE(main.has_value()) << player.errorOutput().constData();
    // Playback must be running before the editor opens, since the test edits the file while it
    // plays.
    ASSERT_TRUE(waitForPlaying(player.pid()));
    // Lets playback pass 2 s, which the check on reached below asserts.
    QThread::msleep(2500);

    const auto editor = openEditor(player, *main);
    ASSERT_TRUE(editor.has_value()) << "the tag editor did not open from the menu";
    // Gives the editor time to draw before its screenshot.
    QThread::msleep(400);
    ASSERT_NO_FATAL_FAILURE(keep(*editor, QStringLiteral("tageditor-") + QLatin1String(c.name)));

    ASSERT_TRUE(typeInto(*editor, kAlbumBox, QStringLiteral("New Album 2")));
    QThread::msleep(200);
    // The position just before Update is the lower bound for the position after it.
    const double reached = reportedPosition();
    ASSERT_GT(reached, 2.0);
    // The bytes before Update are the baseline for detecting that the player rewrote the file.
    const QByteArray old = readFile(song);
    ASSERT_TRUE(clickAt(*editor, kUpdateButton));
    // waitUntil polls until the content differs from old, so the checks below read the finished
    // rewrite.
    ASSERT_TRUE(waitUntil([&] { return readFile(song) != old; })) << "the file was not rewritten";

    // The player's frames read back: what the editor showed (read from the other tagger's
    // tag) and what was typed; the tag keeps its version.
    const QHash<QString, QString> after = readBack(song);
    // Title and artist were never typed: the editor had to read them from the other tool's tag and
    // write them back.
    EXPECT_EQ(after.value(QStringLiteral("version")), QLatin1String(c.version));
    EXPECT_EQ(after.value(QStringLiteral("TIT2")), QString::fromUtf8(c.title));
    EXPECT_EQ(after.value(QStringLiteral("TPE1")), QString::fromUtf8(c.artist));
    EXPECT_EQ(after.value(QStringLiteral("TALB")), QStringLiteral("New Album 2"));
    // Reused for the id3v2 listing and then for eyeD3's, each run filling it with that tool's
    // output.
    QByteArray listing;
    // id3lib reads no 2.4 tag.
    if (after.value(QStringLiteral("version")) == QLatin1String("2.3")) {
        // The id3v2 listing is only taken when the tag stayed at 2.3; the 2.4 row skips it.
        ASSERT_TRUE(runTool(QStringLiteral("id3v2"), {QStringLiteral("-l"), song}, &listing));
        EXPECT_TRUE(listing.contains("TALB (Album/Movie/Show title): New Album 2"))
            << listing.data();
    }
    // eyeD3 reads both 2.3 and 2.4, so every row checks it.
    ASSERT_TRUE(runTool(QStringLiteral("eyeD3"), {QStringLiteral("--no-color"), song}, &listing));
    EXPECT_TRUE(listing.contains("album: New Album 2")) << listing.data();
    // The payload check covers everything between the ID3v2 tag area and any ID3v1 block, so a tag
    // rewrite that moved or changed audio bytes fails here.
    EXPECT_TRUE(audioPayload(readFile(song)) == audio) << "the audio changed in the rewrite";

    // The song plays on from where it was, not from its start.
    ASSERT_TRUE(waitForPlaying(player.pid()));
    // Lets the position advance past the value that was read before the update.
    QThread::msleep(500);
    // A restart from 0 would give a position below reached, which is over 2 s.
    EXPECT_GE(reportedPosition(), reached);
    ASSERT_TRUE(player.terminate());
}

// gtest allows only letters, digits and underscores in test names. Every name in kCases uses just
// those, so each row's name is used as it stands.
INSTANTIATE_TEST_SUITE_P(Taggers, TaggersEndToEnd, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TaggerCase> &row) {
                             return std::string(row.param.name);
                         });

// A file with cover art, lyrics and a user text, its title changed to Chinese in the editor:
// mutagen, eyeD3 and ffprobe read every frame back, the title without any hint about its
// encoding, the picture and the audio byte for byte.
TEST_F(TagEditorEndToEnd, EveryFrameSurvivesAnUpdateAndEveryReaderReadsIt)
{
    // The PNG lies in the media folder next to the song and is removed with it.
    const QString picture = media(QStringLiteral("cover.png"));
    // ffmpeg's lavfi source draws one 64x64 grey frame with noise as the cover.
    ASSERT_TRUE(runTool(QStringLiteral("ffmpeg"),
                        {QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("color=c=gray:s=64x64,noise=alls=100:allf=t"),
                         QStringLiteral("-frames:v"), QStringLiteral("1"), picture}));
    // The -p value is file:description:type:mime. Picture type 3 is ID3's front cover, which eyeD3
    // later lists as FRONT_COVER.
    const QString song =
        tagged(QStringLiteral("封面.mp3"), QStringLiteral("mid3v2"),
               {QStringLiteral("-t"), QStringLiteral("Sunny"), QStringLiteral("-a"),
                QStringLiteral("周杰伦"), QStringLiteral("-p"),
                picture + QStringLiteral(":封面:3:image/png"), QStringLiteral("--USLT"),
                QStringLiteral("故事的小黄花"), QStringLiteral("--TXXX"),
                QStringLiteral("REPLAYGAIN_TRACK_GAIN:-6.50 dB"), QStringLiteral("{out}")});
    // Captured before the player starts, both to detect the rewrite and to cut the audio payload
    // from.
    const QByteArray old = readFile(song);
    const QByteArray audio = audioPayload(old);
    ASSERT_GT(audio.size(), 100000);
    // Built in the same "type mime sha1" form that the script prints for APIC, so it can be
    // compared as a string with readBack's value.
    const QString cover =
        QStringLiteral("3 image/png ") +
        QString::fromLatin1(
            QCryptographicHash::hash(readFile(picture), QCryptographicHash::Sha1).toHex());
    // The tool must have stored the cover as expected before the player touches it; otherwise a
    // later mismatch could not be blamed on the player.
    ASSERT_EQ(readBack(song).value(QStringLiteral("APIC")), cover);

    PlayerProcess player(m_folder, {song});
    ASSERT_TRUE(player.start());
    const auto main = player.waitForWindow();
    ASSERT_TRUE(main.has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(waitForPlaying(player.pid()));
    const auto editor = openEditor(player, *main);
    ASSERT_TRUE(editor.has_value()) << "the tag editor did not open from the menu";
    // Gives the editor time to show its fields before the click.
    QThread::msleep(400);
    // The title is replaced by Chinese text, which the readers must decode with no hint about its
    // encoding.
    ASSERT_TRUE(typeInto(*editor, kTitleBox, QStringLiteral("晴天")));
    ASSERT_TRUE(clickAt(*editor, kUpdateButton));
    ASSERT_TRUE(waitUntil([&] { return readFile(song) != old; })) << "the file was not rewritten";
    // The player ends before the readers run, so every check below reads the file it left.
    ASSERT_TRUE(player.terminate());

    const QHash<QString, QString> after = readBack(song);
    EXPECT_EQ(after.value(QStringLiteral("TIT2")), QStringLiteral("晴天"));
    EXPECT_EQ(after.value(QStringLiteral("TPE1")), QStringLiteral("周杰伦"));
    EXPECT_EQ(after.value(QStringLiteral("USLT")), QStringLiteral("故事的小黄花"));
    // readBack keys user texts as "TXXX:" plus the description.
    EXPECT_EQ(after.value(QStringLiteral("TXXX:REPLAYGAIN_TRACK_GAIN")),
              QStringLiteral("-6.50 dB"));
    // The cover's type, mime type and SHA-1 must all be unchanged after the rewrite.
    EXPECT_EQ(after.value(QStringLiteral("APIC")), cover);

    QByteArray listing;
    // eyeD3's plain listing is searched for each expected piece of text.
    ASSERT_TRUE(runTool(QStringLiteral("eyeD3"), {QStringLiteral("--no-color"), song}, &listing));
    const QString eyed3 = QString::fromUtf8(listing);
    for (const char *expected :
         {"title: 晴天", "artist: 周杰伦", "故事的小黄花", "-6.50 dB", "FRONT_COVER Image"})
        EXPECT_TRUE(eyed3.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                 << listing.data();

    // In ffprobe's default format, tags print as "TAG:key=value"; lyrics appear under a key
    // carrying their language.
    ASSERT_TRUE(runTool(QStringLiteral("ffprobe"),
                        {QStringLiteral("-v"), QStringLiteral("error"),
                         QStringLiteral("-show_entries"), QStringLiteral("format_tags"),
                         QStringLiteral("-of"), QStringLiteral("default"), song},
                        &listing));
    const QString ffprobe = QString::fromUtf8(listing);
    for (const char *expected :
         {"TAG:title=晴天", "TAG:artist=周杰伦", "TAG:lyrics-eng=故事的小黄花",
          "TAG:REPLAYGAIN_TRACK_GAIN=-6.50 dB"})
        EXPECT_TRUE(ffprobe.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                   << listing.data();
    // ffmpeg takes the cover out exactly as it went in.
    const QString extracted = media(QStringLiteral("extracted.png"));
    // Copies the first video stream, the attached picture, out as an image file without
    // re-encoding, so its bytes can be compared with the source PNG.
    ASSERT_TRUE(runTool(QStringLiteral("ffmpeg"),
                        {QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                         QStringLiteral("-i"), song, QStringLiteral("-map"), QStringLiteral("0:v"),
                         QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-f"),
                         QStringLiteral("image2"), extracted}));
    EXPECT_TRUE(readFile(extracted) == readFile(picture)) << "the cover art changed";
    EXPECT_TRUE(audioPayload(readFile(song)) == audio) << "the audio changed in the rewrite";
}

// A rewrite that fails must leave the file byte for byte as it was, with no temporary file left
// behind, show the "TagWriteFailed" message, and let playback go on.
TEST_F(TagEditorEndToEnd, AFileThatCannotBeRewrittenShowsTheMessageAndStaysAsItWas)
{
    const QString song =
        tagged(QStringLiteral("locked.mp3"), QStringLiteral("mid3v2"),
               {QStringLiteral("-t"), QStringLiteral("锁定"), QStringLiteral("{out}")});
    // Root rewrites read-only files and folders: an immutable file stops even root.
    const bool root = ::geteuid() == 0;
    // Root ignores permission bits, so for root only the immutable flag can make the rewrite fail.
    if (root) {
        // chattr +i needs root and a file system that supports the flag. When it fails the test is
        // skipped, not failed.
        if (!runTool(QStringLiteral("chattr"), {QStringLiteral("+i"), song}))
            GTEST_SKIP() << "this file system cannot make a file immutable";
    } else {
        // Without its write bit the folder accepts no new, renamed or removed entries. The song
        // keeps its own mode.
        ASSERT_TRUE(QFile::setPermissions(m_media.path(), QFile::ReadOwner | QFile::ExeOwner));
    }
    // Taken after locking, as the bytes the file must still have at the end.
    const QByteArray old = readFile(song);
    // Undoes the lock on every exit, failed ASSERTs included. An immutable file or a read-only
    // folder would otherwise stop the temporary folder from being removed.
    const auto unlock = qScopeGuard([&] {
        // root is captured by reference and never changes after it is set, so the guard undoes the
        // same kind of lock that was applied.
        if (root)
            runTool(QStringLiteral("chattr"), {QStringLiteral("-i"), song});
        else
            QFile::setPermissions(m_media.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });

    // The locked song is the start file, so the editor opens on it from the command menu.
    PlayerProcess player(m_folder, {song});
    ASSERT_TRUE(player.start());
    const auto main = player.waitForWindow();
    ASSERT_TRUE(main.has_value()) << player.errorOutput().constData();
    const auto editor = openEditor(player, *main);
    ASSERT_TRUE(editor.has_value());
    ASSERT_TRUE(typeInto(*editor, kAlbumBox, QStringLiteral("Never written")));
    // Update must fail against the lock.
    ASSERT_TRUE(clickAt(*editor, kUpdateButton));

    // The failure shows as a window named "TagWriteFailed".
    const auto message = player.waitForWindow(QStringLiteral("TagWriteFailed"));
    ASSERT_TRUE(message.has_value()) << "no failure message";
    // Lets the message draw before its screenshot.
    QThread::msleep(300);
    ASSERT_NO_FATAL_FAILURE(keep(*message, QStringLiteral("tageditor-write-failed")));
    // Return is sent to the message window to dismiss it.
    ASSERT_TRUE(typeKey(*message, QStringLiteral("Return")));
    // Each check waits up to 200 ms for the message window. The loop ends once one check finds no
    // such window.
    EXPECT_TRUE(
        waitUntil([&] { return !player.waitForWindow(QStringLiteral("TagWriteFailed"), 200); }));
    // Nothing reached the file, even partly.
    EXPECT_TRUE(readFile(song) == old) << "the file changed";
    // No backup named after the song is left next to it after the failure.
    EXPECT_FALSE(QFile::exists(song + QStringLiteral(".Temp.Mp3Bak")));
    // The failed write must not stop playback.
    EXPECT_TRUE(waitForPlaying(player.pid())) << "the song plays on after the failure";
    ASSERT_TRUE(player.terminate());
}

TEST_F(TagEditorEndToEnd, ThePlaylistWindowOpensTheEditorForTheEntryRightClicked)
{
    // The two tracks differ only in title. The list plays the first while the second is edited, so
    // a write to the wrong entry shows up in either file.
    const QString first =
        tagged(QStringLiteral("first.mp3"), QStringLiteral("mid3v2"),
               {QStringLiteral("-t"), QStringLiteral("第一首"), QStringLiteral("{out}")});
    const QString second =
        tagged(QStringLiteral("second.mp3"), QStringLiteral("mid3v2"),
               {QStringLiteral("-t"), QStringLiteral("第二首"), QStringLiteral("{out}")});
    // The first file's bytes must still be the same at the end.
    const QByteArray firstBytes = readFile(first);
    const QString list = media(QStringLiteral("two.m3u"));
    // The two paths are joined by a CRLF with no trailing line break, and the list is written as
    // UTF-8.
    ASSERT_TRUE(writeFile(list, (first + QStringLiteral("\r\n") + second).toUtf8()));

    // The player starts on the list file, not on a single song.
    PlayerProcess player(m_folder, {list});
    ASSERT_TRUE(player.start());
    const auto main = player.waitForWindow();
    ASSERT_TRUE(main.has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(waitForPlaying(player.pid()));

    // The command "editlist" opens the playlist window.
    ASSERT_TRUE(chooseCommand(*main, QStringLiteral("editlist")));
    const auto playlist = player.waitForWindow(QStringLiteral("playlistWindow"));
    ASSERT_TRUE(playlist.has_value()) << "the playlist window did not open";
    QThread::msleep(300);

    // A click on the second entry makes it the caret entry (a right click does not move the
    // caret); a right click pops up the window's menu, with 媒体文件信息.
    ASSERT_TRUE(clickAt(*playlist, QPoint(40, 22)));
    QThread::msleep(300);
    // Button 3 is the right button, at the same point.
    ASSERT_TRUE(clickAt(*playlist, QPoint(40, 22), 3));
    // The menu window must be up before keys are sent to it.
    ASSERT_TRUE(player.waitForWindow(QStringLiteral("playlistMenu"), 5000).has_value());
    // menuKeys gives the key presses that reach "entryTags" in musicListMenu.
    ASSERT_TRUE(pressKeys(menuKeys(zirbel::menus::musicListMenu(), QStringLiteral("entryTags"))));
    const auto editor = player.waitForWindow(QStringLiteral("tagEditor"));
    ASSERT_TRUE(editor.has_value()) << "the tag editor did not open from the playlist window";
    QThread::msleep(300);

    ASSERT_TRUE(typeInto(*editor, kAlbumBox, QStringLiteral("B side")));
    // Read after typing but before Update, as the baseline for the second file's rewrite.
    const QByteArray secondBytes = readFile(second);
    ASSERT_TRUE(clickAt(*editor, kUpdateButton));
    ASSERT_TRUE(waitUntil([&] { return readFile(second) != secondBytes; }))
        << "the entry right-clicked was not rewritten";
    const QHash<QString, QString> after = readBack(second);
    // The title comes from the second file, which proves the editor was filled from the entry that
    // was clicked.
    EXPECT_EQ(after.value(QStringLiteral("TIT2")), QStringLiteral("第二首"));
    EXPECT_EQ(after.value(QStringLiteral("TALB")), QStringLiteral("B side"));
    // Both the write and the editor's contents must target the caret entry, never the entry that
    // is playing.
    EXPECT_TRUE(readFile(first) == firstBytes) << "the playing entry was touched";
    EXPECT_TRUE(waitForPlaying(player.pid()));
    // Ending the player also ends the playlist and editor windows it opened.
    ASSERT_TRUE(player.terminate());
}

} // namespace
