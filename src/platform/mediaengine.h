#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace zirbel::platform {

// What the media channel needs of a playback back-end: one medium at a time, opened
// synchronously, positions and lengths in milliseconds, video drawn into a native window
// of the player's. The program's engine is libmpv (mpvengine.h); tests of the channel use
// a fake that records the calls.
class MediaEngine
{
public:
    virtual ~MediaEngine() = default;

    // Opens the medium and returns once it is loaded (true) or has failed (false), within a
    // time-out. A newly opened medium stands paused at 0 with both channels at full volume.
    // Anything open before is closed first.
    virtual bool open(const QString &path) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // The native window (X11 id) the picture is drawn into.
    virtual void setVideoWindow(quint64 windowId) = 0;
    // Where the picture goes inside that window, stretched to the rectangle (pixels, may
    // reach outside the window); nothing = the whole window.
    virtual void setDestination(const std::optional<QRect> &rect) = 0;
    // Gives the display window the medium's own picture size.
    virtual void fitWindowToSource() = 0;

    virtual bool hasPicture() const = 0;
    virtual QSize sourceSize() const = 0;
    virtual qint64 length() const = 0;
    virtual qint64 position() const = 0;

    // Plays from `from` to `to` (or to the end) and stops there.
    virtual void play(qint64 from, std::optional<qint64> to) = 0;
    virtual void pause() = 0;
    // Stops playing and keeps the position.
    virtual void stop() = 0;
    // Moves to the position without playing.
    virtual void seek(qint64 position) = 0;
    // Channel volumes on a 0..1000 scale.
    virtual void setVolumes(int left, int right) = 0;

    // Start and length of track n of the open audio CD, or nothing.
    virtual std::optional<qint64> trackStart(int track) const = 0;
    virtual std::optional<qint64> trackLength(int track) const = 0;
};

} // namespace zirbel::platform
