/*
 * Turns desktop media-control requests into the player's own command items and procedures, and
 * reads the player's state back as properties under their MPRIS names. The constructor hooks
 * transport, volume and command-item changes to refreshLater, which queues one refresh per burst
 * of changes. refresh compares a fresh properties() map with m_reported and emits only the entries
 * that differ. Most controls go through trigger, so a disabled item stays inert, while Stop, Seek
 * and SetPosition call Playback procedures directly after their own checks. Tags for the metadata
 * are cached per path in mutable members, so repeated reads of one track touch the file once.
 */
#include "shell/mediacontrol.h"

#include "platform/mcidevice.h"
#include "playback/playback.h"
#include "playback/slidervalue.h"
#include "playlist/pathpart.h"
#include "playlist/playlistmodel.h"
#include "tags/id3v1.h"
#include "tags/id3v2.h"
#include "tags/mediatags.h"

#include <QAction>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace zirbel::shell {
namespace {

// Play mode numbers as Playback::playMode reports them, and also indexes into items.lround;
// setLoopStatus and setShuffle rely on each mode's number being its item's index.
constexpr int kDefaultMode = 0;
constexpr int kRepeatOne = 1;
constexpr int kRepeatList = 2;
constexpr int kRandom = 3;

// A missing item counts as disabled, so the Can* properties read false when the player has no such
// command.
bool isEnabled(const QAction *item)
{
    return item && item->isEnabled();
}

// A null item is skipped rather than dereferenced.
void trigger(QAction *item)
{
    // A disabled item does nothing, as its button and key would not.
    if (item)
        item->trigger();
}

} // namespace

MediaControl::MediaControl(Needs needs, QObject *parent)
    : QObject(parent)
    , m_needs(std::move(needs))
{
    playback::Playback &playback = m_needs.playback;
    const playback::Playback::Needs &player = playback.needs();
    const auto later = [this] {
        refreshLater();
    };
    connect(&playback, &playback::Playback::transportChanged, this, later);
    connect(&player.volume, &playback::SliderValue::changed, this, later);
    // The transport and play-mode items are watched, and absent ones are skipped; QAction::changed
    // may fire for changes no property shows, which refresh filters out by comparing values.
    for (QAction *item : {player.items.play, player.items.pause, player.items.up, player.items.down,
                          player.items.lround[0], player.items.lround[1], player.items.lround[2],
                          player.items.lround[3]}) {
        if (item)
            connect(item, &QAction::changed, this, later);
    }
    // A jump goes out as seeked rather than as a property change, the slider's milliseconds scaled
    // to microseconds: 75000 becomes 75000000.
    connect(&playback, &playback::Playback::jumped, this,
            [this] { emit seeked(qint64(m_needs.playback.needs().seek.value()) * 1000); });
    // The starting state counts as already reported, so the first refresh sends only what has
    // moved since construction.
    m_reported = properties();
}

// The object path MPRIS defines for no current track; trackId returns it whenever there is no
// medium.
QString MediaControl::noTrack()
{
    return QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
}

void MediaControl::refreshLater()
{
    // Changes come in bursts (Play changes a dozen things): each burst is reported once, when
    // the command that made it has ended.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    // Queued, refresh runs from the event loop after the current command returns, and the changes
    // made in between find the flag set and queue nothing more.
    QMetaObject::invokeMethod(this, &MediaControl::refresh, Qt::QueuedConnection);
}

void MediaControl::lyricChanged()
{
    refreshLater();
}

