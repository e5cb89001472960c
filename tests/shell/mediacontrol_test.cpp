// The desktop's media controls over the player's commands, with a scripted media channel.
#include "shell/mediacontrol.h"

#include "menus/commanditems.h"
#include "menus/menutree.h"
#include "platform/objectnames.h"
#include "playback/displaystate.h"
#include "playback/playback.h"
#include "playback/slidervalue.h"
#include "playlist/playlistmodel.h"
#include "support/application.h"
#include "support/fakeplaybackview.h"
#include "support/scriptedmci.h"
#include "support/testsupport.h"
#include "tags/id3v1.h"
#include "tags/id3v2.h"
#include "tags/id3write.h"

#include <QAction>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using namespace zirbel;
using shell::MediaControl;

namespace {

// Turns a UTF-8 literal into a QString, so the non-ASCII file names, tags and lyric lines below
// compare as the text they spell.
QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Builds a real Playback over a scripted media channel, the file menu's items and three sliders,
// then a MediaControl over that Playback. Every propertiesChanged map and seeked position is
// recorded in order, so each test can check what was reported as well as what was sent.
class MediaControlTest : public ::testing::Test
{
protected:
    // The application object is made once for the whole suite, because the actions and the event
    // passes in settle need one to exist.
    static void SetUpTestSuite() { test::ensureApplication<QGuiApplication>(); }

    // The order of steps matters: the actions must exist before CommandItems::find collects them,
    // Playback needs the collected items, and MediaControl needs the finished Playback.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Each file-menu row gets one QAction, owned by m_owner and named by itemName so find can
        // pick it out; checkable rows stay checkable so the play-mode items can show which mode is
        // chosen.
        for (const menus::MenuRow &row : menus::fileMenu()) {
            auto *item = new QAction(S(row.caption), &m_owner);
            item->setObjectName(menus::itemName(row));
            item->setCheckable(row.checkable);
        }
        m_items = menus::CommandItems::find(&m_owner);
        menus::setTag(m_items.hideplay, S("0"));
        // The empty state's controls, as the player starts without a medium.
        for (QAction *item : {m_items.play, m_items.pause, m_items.up, m_items.down})
            item->setEnabled(false);
        // Volume runs 0 to 65535 and starts at 40000, so VolumeIsTheVolumeSlider expects volume()
        // to be 40000 / 65535 before anything is set.
        m_volume.setMax(65535);
        m_volume.setValue(40000);
        m_balance.setMax(2100);
        m_balance.setValue(1050);
        // The last Need records each master volume Playback passes on and answers true, so a test
        // can check the value next to the slider's.
        m_playback = std::make_unique<playback::Playback>(
            playback::Playback::Needs{m_mci, m_list, m_items, m_view, m_seek, m_volume, m_balance,
                                      m_display, m_timer, [this](int v) {
                                          m_masterVolumes.push_back(v);
                                          return true;
                                      }});
        // The items' commands, as the player connects them.
        playback::Playback *pb = m_playback.get();
        // The tests rely on MediaControl reaching Playback through these items: Pause while paused
        // and Play while playing find the item disabled, and nothing is sent or reported.
        QObject::connect(m_items.play, &QAction::triggered, [pb] { pb->play(); });
        QObject::connect(m_items.pause, &QAction::triggered, [pb] { pb->pause(); });
        QObject::connect(m_items.up, &QAction::triggered, [pb] { pb->previous(); });
        QObject::connect(m_items.down, &QAction::triggered, [pb] { pb->next(); });
        // Item i of lround chooses play mode i, so mode 3 is the fourth item; the loop test checks
        // that the item for the resulting mode ends up checked.
        for (int i = 0; i < 4; ++i)
            QObject::connect(m_items.lround[size_t(i)], &QAction::triggered,
                             [pb, i] { pb->choosePlayMode(i); });
        // Quit only counts its triggers, so the Quit test can see exactly one without closing
        // anything.
        m_quit = new QAction(&m_owner);
        QObject::connect(m_quit, &QAction::triggered, [this] { ++m_quits; });

