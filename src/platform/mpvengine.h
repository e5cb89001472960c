#pragma once

#include "platform/mediaengine.h"

#include <QByteArrayList>
#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

struct mpv_handle;
struct mpv_event;
struct mpv_event_property;
struct mpv_stream_cb_info;
struct xcb_connection_t;
class QEventLoop;
class QTimer;
class QSocketNotifier;
class QThread;

namespace zirbel::platform {

struct MpvLibrary;
class ByteSource;
class StreamBalance;
class Synthesizer;

// The media engine on libmpv, for the player's one device.
//
// mpv runs its core on threads of its own; everything of this class runs on the thread that
// owns it (the user-interface thread), and none of it waits for mpv's core: mpv is started
// (mpv_create, mpv_initialize) and ended (mpv_terminate_destroy) on threads of their own, every
// command and property change is sent asynchronously, and every status the engine reports is a
// value mpv pushed: pause, end, sound output and picture size as observed properties, the
// position as the answer to an asynchronous read that each report of it sends for the next
// (observing it would wake the thread at every audio buffer, a dozen times a second), run on
// by the clock while playing for at most a second. mpv's wake-up callback only queues a call
// of drainEvents() onto the owning thread, which takes every pending event. The core may stop
// answering for as long as the sound server does (a stopped or hung server: mpv waits for its
// answer to a pause or a flush); the windows go on meanwhile, and what was sent takes effect once
// the server answers.
//
// open() alone keeps its caller waiting, in a nested event loop fed by the same drain, until its
// medium is loaded or has failed: the medium's length, tracks and chapters are read while mpv
// holds the medium at the point where it is open and not yet started, so that a core that gets
// stuck in the sound output right after the load is never asked. A core that leaves a request
// unanswered for a while when an open needs it is left behind, ended on a thread of its own
// whenever it comes free, and the open goes on with a new one. A medium that does not load
// within the open's time-out counts as failed, and its core is left behind too (its reads may
// hang, as on a network share that went away). mpv requires LC_NUMERIC to be "C" in the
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
// The balance: on the sound server, the volume of the left and right channels of the player's
// own streams (StreamBalance), heard at once whatever mpv and the server hold in their buffers;
// on any other output, a filter in mpv's audio chain, heard once what was buffered has played.
//
// The engine, its X connection and libmpv itself start on first use (libmpv also when
// loadLibrary() asks for it earlier); nothing happens at construction. Without libmpv every
// open fails.
//
// When the sound server goes away while a medium plays, mpv falls back to its null output and
// the medium plays on by the clock, silent. The engine then asks mpv every few seconds, while
// playing, to open its output again, so that the sound comes back with the server; every new
// open tries the server again anyway.
class MpvEngine : public QObject, public MediaEngine
{
    Q_OBJECT
public:
    // Why the last open() failed.
    enum class OpenFailure {
        None,
        NoSuchFile,  // nothing at the path (or no drive for an audio CD track)
        NotAFile,    // a folder, a FIFO, a device: nothing mpv may read as a medium
        NoEngine,    // libmpv is missing or does not start
        Undecodable, // mpv (or the synthesizer) read it and found no medium in it
        TimedOut,    // it had not loaded when the open's time-out ran out
        Interrupted, // an open was already waiting
    };

    explicit MpvEngine(QObject *parent = nullptr);
    // An engine on the first of these libmpv files that loads, in place of the system's.
    explicit MpvEngine(const QByteArrayList &libraryFiles, QObject *parent = nullptr);
    ~MpvEngine() override;

    // The synthesizer for the media it handles (not owned; it outlives the engine), or none.
    void setSynthesizer(Synthesizer *synthesizer) { m_synthesizer = synthesizer; }
    // How long an open waits for its medium to load (10 s unless set).
    void setOpenTimeout(int ms) { m_openTimeoutMs = ms; }
    OpenFailure openFailure() const { return m_openFailure; }

    // Starts loading libmpv on a thread of its own, when a medium is about to be asked for:
    // its more than 200 libraries take a core about a tenth of a second, which neither the
    // windows nor the open should wait for. open() starts it when nothing did.
    void loadLibrary();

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
    enum class Seeking { Idle, Sent, Done };
    struct Core;
    struct Retirements;
    struct XDeleter
    {
        void operator()(xcb_connection_t *connection) const;
    };

