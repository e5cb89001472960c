/*
 * Drives the single media device aliased Movie through command strings, and keeps the transport
 * controls, button sprites and seek slider in step with it. play loops over openAndStart. Each
 * round closes the previous medium and opens the current entry, then places the picture and reads
 * the length (per track for CD audio, through a track offset). It then plays from the seek
 * slider's value and removes an entry the device cannot open. The position timer's tick reads the
 * device position back into the seek slider and, at the end of a medium, applies the checked play
 * mode. titleChanged and transportChanged tell the display side what changed.
 */
#include "playback/playback.h"

#include "platform/mcidevice.h"
#include "playback/balance.h"
#include "playback/clocktext.h"
#include "playback/displaystate.h"
#include "playback/playbackview.h"
#include "playback/slidervalue.h"
#include "playlist/pathpart.h"
#include "playlist/playlistmodel.h"

#include <QAction>
#include <QTimer>

#include <algorithm>

namespace zirbel::playback {
namespace {

// Sprite cells of the main window's buttons: a button k of the first sheet (0..5) shows
// cell k enabled and k + 6 disabled; a button k of the second (6..11) cell k − 6 enabled
// and cell k disabled.
int cellOf(int button, bool enabled)
{
    // Button 8 shows cell 2 enabled and cell 8 disabled; button 1 shows cell 1 enabled and cell 7
    // disabled.
    if (button < 6)
        return enabled ? button : button + 6;
    return enabled ? button - 6 : button;
}

void enable(QAction *item, bool on)
{
    if (item)
        item->setEnabled(on);
}

void show(QAction *item, bool on)
{
    if (item)
        item->setVisible(on);
}

// A missing item counts as unchecked.
bool isChecked(const QAction *item)
{
    return item && item->isChecked();
}

bool isCdTrack(const QString &path)
{
    // The extension is compared case-insensitively, so TRACK01.CDA counts as well.
    return path.right(4).toLower() == QLatin1String(".cda");
}

} // namespace

// Takes an optional sign and then ASCII digits. "1234 ms" gives 1234, while "abc", a bare sign, or
// a digit run too large for 64 bits gives 0, because toLongLong returns 0 on failure.
qint64 numericValue(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
        ++end;
    // isDigit also accepts non-ASCII decimal digits, which toLongLong would not parse, so those
    // end the number.
    while (end < t.size() && t[end].isDigit() && t[end].unicode() < 128)
        ++end;
    return t.left(end).toLongLong();
}

Playback::Playback(Needs needs, QObject *parent)
    : QObject(parent)
    , m_needs(std::move(needs))
{}

int Playback::send(const QString &command, QString *reply)
{
    // Returns the device's code, which callers treat as success when 0. The reply text goes into
    // reply only when a pointer is given.
    return m_needs.mci.mciSendString(command, reply);
}

void Playback::play()
{
    // An entry that does not open is removed and the next one tried, in a loop rather
    // than by recursion: a long list of missing files must not exhaust the stack.
    while (openAndStart() == Outcome::TryNext) {
        // One back and Next: the entry that took the removed one's place, or the first
        // when the removed one was the last. An index outside the list starts over at 0,
        // so every round removes an entry and the loop ends.
        playlist::PlaylistModel &list = m_needs.playlist;
        const int index = list.currentIndex();
        list.setCurrentIndex(index < 0 || index >= list.count() ? 0 : index);
        // The entry tried in place of the removed one starts from its beginning.
        m_needs.seek.setValue(0);
    }
    emit transportChanged();
}

void Playback::playItem(int i)
{
    // The seek slider is reset first because Play starts from its value.
    m_needs.seek.setValue(0);
    m_needs.playlist.setCurrentIndex(i);
    play();
}

Playback::Outcome Playback::openAndStart()
{
    playlist::PlaylistModel &list = m_needs.playlist;
    const menus::CommandItems &items = m_needs.items;
    PlaybackView &view = m_needs.view;

    // The previous medium is stopped and closed before the alias Movie is opened again.
    send(QStringLiteral("stop Movie"));
    send(QStringLiteral("close Movie"));
    // Paths are never shortened here: the channel takes any path whole.
    const QString path = list.currentPath();
    // The entry's name shows while it opens, which may take a moment (the first open loads
    // libmpv).
    m_needs.display.setOpeningTitle(path);
    emit titleChanged();
    send(QStringLiteral("open ") + path + QStringLiteral(" alias Movie"));
    // The picture is drawn into the view's native handle, then placed by the view's destination
    // suffix.
    send(QStringLiteral("window Movie handle ") + QString::number(view.pictureHandle()));
    send(QStringLiteral("put Movie destination") + view.destinationSuffix());
    send(QStringLiteral("set Movie time format milliseconds"));
    // This reply code decides the outcome: NoSuchAlias means the open failed, any other non-zero
    // value means a medium without a picture, and 0 means video.
    const int code = send(QStringLiteral("status Movie window handle wait"));
    // Volume and balance are applied from their sliders to each newly opened medium.
    if (m_needs.setMasterVolume)
        m_needs.setMasterVolume(m_needs.volume.value());
    setBalance();
    m_videoStatus = QString::number(code);

    if (code == platform::mci::NoSuchAlias) {
        const int index = list.currentIndex();
        // The entry leaves the paths and the display list at the same index. When none is left,
        // the reset runs and play's loop ends with Reset.
        list.removeAt(index);
        list.removeDisplayAt(index);
        if (list.isEmpty()) {
            stopAndReset();
            return Outcome::Reset;
        }
        return Outcome::TryNext;
    }
    // Audio only: the video window, its menu item and full screen are turned off, and button 2
    // shows its disabled cell, 8.
    if (code != 0) {
        view.hideVideoWindow();
        show(items.pwindow, false);
        enable(items.full, false);
        view.setButton(2, false, cellOf(2, false));
    } else {
        // When the hideplay item's tag is "1", the video window and full screen are left as they
        // were; the picture menu item and button 2 still turn on.
        if (menus::tag(items.hideplay) != QLatin1String("1")) {
            view.showVideoWindow();
            enable(items.full, true);
        }
        show(items.pwindow, true);
        view.setButton(2, true, cellOf(2, true));
        view.addVideoTrayIcon();
    }

    QString length;
    if (!isCdTrack(path)) {
        // Other media count positions from their own start, so the offset goes back to 0.
        m_trackOffset = 0;
        send(QStringLiteral("status Movie length"), &length);
    } else {
        // "Track05.cda": the track number is the sixth and seventh character of the name.
        const QString track = playlist::fileNameOf(path).mid(5, 2);
        QString offset;
        send(QStringLiteral("status Movie position track ") + track, &offset);
        // The track's start on the disc becomes the offset added to every position sent and
        // subtracted from every position read.
        m_trackOffset = numericValue(offset);
        send(QStringLiteral("status Movie length track ") + track, &length);
    }
    const qint64 lengthMs = numericValue(length);

    // The bare opening name is replaced by the name and length five times over, ready to scroll.
    m_needs.display.setTitle(path, lengthMs);

    view.setButton(1, true, cellOf(1, true));
    m_needs.seek.setMin(0);
    // The seek slider's range is the length in ms, so its value is the position measured from the
    // track's start.
    m_needs.seek.setMax(int(lengthMs));
    emit titleChanged();
    m_needs.positionTimer.start();
    // For example, a CD track at offset 120000 and 180000 ms long, with the slider at 0, plays
    // from 120000 to 300000.
    send(QStringLiteral("play Movie from %1 to %2")
             .arg(m_trackOffset + m_needs.seek.value())
             .arg(m_trackOffset + lengthMs));

    // An open lyric window reloads for the new entry; otherwise the item that shows it becomes
    // visible.
    if (view.lyricWindowShown())
        view.reloadLyric();
    else
        show(items.showlyric, true);

    setPlayingControls();
    return Outcome::Played;
}

void Playback::setPlayingControls()
{
    const menus::CommandItems &items = m_needs.items;
    PlaybackView &view = m_needs.view;
    // Play clears both flags, while setStoppedControls leaves them to its callers.
    m_paused = false;
    m_stopped = false;
    enable(items.pause, true);
    view.setButton(8, true, cellOf(8, true));
    view.setButton(9, true, cellOf(9, true));
    enable(items.back, true);
    enable(items.prew, true);
    enable(items.listfind, true);
    view.setLabelVisible(0, true);
    // The blink count starts at 0 again, so the first tick of the next pause shows the label.
    m_needs.display.blinkCounter = 0;
    enable(items.up, true);
    view.setButton(6, true, cellOf(6, true));
    enable(items.down, true);
    view.setButton(10, true, cellOf(10, true));
    // While a medium plays, Play is disabled and button 7 shows its disabled cell, 7.
    enable(items.play, false);
    view.setButton(7, false, cellOf(7, false));
}

void Playback::stopAndReset()
{
    playlist::PlaylistModel &list = m_needs.playlist;
    // On an empty list this returns at once, with no command and no signal.
    if (list.isEmpty())
        return;
    send(QStringLiteral("stop Movie"));
    send(QStringLiteral("close Movie"));
    list.clear();
    m_needs.view.hideVideoWindow();
    m_needs.view.restoreMainWindowAfterReset();
    m_needs.view.reloadLyric();
    // The status goes back to "-1", the value it has before anything played.
    m_videoStatus = QStringLiteral("-1");
    m_stopped = false;
    emit transportChanged();
}

void Playback::setStoppedControls()
{
    const menus::CommandItems &items = m_needs.items;
    enable(items.pause, false);
    enable(items.play, true);
    m_needs.view.setButton(7, true, cellOf(7, true));
    m_needs.view.setButton(8, false, cellOf(8, false));
    m_needs.view.setButton(9, false, cellOf(9, false));
}

void Playback::pause()
{
    send(QStringLiteral("pause Movie"));
    m_paused = true;
    setStoppedControls();
    emit transportChanged();
}

void Playback::stopCommand()
{
    // The paused flag makes the position tick stop reading the device and makes jumpTo only move
    // the slider. The stopped flag is what tells Stop apart from Pause.
    m_paused = true;
    send(QStringLiteral("stop Movie"));
    send(QStringLiteral("seek Movie to 0"));
    m_needs.seek.setValue(0);
    setStoppedControls();
    m_stopped = true;
    emit transportChanged();
}

void Playback::seekBy(int direction)
{
    SliderValue &seek = m_needs.seek;
    // A step is one fiftieth of the length, clamped to 0..max: 200000 ms gives 4000 ms per press.
    const int step = seek.max() / 50;
    int position = seek.value() + direction * step;
    if (direction > 0 && position > seek.max())
        position = seek.max();
    if (direction < 0 && position < 0)
        position = 0;
    jumpTo(position);
}

void Playback::jumpTo(int position)
{
    m_needs.seek.setValue(position);
    // While paused, only the slider moves, and the next Play starts from there.
    if (!m_paused)
        send(QStringLiteral("play Movie from %1").arg(m_trackOffset + position));
    emit jumped();
}

void Playback::releaseMedium()
{
    // No tick may ask the closed or reopening medium for its position: the reopen waits for
    // the engine in an event loop, and a tick there would move the slider back to 0.
    m_needs.positionTimer.stop();
    if (!m_paused) {
        QString position;
        // The slider takes the position only from a successful, non-empty reply; otherwise it
        // keeps its value.
        if (send(QStringLiteral("status Movie position"), &position) == 0 && !position.isEmpty())
            m_needs.seek.setValue(int(numericValue(position) - m_trackOffset));
    }
    send(QStringLiteral("stop Movie"));
    send(QStringLiteral("close Movie"));
}

void Playback::resumeMedium()
{
    // Play reopens the medium at the slider's value, which releaseMedium set to the position
    // reached.
    if (!m_paused)
        play();
}

void Playback::forward()
{
    seekBy(+1);
}

void Playback::back()
{
    seekBy(-1);
}

void Playback::next()
{
    playlist::PlaylistModel &list = m_needs.playlist;
    const int index = list.currentIndex() + 1;
    // After the last entry, Next goes back to the first.
    playItem(index == list.count() ? 0 : index);
}

void Playback::previous()
{
    playlist::PlaylistModel &list = m_needs.playlist;
    // At the first entry, or with a negative index, Previous goes to the last.
    playItem(list.currentIndex() > 0 ? list.currentIndex() - 1 : list.count() - 1);
}

void Playback::choosePlayMode(int mode)
{
    const menus::CommandItems &items = m_needs.items;
    // Every mode item is unchecked first, so a mode outside 0..3 is stored with none checked and
    // the button left unchanged.
    for (QAction *item : items.lround) {
        if (item)
            item->setChecked(false);
    }
    m_playMode = mode;
    if (mode < 0 || mode > 3)
        return;
    QAction *chosen = items.lround[size_t(mode)];
    if (chosen)
        chosen->setChecked(true);
    m_needs.view.setPlayModeButton(mode, chosen ? chosen->text() : QString());
}

void Playback::stepPlayMode()
{
    // Modes of 3 or more go back to 0, and a negative mode steps to 0 as well.
    choosePlayMode(m_playMode < 3 ? m_playMode + 1 : 0);
}

void Playback::positionTick()
{
    SliderValue &seek = m_needs.seek;
    PlaybackView &view = m_needs.view;
    if (!m_paused) {
        QString position;
        send(QStringLiteral("status Movie position"), &position);
        seek.setValue(int(numericValue(position) - m_trackOffset));
    }
    // Mode 0 shows elapsed time and mode 1 remaining time with a minus; any other mode leaves the
    // label text as it is.
    if (m_needs.display.timeMode == 0) {
        view.setLabelText(0, clockText(seek.value()));
        view.setLabelToolTip(0, QStringLiteral("当前时间"));
    } else if (m_needs.display.timeMode == 1) {
        view.setLabelText(0, QLatin1Char('-') + clockText(qint64(seek.max()) - seek.value()));
        view.setLabelToolTip(0, QStringLiteral("剩余时间"));
    }
    view.setSliderToolTip(0, QStringLiteral("播放进度"));

    // The end of a medium is acted on only while playing, with the slider at or past its maximum
    // and no slider held.
    if (m_paused || seek.value() < seek.max() || m_needs.display.sliderFeedback)
        return;
    seek.setValue(0);
    const menus::CommandItems &items = m_needs.items;
    playlist::PlaylistModel &list = m_needs.playlist;
    // Mode 0 pauses at the end and stops the timer; the slider stays at 0 until the next Play.
    if (isChecked(items.lround[0])) {
        pause();
        m_needs.positionTimer.stop();
        return;
    }
    // Repeat one, or a list with a single entry, plays the same entry again. Repeat list goes to
    // Next. Any other case picks a random index.
    if (!isChecked(items.lround[1]) && list.count() != 1) {
        if (isChecked(items.lround[2])) {
            next();
            return;
        }
        const double r = m_random.next();
        // For example, r = 0.73 with 5 entries gives int(4.65) - 1 = 3.
        list.setCurrentIndex(int(double(list.count()) * r + 1) - 1);
    }
    // The slider was set to 0 above, so the entry that plays starts from its beginning.
    play();
}

void Playback::sliderKeyUp(int key)
{
    SliderValue &volume = m_needs.volume;
    switch (key) {
    case Qt::Key_Left:
        back();
        break;
    case Qt::Key_Right:
        forward();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Each arrow press moves the volume by 1000, clamped to 0 at the bottom and 65535 at the
        // top.
        volume.setValue(key == Qt::Key_Up ? std::min(volume.value() + 1000, 65535)
                                          : std::max(volume.value() - 1000, 0));
        if (m_needs.setMasterVolume)
            m_needs.setMasterVolume(volume.value());
        break;
    default:
        break;
    }
}

void Playback::setBalance()
{
    // The balance text goes into label 1, where showTitle writes the title over it unless a slider
    // is held.
    const BalanceSetting setting = balanceSetting(m_needs.balance.value());
    for (const QString &command : setting.commands)
        send(command);
    m_needs.view.setLabelText(1, setting.title);
}

} // namespace zirbel::playback
