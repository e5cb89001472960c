#pragma once

#include "menus/commanditems.h"
#include "playback/randomsource.h"

#include <QObject>
#include <QString>

#include <functional>

class QTimer;

namespace zirbel::platform {
class MediaCommands;
}
namespace zirbel::playlist {
class PlaylistModel;
}

namespace zirbel::playback {

class PlaybackView;
class SliderValue;
struct DisplayState;

// The media channel and the transport: the Play command that (re)opens the current entry
// and starts it at the seek slider's position, stop-and-reset, Pause, Stop, Forward, Back,
// Next, Previous, the play modes, the position timer's tick and the balance. Everything
// goes to the one device "Movie" as command strings.
class Playback : public QObject
{
    Q_OBJECT
public:
    struct Needs
    {
        platform::MediaCommands &mci;
        playlist::PlaylistModel &playlist;
        menus::CommandItems items;
        PlaybackView &view;
        SliderValue &seek;    // the position slider
        SliderValue &volume;  // the volume slider, 0..65535
        SliderValue &balance; // the balance slider, 0..2100
        DisplayState &display;
        QTimer &positionTimer;
        std::function<bool(int)> setMasterVolume;
    };

    explicit Playback(Needs needs, QObject *parent = nullptr);

    // The play item's command: opens the entry at the current index and plays it from the
    // seek slider's value to its end. An entry that cannot be opened leaves the playlist
    // and the next one is tried; when none is left the player is reset.
    void play();
    // Starts entry i: the seek slider to 0, the current index to i, then Play.
    void playItem(int i);
    // Stops and closes the medium and empties the playlist.
    void stopAndReset();
    void pause();
    void stopCommand();
    void forward();
    void back();
    // A jump to that position (ms from the track start): the seek slider moves there and,
    // unless paused, the medium plays on from there. Forward, Back, the seek slider's release
    // and the desktop's media controls jump through it.
    void jumpTo(int position);
    // Lets go of the medium's file so that it can be rewritten: the position timer stops,
    // the seek slider takes the position reached, then the medium is stopped and closed.
    void releaseMedium();
    // After the rewrite: unless paused, Play opens the medium again at the seek slider's
    // position; a paused or stopped medium stays closed until the next Play.
    void resumeMedium();
    void next();
    void previous();
    // Checks play mode i (0 default, 1 repeat one, 2 repeat list, 3 random).
    void choosePlayMode(int mode);
    // The play-mode button: 0, 1, 2, 3, 0, …
    void stepPlayMode();
    // One tick of the position timer.
    void positionTick();
    // Applies the balance slider to the open medium and shows the balance text.
    void setBalance();
    // A key released over a slider, or passed on by another window: the arrows seek back
    // and forward and move the volume by 1000 within 0..65535.
    void sliderKeyUp(int key);

    // What the rules were built on; the sliders' handlers act on the same.
    const Needs &needs() const { return m_needs; }

    bool pausedFlag() const { return m_paused; }
    // Stopped by stopCommand and not played since.
    bool stopped() const { return m_stopped; }
    int playMode() const { return m_playMode; }
    // The start of the current track inside the opened medium (non-zero for CD tracks).
    qint64 trackOffset() const { return m_trackOffset; }
    // "-1" before anything played and after a reset, else the code of the last Play's
    // picture query: "0" video, "263" did not open, anything else audio only.
    const QString &videoStatus() const { return m_videoStatus; }

signals:
    // Play, Pause, stopCommand or stop-and-reset has run: the transport's state, and with Play
    // the medium, may have changed.
    void transportChanged();
    // The position jumped (jumpTo).
    void jumped();
    // Play named the entry it opens, and again with its length once it opened.
    void titleChanged();

private:
    enum class Outcome { Played, TryNext, Reset };
    Outcome openAndStart();
    int send(const QString &command, QString *reply = nullptr);
    void setPlayingControls();
    void setStoppedControls();
    void seekBy(int direction);

    Needs m_needs;
    RandomSource m_random;
    bool m_paused = true;
    bool m_stopped = false;
    int m_playMode = 0;
    qint64 m_trackOffset = 0;
    QString m_videoStatus = QStringLiteral("-1");
};

// The numeric value of a reply text: its leading integer, 0 when it has none.
qint64 numericValue(const QString &text);

} // namespace zirbel::playback