        // Length and position are read from the fixture's fields when each command arrives, so a
        // test changes m_length or m_devicePosition before the call that asks for them.
        m_mci.answerWith(
            [this](const QString &command) -> std::optional<test::ScriptedMci::Answer> {
                if (command == S("status Movie length"))
                    return test::ScriptedMci::Answer{0, QString::number(m_length)};
                if (command == S("status Movie position"))
                    return test::ScriptedMci::Answer{0, QString::number(m_devicePosition)};
                if (command == S("status Movie window handle wait"))
                    return test::ScriptedMci::Answer{274, {}};
                return std::nullopt;
            });
        // The lyric source returns m_lyric at call time, so a test sets new lines and then calls
        // lyricChanged to have them picked up.
        m_control = std::make_unique<MediaControl>(
            MediaControl::Needs{*m_playback, m_quit, [this] { ++m_raises; },
                                [this](const QString &path) { m_opened << path; },
                                [this] {
                                    return m_lyric;
                                }});
        // Each report holds only the properties that changed, which is why a test can compare
        // lastChange against a one-entry map.
        QObject::connect(m_control.get(), &MediaControl::propertiesChanged,
                         [this](const QVariantMap &changed) { m_changes << changed; });
        QObject::connect(m_control.get(), &MediaControl::seeked,
                         [this](qint64 position) { m_seeks << position; });
    }

    // EXPECT rather than ASSERT, so a failed write is recorded and the path is still returned to
    // the caller.
    QString file(const char *name, const QByteArray &bytes = "x")
    {
        const QString path = m_dir.filePath(S(name));
        EXPECT_TRUE(test::writeFile(path, bytes));
        return path;
    }

    // The temporary folder as the start of a file URI: its path holds only characters a URI
    // keeps as they are.
    QString folderUrl() const
    {
        // The expected URLs join this raw prefix to a percent-encoded file name, so the check
        // fails if encoding the folder path, with '/' kept, would change any of it.
        EXPECT_EQ(QUrl::toPercentEncoding(m_dir.path(), "/"), m_dir.path().toUtf8());
        return S("file://") + m_dir.path();
    }

    // Two entries, the first playing.
    void playTwo()
    {
        // Both files exist on disk, Play starts the first entry, and settle lets Play's report go
        // out before a test starts counting m_changes.
        m_list.append({file("one.mp3"), file("two.mp3")});
        m_playback->play();
        settle();
    }