    static void wakeUp(void *engine);
    // mpv's stream protocol for synthesized media: hands over the source prepared by open().
    static int openSynthesized(void *core, char *uri, mpv_stream_cb_info *info);
    void drainEvents();
    void handleEvent(const mpv_event &event);
    void handleReply(const mpv_event &event);
    void handleProperty(quint64 id, const mpv_event_property &property);
    void handlePreloaded(quint64 hook);
    void finishOpening(Opening result, OpenFailure failure = OpenFailure::None);
    bool fail(OpenFailure failure);
    // The open that waits goes on once libmpv has loaded, or fails when it could not.
    void libraryLoaded();
    // Runs work on a thread of its own, held in `thread` (a member) until it has ended; then,
    // on this thread, done(), unless `thread` was given another one meanwhile.
    void runOnThread(QThread *&thread, std::function<void()> work, std::function<void()> done);
    // Starts a new core on a thread of its own; coreStarted() takes it on this thread.
    void startCore();
    void coreStarted(const std::shared_ptr<Core> &core);
    // Leaves the core behind: it is ended on a thread of its own, whenever it comes free.
    void retireCore();
    // Whether the core has left a request unanswered for too long.
    bool coreStuck() const;
    void watchOpening();
    // The loadfile of the medium open() waits for, on the current core.
    void sendLoad();
    // mpv's requests, all asynchronous, each counted until it is answered.
    quint64 request(quint64 kind) const;
    void command(std::initializer_list<const char *> words, quint64 kind = 0);
    void setFlag(const char *name, bool value);
    void setText(const char *name, const QByteArray &value);
    void getProperty(const char *name, int format, quint64 kind);
    void seekTo(qint64 ms);
    // Asks mpv for the position, unless an answer is still to come.
    void askPosition() const;
    // Logs the video output and decoding mpv chose, once per change.
    void logVideoOutput();
    qint64 rangeEnd() const;
    void applyVolumes();
    // What the sound goes to now, after mpv (re)opened its output.
    void followSoundOutput(const QByteArray &output);
    void retrySoundOutput();

    bool connectDisplay();
    void createWindows();
    void attachFrame();
    void placeFrame();
    void readVideoWindowSize();
    void processXEvents();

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
    QThread *m_libraryThread = nullptr;
    // Shared with every core: a core left behind still calls into it after the engine's end.
    std::shared_ptr<const MpvLibrary> m_library;
    std::shared_ptr<Core> m_core;
    // The core being started, and its thread.
    std::shared_ptr<Core> m_starting;
    QThread *m_startThread = nullptr;
    std::shared_ptr<Retirements> m_retirements;
    QElapsedTimer m_clock;
    mutable quint64 m_requests = 0;
    Synthesizer *m_synthesizer = nullptr;

    // The open that waits.
    QEventLoop *m_openLoop = nullptr;
    Opening m_opening = Opening::Idle;
    OpenFailure m_openFailure = OpenFailure::None;
    int m_openTimeoutMs;
    bool m_coreReplaced = false;
    QString m_loadPath;
    QByteArray m_loadTarget;
    QByteArray m_loadOptions;
    bool m_loadSynthesized = false;
    quint64 m_loadRequest = 0;
    qint64 m_pendingEntry = 0;
    qint64 m_startedEntry = 0;
    qint64 m_currentEntry = 0;
    // What the hook of the loading medium asked for and still waits for.
    quint64 m_hook = 0;
    int m_hookAnswers = 0;
    double m_loadedDuration = 0;
    bool m_loadedPicture = false;
    QSize m_loadedSize;
    std::vector<qint64> m_loadedChapters;

    bool m_open = false;
    bool m_audioCd = false;
    bool m_hasPicture = false;
    QSize m_sourceSize;
    std::vector<qint64> m_chapters;
    QString m_loggedVideoOutput;
    QString m_videoOutput;
    QString m_decoding;
    qint64 m_length = 0;
    // While stopped, the position to report (mpv reports a little before a seek target).
    std::optional<qint64> m_heldPosition;
    // Opened and still at its start: nothing has played, paused or sought since.
    bool m_atStart = false;
    std::optional<qint64> m_playEnd;
    // Where the last play started: the position until mpv reports one from there.
    qint64 m_playFrom = 0;
    // A seek sent and not yet done (its answer, then mpv's restart of playback).
    Seeking m_seeking = Seeking::Idle;
    quint64 m_seekRequest = 0;
    // The position mpv reported last (and when: m_lastPlayedClock), and the request of the next.
    std::optional<qint64> m_timePos;
    mutable quint64 m_positionRequest = 0;
    bool m_paused = true;
    bool m_eofReached = false;
    qint64 m_decodedWidth = 0;
    qint64 m_decodedHeight = 0;
    // The position last reported while playing, and when.
    mutable std::optional<qint64> m_lastPlayed;
    mutable QElapsedTimer m_lastPlayedClock;
    // The medium ended by itself in a way mpv does not keep open (an error while playing).
    bool m_ended = false;
    int m_left = 1000;
    int m_right = 1000;
    // mpv's audio filters as last set ("af"), and the balance of the server's streams.
    QByteArray m_filters;
    std::unique_ptr<StreamBalance> m_streamBalance;
    // The output mpv plays into ("pulse", "alsa", "null"), as last seen.
    QByteArray m_soundOutput;
    // The sound fell from a real output to the null one: the server went away.
    bool m_soundLost = false;
    QTimer *m_soundRetry = nullptr;
};

} // namespace zirbel::platform
