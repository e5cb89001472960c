#pragma once

#include "platform/mediaengine.h"

#include <QByteArrayList>
#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>

struct mpv_handle;
struct mpv_event;
struct mpv_stream_cb_info;
struct xcb_connection_t;
class QEventLoop;
class QTimer;
class QSocketNotifier;

namespace zirbel::platform {

struct MpvLibrary;
class ByteSource;
class Synthesizer;

// The media engine on libmpv, for the player's one device.
//
// mpv runs its core on threads of its own; everything of this class runs on the thread that
// owns it (the user-interface thread). mpv's wake-up callback only queues a call of
// drainEvents() onto that thread, which takes every pending event; open() waits for its medium
// in a nested event loop fed by the same drain. mpv requires LC_NUMERIC to be "C" in the
// process: set it right after the QApplication is built.
//
// The picture: mpv draws (vo=x11) into a black X window of the engine's own, the holder, that
// it is given as `wid` when it starts. The holder sits in a frame window; setVideoWindow() moves
// the frame into the player's window and setDestination() places and sizes it there, the
// holder filling it; mpv's own window follows the holder and stretches the picture into it.
// None of these windows takes mouse or key input, so clicks and keys on the picture reach the
// player's window beneath. Without an X display video plays without a picture.
//
// Media that libmpv cannot decode (MIDI) come from a Synthesizer: the engine hands mpv the
// synthesized WAV stream through a stream protocol of its own, and from there on they play,
// pause, seek and take the balance like any audio file.
//
// The engine, its X connection and libmpv itself start on first use; nothing happens at
// construction. Without libmpv every open fails.
//
// When the sound server goes away while a medium plays, mpv falls back to its null output and
// the medium plays on by the clock, silent. The engine then asks mpv every few seconds, while
// playing, to open its output again, so that the sound comes back with the server; every new
// open tries the server again anyway.
class MpvEngine : public QObject, public MediaEngine
{
    Q_OBJECT
public:
    explicit MpvEngine(QObject *parent = nullptr);
    // An engine on the first of these libmpv files that loads, in place of the system's.
    explicit MpvEngine(const QByteArrayList &libraryFiles, QObject *parent = nullptr);
    ~MpvEngine() override;

    // The synthesizer for the media it handles (not owned; it outlives the engine), or none.
    void setSynthesizer(Synthesizer *synthesizer) { m_synthesizer = synthesizer; }

    bool open(const QString &path) override;
    void close() override;
    bool isOpen() const override { return m_open; }

    void setVideoWindow(quint64 windowId) override;
    void setDestination(const std::optional<QRect> &rect) override;
    void fitWindowToSource() override;

    bool hasPicture() const override { return m_open && m_hasPicture; }
    QSize sourceSize() const override { return hasPicture() ? m_sourceSize : QSize(); }
    qint64 length() const override { return m_open ? m_length : 0; }
    qint64 position() const override;

    void play(qint64 from, std::optional<qint64> to) override;
    void pause() override;
    void stop() override;
    void seek(qint64 position) override;
    void setVolumes(int left, int right) override;

    std::optional<qint64> trackStart(int track) const override;
    std::optional<qint64> trackLength(int track) const override;

signals:
    // A medium of the synthesizer's could not be made into sound for a reason outside the file
    // (no soundfont): the message says what is missing.
    void synthesizerFailed(const QString &message);
    // The sound reaches a sound server again after it had fallen back to the null output
    // (the server went away and came back).
    void soundOutputBack();

private:
    enum class Opening { Idle, Waiting, Loaded, Failed };

    struct MpvDeleter
    {
        const MpvLibrary *library;
        void operator()(mpv_handle *mpv) const;
    };
    struct XDeleter
    {
        void operator()(xcb_connection_t *connection) const;
    };

    static void wakeUp(void *engine);
    // mpv's stream protocol for synthesized media: hands over the source prepared by open().
    static int openSynthesized(void *engine, char *uri, mpv_stream_cb_info *info);
    void drainEvents();
    void handleEvent(const mpv_event &event);
    void finishOpening(Opening result);
    // libmpv, loaded on the first call; null when it cannot be.
    const MpvLibrary *library();
    bool startMpv();
    // mpv's commands and properties, on the running core.
    int command(std::initializer_list<const char *> words);
    void setFlag(const char *name, bool value);
    void setText(const char *name, const QByteArray &value);
    std::optional<double> getDouble(const char *name) const;
    std::optional<qint64> getInt(const char *name) const;
    bool getFlag(const char *name) const;
    QString getText(const char *name) const;
    // Logs the video output and decoding mpv chose, once per change.
    void logVideoOutput();
    void readMedium();
    void readSourceSize();
    qint64 rangeEnd() const;
    void applyVolumes();
    // What the sound goes to now, after mpv (re)opened its output.
    void followSoundOutput();
    void retrySoundOutput();

    bool connectDisplay();
    void createWindows();
    void attachFrame();
    void placeFrame();
    void readVideoWindowSize();
    void processXEvents();

    // Declared before the mpv handle, so that mpv, which draws into the holder, ends first.
    std::unique_ptr<xcb_connection_t, XDeleter> m_x;
    QSocketNotifier *m_xNotifier = nullptr;
    quint32 m_frame = 0;
    quint32 m_holder = 0;
    bool m_windowsLost = false;
    quint32 m_root = 0;
    bool m_displayTried = false;
    quint64 m_videoWindow = 0;
    quint64 m_frameParent = 0;
    QSize m_videoWindowSize;
    std::optional<QRect> m_destination;

    QByteArrayList m_libraryFiles;
    bool m_libraryTried = false;
    // Declared before the mpv handle, whose end still calls into it.
    std::unique_ptr<const MpvLibrary> m_library;
    std::unique_ptr<mpv_handle, MpvDeleter> m_mpv;
    bool m_mpvEnded = false;
    Synthesizer *m_synthesizer = nullptr;
    // The synthesized medium that open() has asked mpv to load, until mpv takes it on one of
    // its threads.
    std::mutex m_sourceMutex;
    std::unique_ptr<ByteSource> m_pendingSource;
    QEventLoop *m_openLoop = nullptr;
    Opening m_opening = Opening::Idle;
    qint64 m_pendingEntry = 0;
    qint64 m_startedEntry = 0;
    qint64 m_currentEntry = 0;

    bool m_open = false;
    bool m_audioCd = false;
    bool m_hasPicture = false;
    QSize m_sourceSize;
    QString m_loggedVideoOutput;
    qint64 m_length = 0;
    // While stopped, the position to report (mpv reports a little before a seek target).
    std::optional<qint64> m_heldPosition;
    // Opened and still at its start: nothing has played, paused or sought since.
    bool m_atStart = false;
    std::optional<qint64> m_playEnd;
    // The position last read while playing, and when.
    mutable std::optional<qint64> m_lastPlayed;
    mutable QElapsedTimer m_lastPlayedClock;
    // The medium ended by itself in a way mpv does not keep open (an error while playing).
    bool m_ended = false;
    int m_left = 1000;
    int m_right = 1000;
    // The output mpv plays into ("pulse", "alsa", "null"), as last seen.
    QByteArray m_soundOutput;
    // The sound fell from a real output to the null one: the server went away.
    bool m_soundLost = false;
    QTimer *m_soundRetry = nullptr;
};

} // namespace zirbel::platform