    // Lets the reports of the last command go out.
    void settle()
    {
        // Two passes, so anything posted while the first pass runs is also delivered.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QVariantMap lastChange() const
    {
        // An empty map stands in when nothing was reported yet, which avoids calling last() on an
        // empty list.
        return m_changes.isEmpty() ? QVariantMap() : m_changes.last();
    }

    QObject m_owner;
    menus::CommandItems m_items;
    QAction *m_quit = nullptr;
    QTemporaryDir m_dir;
    test::ScriptedMci m_mci;
    playlist::PlaylistModel m_list;
    test::FakeView m_view;
    playback::SliderValue m_seek, m_volume, m_balance;
    playback::DisplayState m_display;
    QTimer m_timer;
    std::vector<int> m_masterVolumes;
    // Device units; MediaControl reports lengths and positions as these values times 1000, so
    // 269000 becomes 269000000.
    qint64 m_length = 200000;
    qint64 m_devicePosition = 0;
    QStringList m_lyric;
    std::unique_ptr<playback::Playback> m_playback;
    std::unique_ptr<MediaControl> m_control;
    int m_raises = 0;
    int m_quits = 0;
    QStringList m_opened;
    QList<QVariantMap> m_changes;
    QList<qint64> m_seeks;
};

// With an empty list, no command reaches the device, the status stays Stopped and nothing is
// reported; metadata holds only the no-track id.
TEST_F(MediaControlTest, WithNothingToPlayTheControlsDoNothing)
{
    m_control->Play();
    m_control->PlayPause();
    m_control->Next();
    m_control->Stop();
    m_control->Seek(5000000);
    settle();
    EXPECT_TRUE(m_mci.sent().isEmpty());
    EXPECT_EQ(m_control->playbackStatus(), S("Stopped"));
    EXPECT_EQ(m_control->metadata(), (QVariantMap{{S("mpris:trackid"), MediaControl::noTrack()}}));
    EXPECT_FALSE(m_control->canPlay());
    EXPECT_FALSE(m_control->canSeek());
    EXPECT_EQ(m_control->position(), 0);
    EXPECT_TRUE(m_changes.isEmpty());
}

TEST_F(MediaControlTest, TheTransportRunsTheButtonsCommandsAndReportsEachStateOnce)
{
    playTwo();
    EXPECT_EQ(m_control->playbackStatus(), S("Playing"));
    ASSERT_EQ(m_changes.size(), 1) << "one report for everything Play changed";
    EXPECT_EQ(lastChange().value(S("PlaybackStatus")), S("Playing"));
    EXPECT_TRUE(lastChange().value(S("CanSeek")).toBool());
    EXPECT_EQ(lastChange().value(S("Metadata")).toMap().value(S("xesam:title")), S("one"));

    m_mci.clearSent();
    m_control->Pause();
    settle();
    EXPECT_EQ(m_mci.sent(), QStringList{S("pause Movie")});
    EXPECT_EQ(lastChange(), (QVariantMap{{S("PlaybackStatus"), S("Paused")}}));
    m_control->Pause(); // the item is disabled now
    EXPECT_EQ(m_mci.sent(), QStringList{S("pause Movie")});

    m_control->PlayPause();
    settle();
    EXPECT_EQ(m_control->playbackStatus(), S("Playing"));
    // Resuming sends a play to the device running to the end of the 200000 length.
    EXPECT_TRUE(m_mci.sent().contains(S("play Movie from 0 to 200000")));

    m_mci.clearSent();
    m_control->Stop();
    settle();
    // Stop sends two commands in this order: stop, then a seek back to 0.
    EXPECT_EQ(m_mci.sent(), (QStringList{S("stop Movie"), S("seek Movie to 0")}));
    EXPECT_EQ(lastChange().value(S("PlaybackStatus")), S("Stopped"));

    m_control->Next();
    settle();
    EXPECT_EQ(m_list.currentIndex(), 1);
    EXPECT_EQ(m_control->playbackStatus(), S("Playing"));
    // The track id is the fixed prefix plus the list index, so the second entry is Track/1.
    EXPECT_EQ(m_control->metadata().value(S("mpris:trackid")), S("/org/zirbel/Zirbel/Track/1"));
    m_control->Previous();
    EXPECT_EQ(m_list.currentIndex(), 0);
    settle();

    // Counted after settle, so any later report could only come from the second Play.
    const int changes = int(m_changes.size());
    m_control->Play(); // playing already: the play item is disabled
    settle();
    EXPECT_EQ(m_changes.size(), changes);

    m_control->Raise();
    m_control->Quit();
    EXPECT_EQ(m_raises, 1);
    EXPECT_EQ(m_quits, 1);
}

TEST_F(MediaControlTest, LoopStatusAndShuffleAreTheFourPlayModes)
{
    // Only mode 3 shuffles; modes 2 and 3 both report Playlist, so shuffle alone tells them apart.
    const struct
    {
        int mode;
        const char *loop;
        bool shuffle;
    } modes[] = {
        {0, "None", false}, {1, "Track", false}, {2, "Playlist", false}, {3, "Playlist", true}};
    for (const auto &m : modes) {
        m_playback->choosePlayMode(m.mode);
        EXPECT_EQ(m_control->loopStatus(), S(m.loop)) << m.mode;
        EXPECT_EQ(m_control->shuffle(), m.shuffle) << m.mode;
    }

    // Setting them checks the play mode's item, as its menu does.
    const struct
    {
        int from;
        const char *loop; // or empty: set shuffle
        bool shuffle;
        int to;
    } changes[] = {
        {0, "", true, 3},          {3, "", false, 2},         {1, "", false, 1},
        {3, "Playlist", false, 3}, {2, "Playlist", false, 2}, {3, "Track", false, 1},
        {2, "None", false, 0},     {1, "Bogus", false, 1},
    };
    // Each row first chooses a mode, because the result depends on it: shuffle off leaves 3 at 2
    // but leaves 1 at 1, Playlist keeps 3 when already shuffling, and an unknown status such as
    // Bogus keeps the mode.
    for (const auto &c : changes) {
        m_playback->choosePlayMode(c.from);
        if (*c.loop)
            m_control->setLoopStatus(S(c.loop));
        else
            m_control->setShuffle(c.shuffle);
        EXPECT_EQ(m_playback->playMode(), c.to) << c.from << " " << c.loop << " " << c.shuffle;
        EXPECT_TRUE(m_items.lround[size_t(c.to)]->isChecked());
    }
    settle();
    // The newest report says Track because the last row chose mode 1 and Bogus changed nothing
    // after it.
    EXPECT_EQ(lastChange().value(S("LoopStatus")), S("Track"));
}

TEST_F(MediaControlTest, PositionIsTheDevicesWhilePlayingAndTheSlidersWhilePaused)
{
    playTwo();
    m_devicePosition = 12345;
    // The device's 12345 is reported as 12345 * 1000 while playing.
    EXPECT_EQ(m_control->position(), 12345000);

    // While paused a jump only moves the slider; the next Play starts there.
    m_control->Pause();
    m_mci.clearSent();
    m_control->Seek(-2000000); // before the start: the start
    EXPECT_EQ(m_control->position(), 0);
    m_control->Seek(61500000);
    // The slider keeps device units: 61500000 / 1000 = 61500.
    EXPECT_EQ(m_seek.value(), 61500);
    EXPECT_EQ(m_control->position(), 61500000);
    EXPECT_TRUE(m_mci.sent().isEmpty());
    // Each Seek reports where it ended, so the jump before the start is reported as 0.
    EXPECT_EQ(m_seeks, (QList<qint64>{0, 61500000}));

    // While playing the medium jumps too; the track id must be the current one.
    m_control->Play();
    m_mci.clearSent();
    // None of these three reaches the device: the first names the wrong track, the second is
    // negative, and 200000001 lies past the length of 200000 * 1000.
    m_control->SetPosition(S("/org/zirbel/Zirbel/Track/1"), 1000000);
    m_control->SetPosition(S("/org/zirbel/Zirbel/Track/0"), -1);
    m_control->SetPosition(S("/org/zirbel/Zirbel/Track/0"), 200000001);
    EXPECT_TRUE(m_mci.sent().isEmpty());
    m_control->SetPosition(S("/org/zirbel/Zirbel/Track/0"), 150000000);
    // 150000000 / 1000 = 150000 is sent as a play from that point, with no end given.
    EXPECT_EQ(m_mci.sent(), QStringList{S("play Movie from 150000")});
    EXPECT_EQ(m_seeks.last(), 150000000);

    // The keys' and the menu's jumps are reported too.
    m_playback->forward();
    // forward() from 150000 is reported as 154000000, a step of 4000 device units.
    EXPECT_EQ(m_seeks.last(), 154000000);

    // Past the end is the next track.
    m_devicePosition = 190000;
    // The device at 190000 plus a 20000-unit jump gives 210000, past the 200000 length, so the
    // next entry is chosen.
    m_control->Seek(20000000);
    EXPECT_EQ(m_list.currentIndex(), 1);
}

TEST_F(MediaControlTest, MetadataComesFromTheTagsOrElseTheFileName)
{
    tags::Id3v2Fields v2;
    v2[tags::Id3v2Title] = S("晴天");
    v2[tags::Id3v2Artist] = S("周杰伦");
    tags::Id3v1Fields v1;
    v1[tags::Id3v1Title] = S("old title");
    v1[tags::Id3v1Album] = S("叶惠美");
    // Both tag blocks are in the same file: the title comes from the ID3v2 block over the ID3v1
    // "old title", the album is found only in ID3v1, and the artist is reported as a list; the
    // space in the name becomes %20 in the URL.
    const QString tagged =
        file("有 标签.mp3", tags::renderId3v2(v2) + QByteArray(400, '\0') + tags::renderId3v1(v1));
    // Without tags, the title is the file name without its extension, and the '#' in the name
    // becomes %23 in the URL.
    const QString bare = file("无标签 #1.mid");
    m_list.append({tagged, bare});
    m_length = 269000;
    m_playback->play();

    const QVariantMap expected{
        {S("mpris:trackid"), S("/org/zirbel/Zirbel/Track/0")},
        {S("xesam:title"), S("晴天")},
        {S("xesam:artist"), QStringList{S("周杰伦")}},
        {S("xesam:album"), S("叶惠美")},
        {S("mpris:length"), qint64(269000000)},
        {S("xesam:url"), folderUrl() + S("/%E6%9C%89%20%E6%A0%87%E7%AD%BE.mp3")},
    };
    EXPECT_EQ(m_control->metadata(), expected);

    m_control->Next();
    settle();
    // Counted after Next's reports have gone out, so exactly one more report is expected from
    // lyricChanged.
    const int changes = int(m_changes.size());
    // The lyric window loads the medium's lyric: its lines come with the metadata.
    m_lyric = QStringList{S("第一行"), S("第二行 [x]")};
    m_control->lyricChanged();
    settle();
    ASSERT_EQ(m_changes.size(), changes + 1);
    EXPECT_EQ(lastChange().value(S("Metadata")).toMap().value(S("xesam:asText")),
              S("第一行\n第二行 [x]"));
    const QVariantMap bareData = m_control->metadata();
    EXPECT_EQ(bareData.value(S("xesam:title")), S("无标签 #1"));
    // An untagged file has no artist or album keys at all, rather than empty ones.
    EXPECT_FALSE(bareData.contains(S("xesam:artist")));
    EXPECT_FALSE(bareData.contains(S("xesam:album")));
    EXPECT_EQ(bareData.value(S("xesam:asText")), S("第一行\n第二行 [x]"));
    EXPECT_EQ(bareData.value(S("xesam:url")),
              folderUrl() + S("/%E6%97%A0%E6%A0%87%E7%AD%BE%20%231.mid"));
}

TEST_F(MediaControlTest, VolumeIsTheVolumeSlider)
{
    EXPECT_DOUBLE_EQ(m_control->volume(), 40000 / 65535.0);
    // 0.5 * 65535 = 32767.5 gives 32768; 1.7 is held at 65535 and -0.2 at 0, and each value also
    // reaches the master volume.
    for (const auto &[asked, value] : {std::pair{0.5, 32768}, {1.7, 65535}, {-0.2, 0}}) {
        m_control->setVolume(asked);
        EXPECT_EQ(m_volume.value(), value) << asked;
        EXPECT_EQ(m_masterVolumes.back(), value) << asked;
    }
    settle();
    // Only Volume changed last, so the newest report holds just that key.
    EXPECT_EQ(lastChange(), (QVariantMap{{S("Volume"), 0.0}}));
}

TEST_F(MediaControlTest, OpenUriTakesLocalFilesOnly)
{
    const QString path = m_dir.filePath(S("新 歌.mp3"));
    // A local file URI is turned back into the plain path, which is passed to the opener.
    EXPECT_TRUE(m_control->OpenUri(QUrl::fromLocalFile(path).toString()));
    EXPECT_EQ(m_opened, QStringList{path});
    // Other schemes, a file URI naming another host, a bare name and an empty string are all
    // refused, and the opener is not called.
    for (const char *uri : {"http://example.com/a.mp3", "file://otherhost/a.mp3", "a.mp3", ""})
        EXPECT_FALSE(m_control->OpenUri(S(uri))) << uri;
    EXPECT_EQ(m_opened.size(), 1);
}

} // namespace