void MediaControl::refresh()
{
    // Cleared first, so any change signalled from here on queues a new refresh.
    m_refreshPending = false;
    const QVariantMap now = properties();
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        // A key missing from m_reported reads as an invalid QVariant and so counts as changed;
        // Metadata is compared as a whole map, so one moved field resends all of it.
        if (m_reported.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    // Stored even when nothing differs, so each report is relative to the last refresh.
    m_reported = now;
    if (!changed.isEmpty())
        emit propertiesChanged(changed);
}

QVariantMap MediaControl::properties() const
{
    // Each call builds every value anew, metadata and its tag check included.
    return {
        {QStringLiteral("PlaybackStatus"), playbackStatus()},
        {QStringLiteral("LoopStatus"), loopStatus()},
        {QStringLiteral("Shuffle"), shuffle()},
        {QStringLiteral("Volume"), volume()},
        {QStringLiteral("Metadata"), metadata()},
        {QStringLiteral("CanGoNext"), canGoNext()},
        {QStringLiteral("CanGoPrevious"), canGoPrevious()},
        {QStringLiteral("CanPlay"), canPlay()},
        {QStringLiteral("CanPause"), canPause()},
        {QStringLiteral("CanSeek"), canSeek()},
    };
}

// --- controls ---------------------------------------------------------------------------------

void MediaControl::Raise()
{
    // Without a raise callback the request is ignored.
    if (m_needs.raise)
        m_needs.raise();
}

void MediaControl::Quit()
{
    trigger(m_needs.quit);
}

void MediaControl::Play()
{
    trigger(m_needs.playback.needs().items.play);
}

void MediaControl::Pause()
{
    trigger(m_needs.playback.needs().items.pause);
}

void MediaControl::PlayPause()
{
    const menus::CommandItems &items = m_needs.playback.needs().items;
    // Pause wins when both items are enabled; when neither is, triggering Play does nothing.
    trigger(isEnabled(items.pause) ? items.pause : items.play);
}

// Unlike most controls this calls the procedure directly, so the medium and stopped checks take
// the place of a disabled item.
void MediaControl::Stop()
{
    // The stop button's procedure; from a pause too, which the desktop distinguishes.
    if (hasMedium() && !m_needs.playback.stopped())
        m_needs.playback.stopCommand();
}

void MediaControl::Next()
{
    trigger(m_needs.playback.needs().items.down);
}

void MediaControl::Previous()
{
    trigger(m_needs.playback.needs().items.up);
}

void MediaControl::Seek(qint64 offset)
{
    if (!canSeek())
        return;
    // The offset is in microseconds and the slider in milliseconds: at position 10000000 with
    // offset 5000000 the target is 15000.
    const qint64 target = (position() + offset) / 1000;
    // Past the end is the next track; before the start, the start.
    if (target > m_needs.playback.needs().seek.max())
        Next();
    else
        m_needs.playback.jumpTo(int(std::max<qint64>(target, 0)));
}

void MediaControl::SetPosition(const QString &trackId, qint64 position)
{
    // A position meant for another track, or outside this one, is ignored.
    if (!canSeek() || trackId != this->trackId() || position < 0 ||
        position > qint64(m_needs.playback.needs().seek.max()) * 1000)
        return;
    // With a slider maximum of 200000, positions up to 200000000 are accepted, and 3500000 jumps
    // to 3500.
    m_needs.playback.jumpTo(int(position / 1000));
}

bool MediaControl::OpenUri(const QString &uri)
{
    const QUrl url(uri);
    // Every scheme but file is refused, and so is a file URL naming a host, so only paths on this
    // machine reach openFile.
    if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty())
        return false;
    const QString path = url.toLocalFile();
    // False here lets the caller answer with an error instead of acting.
    if (path.isEmpty() || !m_needs.openFile)
        return false;
    m_needs.openFile(path);
    return true;
}

// --- state ------------------------------------------------------------------------------------

bool MediaControl::hasMedium() const
{
    const playback::Playback &playback = m_needs.playback;
    // A medium needs a non-empty playlist and a video status other than "-1"; without one the
    // player reads as Stopped with noTrack.
    return !playback.needs().playlist.isEmpty() && playback.videoStatus() != QLatin1String("-1");
}

QString MediaControl::playbackStatus() const
{
    const playback::Playback &playback = m_needs.playback;
    if (!hasMedium() || playback.stopped())
        return QStringLiteral("Stopped");
    return playback.pausedFlag() ? QStringLiteral("Paused") : QStringLiteral("Playing");
}

QString MediaControl::loopStatus() const
{
    // Every mode but 0 and 1, including out-of-range ones, reads as Playlist, in line with
    // shuffle's treatment of them.
    switch (m_needs.playback.playMode()) {
    case kDefaultMode:
        return QStringLiteral("None");
    case kRepeatOne:
        return QStringLiteral("Track");
    default: // the list again and again, in order or at random
        return QStringLiteral("Playlist");
    }
}

void MediaControl::setLoopStatus(const QString &status)
{
    // -1 marks an unknown status, which is ignored; Playlist keeps the current shuffle, choosing
    // random when it is on and repeat list when not.
    int mode = -1;
    if (status == QLatin1String("None"))
        mode = kDefaultMode;
    else if (status == QLatin1String("Track"))
        mode = kRepeatOne;
    else if (status == QLatin1String("Playlist"))
        mode = shuffle() ? kRandom : kRepeatList;
    if (mode >= 0)
        trigger(m_needs.playback.needs().items.lround[size_t(mode)]);
}

bool MediaControl::shuffle() const
{
    // A mode outside 0..3 ends tracks as random does.
    const int mode = m_needs.playback.playMode();
    return mode < kDefaultMode || mode >= kRandom;
}

void MediaControl::setShuffle(bool on)
{
    // Nothing happens when the value already matches; turning shuffle off always selects repeat
    // list, whatever mode preceded random.
    if (on != shuffle())
        trigger(m_needs.playback.needs().items.lround[on ? kRandom : kRepeatList]);
}

double MediaControl::volume() const
{
    // The slider runs 0..65535, so 32768 reads as about 0.5.
    return m_needs.playback.needs().volume.value() / 65535.0;
}

void MediaControl::setVolume(double volume)
{
    // What the volume keys do, to the value asked for.
    const playback::Playback::Needs &player = m_needs.playback.needs();
    // Out-of-range requests are clamped, then rounded: 0.5 becomes 32768, and 1.7 becomes 65535.
    const int value = int(std::lround(std::clamp(volume, 0.0, 1.0) * 65535.0));
    player.volume.setValue(value);
    // The slider is set first, then the master volume, only if the player supplies that hook.
    if (player.setMasterVolume)
        player.setMasterVolume(value);
}

qint64 MediaControl::position() const
{
    if (!hasMedium())
        return 0;
    const playback::Playback &playback = m_needs.playback;
    const playback::Playback::Needs &player = playback.needs();
    // While paused the slider holds the position the next Play starts from; while playing the
    // device is asked, so that the position is exact between the timer's ticks.
    qint64 ms = player.seek.value();
    if (!playback.pausedFlag()) {
        QString reply;
        // A non-zero result means the query failed and the slider value stands; otherwise the
        // reply less trackOffset is used.
        if (player.mci.mciSendString(QStringLiteral("status Movie position"), &reply) == 0)
            ms = playback::numericValue(reply) - playback.trackOffset();
    }
    // Clamped to 0..max before scaling to microseconds; a negative max counts as 0, which makes
    // the position 0.
    return std::clamp<qint64>(ms, 0, std::max(player.seek.max(), 0)) * 1000;
}

QString MediaControl::trackId() const
{
    if (!hasMedium())
        return noTrack();
    // The id comes from the playlist index, so one file at two positions gets two ids, and moving
    // entries changes a track's id.
    return QStringLiteral("/org/zirbel/Zirbel/Track/") +
           QString::number(m_needs.playback.needs().playlist.currentIndex());
}

void MediaControl::readTags() const
{
    const QString path = m_needs.playback.needs().playlist.currentPath();
    // Tags are read again only when the current path changes; a file rewritten under the same path
    // keeps its cached tags.
    if (path == m_taggedPath)
        return;
    m_taggedPath = path;
    tags::Id3v2Fields v2;
    tags::readId3v2(path, v2);
    tags::Id3v1Fields v1;
    tags::readId3v1(path, v1);
    // The ID3v2 tag first; the ID3v1 block fills what it leaves empty.
    const auto pick = [](const QString &first, const QString &second) {
        const QString text = first.trimmed();
        return text.isEmpty() ? second.trimmed() : text;
    };
    m_title = pick(v2[tags::Id3v2Title], v1[tags::Id3v1Title]);
    m_artist = pick(v2[tags::Id3v2Artist], v1[tags::Id3v1Artist]);
    m_album = pick(v2[tags::Id3v2Album], v1[tags::Id3v1Album]);
    // Every other format's own tags (Vorbis comments, MP4 atoms, APE tags) fill what the
    // ID3 tags leave empty; the length is the stream's as the tag library measures it.
    m_taggedLengthMs = 0;
    if (const std::optional<tags::MediaTags> own = tags::readMediaTags(path)) {
        m_title = pick(m_title, own->title);
        m_artist = pick(m_artist, own->artist);
        m_album = pick(m_album, own->album);
        m_taggedLengthMs = own->lengthMs;
    }
}

QVariantMap MediaControl::metadata() const
{
    QVariantMap data{{QStringLiteral("mpris:trackid"), trackId()}};
    if (!hasMedium())
        return data;
    const playback::Playback::Needs &player = m_needs.playback.needs();
    const QString path = player.playlist.currentPath();
    readTags();
    QString title = m_title;
    // The title falls back to pathPart(path, 1), then to the file name without its last suffix:
    // "a.b.mp3" gives "a.b".
    if (title.isEmpty())
        title = playlist::pathPart(path, 1);
    if (title.isEmpty())
        title = QFileInfo(path).completeBaseName();
    data.insert(QStringLiteral("xesam:title"), title);
    if (!m_artist.isEmpty())
        data.insert(QStringLiteral("xesam:artist"), QStringList{m_artist});
    if (!m_album.isEmpty())
        data.insert(QStringLiteral("xesam:album"), m_album);
    // The tags' length where the tag library reads one, else the length the engine gave.
    const qint64 lengthMs = m_taggedLengthMs > 0 ? m_taggedLengthMs : qint64(player.seek.max());
    data.insert(QStringLiteral("mpris:length"), lengthMs * 1000);
    // A valid URI: spaces and characters beyond ASCII percent-encoded.
    data.insert(QStringLiteral("xesam:url"),
                QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    // No callback or an empty list leaves xesam:asText out entirely.
    if (m_needs.lyricTexts) {
        const QStringList lines = m_needs.lyricTexts();
        if (!lines.isEmpty())
            data.insert(QStringLiteral("xesam:asText"), lines.join(QLatin1Char('\n')));
    }
    return data;
}

bool MediaControl::canGoNext() const
{
    return isEnabled(m_needs.playback.needs().items.down);
}

bool MediaControl::canGoPrevious() const
{
    return isEnabled(m_needs.playback.needs().items.up);
}

bool MediaControl::canPlay() const
{
    const menus::CommandItems &items = m_needs.playback.needs().items;
    return isEnabled(items.play) || isEnabled(items.pause);
}

bool MediaControl::canPause() const
{
    // Pause is offered whenever Play or Pause is enabled, the same test as canPlay.
    return canPlay();
}

bool MediaControl::canSeek() const
{
    // A zero maximum disables seeking even with a medium loaded.
    return hasMedium() && m_needs.playback.needs().seek.max() > 0;
}

} // namespace zirbel::shell
