#include "platform/mpvengine.h"

#include "platform/files.h"
#include "platform/mpvlibrary.h"
#include "platform/streambalance.h"
#include "platform/synthesizer.h"

#include <mpv/client.h>
#include <sys/stat.h>
#include <xcb/xcb.h>

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace zirbel::platform {
namespace {

Q_LOGGING_CATEGORY(lcVideo, "zirbel.video")
Q_LOGGING_CATEGORY(lcEngine, "zirbel.engine")

// A medium that has not loaded by then counts as failed (a hung network mount, a device that
// never answers).
constexpr int kOpenTimeoutMs = 10000;
// What loadfile's result gives when mpv does not name the new playlist entry: take the next
// one that starts; and what the entry is until loadfile has answered.
constexpr qint64 kNextEntry = -1;
constexpr qint64 kAwaitingReply = -2;
// A core that has left a request unanswered this long while an open needs it counts as stuck
// (a healthy one answers within milliseconds), and how often an open looks.
constexpr qint64 kStuckMs = 400;
constexpr int kWatchMs = 100;
// How long the engine's end waits for its cores to end.
constexpr int kEndWaitMs = 3000;
// The kind of a request, in the low bits of its number.
constexpr int kKindBits = 4;
constexpr quint64 kLoadRequest = 1;
constexpr quint64 kSeekRequest = 2;
constexpr quint64 kDurationRequest = 3;
constexpr quint64 kTracksRequest = 4;
constexpr quint64 kChaptersRequest = 5;
constexpr quint64 kPositionRequest = 6;
// How far the position may run on by the clock from the last one mpv reported (it is asked at
// each read, twice a second by the position timer); a playback that stalls stops there.
constexpr qint64 kRunOnMs = 1000;
// The longest time the last sound of a medium may still play after mpv has reported its end
// (about 0.4 s are buffered), counted from the last position read.
constexpr qint64 kFinalSoundMs = 2000;
// How often the engine asks mpv to open its sound output again while the sound server is gone.
constexpr int kSoundRetryMs = 2000;
// The stream protocol of synthesized media.
constexpr char kSynthProtocol[] = "zirbel-synth";
// X11 window sizes and positions are 16-bit.
constexpr int kMaxSide = 32767;
constexpr int kMinPosition = -32768;

struct Option
{
    const char *name;
    const char *value;
};

// Set before mpv starts. The rest of mpv's defaults stand.
constexpr Option kOptions[] = {
    // Nothing of a user's mpv set-up: no configuration files, scripts, key bindings, on-screen
    // display or terminal output.
    {"config", "no"},
    {"load-scripts", "no"},
    {"ytdl", "no"},
    {"terminal", "no"},
    {"input-default-bindings", "no"},
    {"input-builtin-bindings", "no"},
    {"osc", "no"},
    // Nor mpv's built-in scripts: each would run in a Lua state of its own, memory a player
    // that shows no mpv interface never uses.
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-auto-profiles", "no"},
    {"osd-level", "0"},
    {"resume-playback", "no"},
    // Clicks and keys on the picture belong to the player's window beneath mpv's, and the
    // pointer stays visible over it.
    {"input-cursor", "no"},
    {"input-vo-keyboard", "no"},
    {"cursor-autohide", "no"},
    // mpv stays alive with nothing loaded, and a medium that reaches its end stays open there,
    // paused, as the player's device does.
    {"idle", "yes"},
    {"keep-open", "yes"},
    // x11 draws into the given window on the CPU. The GPU output is not asked for: with mpv
    // 0.35 its OpenGL probe (GLX) on a machine without a hardware renderer aborted the whole
    // process in two of four runs of the picture tests here (Xlib loses its request sequence
    // beside Qt's own X connection), and through EGL it takes the software renderer, at twice
    // x11's CPU.
    // mpv's own automatic choice falls back to an output with a top-level window of its own.
    // Hardware decoding is used where it is safe: the frames are copied back for x11.
    {"vo", "x11"},
    {"hwdec", "auto-safe"},
    // The picture fills its rectangle; the player keeps proportions by choosing the rectangle.
    {"keepaspect", "no"},
    // The cover art of an audio file is no picture of the medium, nor are subtitles.
    {"audio-display", "no"},
    {"sub-auto", "no"},
    {"sid", "no"},
    // Sound goes to the desktop's PulseAudio (or PipeWire's pulse) server; where no device
    // opens at all, playback still runs on the clock, silent.
    {"ao", "pulse,alsa"},
    {"audio-fallback-to-null", "yes"},
    {"audio-client-name", "Zirbel"},
    // A larger buffer on the sound server than mpv's default (100 ms) halves the CPU of mpv's
    // audio-output thread while playing. Nothing a user hears waits for the buffer: pause and
    // seek cork and flush the stream, and the balance is the stream's volume on the server.
    {"pulse-buffer", "300"},
    // A mono medium plays as stereo, so that its stream has a left and a right channel to
    // balance; every layout of two channels or more plays as it is.
    {"audio-channels", "stereo,2.1,3.0,quad,4.0,5.0,5.1,5.1(side),6.1,7.1,7.1(wide)"},
};

// The properties mpv pushes to the engine, by the number of their change events.
enum ObservedId : quint64 {
    kPause = 1,
    kEofReached,
    kSoundOutput,
    kVideoOutput,
    kDecoding,
    kDecodedWidth,
    kDecodedHeight,
};

struct Observed
{
    quint64 id;
    const char *name;
    mpv_format format;
};

constexpr Observed kObserved[] = {
    {kPause, "pause", MPV_FORMAT_FLAG},
    {kEofReached, "eof-reached", MPV_FORMAT_FLAG},
    {kSoundOutput, "current-ao", MPV_FORMAT_STRING},
    {kVideoOutput, "current-vo", MPV_FORMAT_STRING},
    {kDecoding, "hwdec-current", MPV_FORMAT_STRING},
    {kDecodedWidth, "video-params/dw", MPV_FORMAT_INT64},
    {kDecodedHeight, "video-params/dh", MPV_FORMAT_INT64},
};

// The member of a map node, or null.
const mpv_node *member(const mpv_node &map, const char *key)
{
    if (map.format != MPV_FORMAT_NODE_MAP)
        return nullptr;
    for (int i = 0; i < map.u.list->num; ++i) {
        if (qstrcmp(map.u.list->keys[i], key) == 0)
            return &map.u.list->values[i];
    }
    return nullptr;
}

// A track of mpv's track list: the first video track that is no cover art (an audio file's
// cover art is a video track too) is the picture, its size as the container declares it.
void readTrack(const mpv_node &track, bool &picture, QSize &size)
{
    const mpv_node *type = member(track, "type");
    const mpv_node *albumart = member(track, "albumart");
    if (picture || !type || type->format != MPV_FORMAT_STRING ||
        qstrcmp(type->u.string, "video") != 0 ||
        (albumart && albumart->format == MPV_FORMAT_FLAG && albumart->u.flag))
        return;
    picture = true;
    const mpv_node *width = member(track, "demux-w");
    const mpv_node *height = member(track, "demux-h");
    if (width && height && width->format == MPV_FORMAT_INT64 &&
        height->format == MPV_FORMAT_INT64 && width->u.int64 > 0 && height->u.int64 > 0)
        size = QSize(int(width->u.int64), int(height->u.int64));
}

qint64 toMs(double seconds)
{
    return std::llround(seconds * 1000.0);
}

QByteArray toSeconds(qint64 ms)
{
    return QByteArray::number(double(ms) / 1000.0, 'f', 3);
}

// The drive of an audio CD: the system's usual names of the first optical drive.
QString cdDrive()
{
    for (const char *name : {"/dev/cdrom", "/dev/sr0"}) {
        const QString device = QString::fromLatin1(name);
        if (QFileInfo::exists(device))
            return device;
    }
    return {};
}

// Waits for the server to carry out a request; true when it did without error.
bool done(xcb_connection_t *x, xcb_void_cookie_t request)
{
    xcb_generic_error_t *error = xcb_request_check(x, request);
    const bool ok = !error;
    std::free(error);
    return ok;
}

bool isAudioCdTrack(const QString &path)
{
    return path.endsWith(QLatin1String(".cda"), Qt::CaseInsensitive);
}

// mpv's stream callbacks on a ByteSource, called on mpv's reading thread.
int64_t readSource(void *source, char *buffer, uint64_t size)
{
    return static_cast<ByteSource *>(source)->read(buffer, qint64(size));
}

int64_t seekSource(void *source, int64_t offset)
{
    return static_cast<ByteSource *>(source)->seek(offset) ? offset : int64_t(MPV_ERROR_GENERIC);
}

int64_t sizeOfSource(void *source)
{
    return static_cast<ByteSource *>(source)->size();
}

void closeSource(void *source)
{
    delete static_cast<ByteSource *>(source);
}

} // namespace

// One running libmpv: its handle and the synthesized medium it has been asked to load. Shared
// with the thread that ends it when the engine leaves it behind.
struct MpvEngine::Core
{
    std::shared_ptr<const MpvLibrary> library;
    mpv_handle *mpv = nullptr;
    // The synthesized medium of the load sent, until mpv takes it on one of its threads.
    std::mutex sourceMutex;
    std::unique_ptr<ByteSource> pendingSource;
    // The core ended by itself: the next open starts another.
    bool ended = false;
    // Requests sent and not yet answered, with when they were sent (engine's thread only).
    std::map<quint64, qint64> unanswered;
};

// The cores being ended, each on a thread of its own, so that the engine's end can wait for
// them (for a while: a core stuck in a sound server that never answers is not waited for).
struct MpvEngine::Retirements
{
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
};

void MpvEngine::XDeleter::operator()(xcb_connection_t *connection) const
{
    xcb_disconnect(connection);
}

MpvEngine::MpvEngine(QObject *parent)
    : MpvEngine(MpvLibrary::systemFiles(), parent)
{}

MpvEngine::MpvEngine(const QByteArrayList &libraryFiles, QObject *parent)
    : QObject(parent)
    , m_libraryFiles(libraryFiles)
    , m_retirements(std::make_shared<Retirements>())
    , m_openTimeoutMs(kOpenTimeoutMs)
    , m_soundRetry(new QTimer(this))
{
    m_clock.start();
    m_soundRetry->setInterval(kSoundRetryMs);
    connect(m_soundRetry, &QTimer::timeout, this, &MpvEngine::retrySoundOutput);
}

MpvEngine::~MpvEngine()
{
    // A dlopen cannot be cut short, and neither it nor mpv_create and mpv_initialize wait for
    // anything outside the process.
    for (QThread **thread : {&m_libraryThread, &m_startThread}) {
        if (*thread) {
            (*thread)->wait();
            delete *thread;
            *thread = nullptr;
        }
    }
    if (m_starting && m_starting->mpv)
        m_core = std::move(m_starting);
    retireCore();
    std::unique_lock lock(m_retirements->mutex);
    m_retirements->ended.wait_for(lock, std::chrono::milliseconds(kEndWaitMs),
                                  [this] { return m_retirements->running == 0; });
}

// --- mpv ------------------------------------------------------------------------------------

void MpvEngine::loadLibrary()
{
    if (m_libraryTried || m_libraryThread)
        return;
    auto loaded = std::make_shared<std::unique_ptr<const MpvLibrary>>();
    runOnThread(
        m_libraryThread, [loaded, files = m_libraryFiles] { *loaded = MpvLibrary::load(files); },
        [this, loaded] {
            m_libraryTried = true;
            m_library = std::move(*loaded);
            libraryLoaded();
        });
}

void MpvEngine::runOnThread(QThread *&thread, std::function<void()> work,
                            std::function<void()> done)
{
    QThread *started = QThread::create(std::move(work));
    thread = started;
    connect(started, &QThread::finished, this, [this, &thread, started, done = std::move(done)] {
        if (thread != started)
            return;
        thread = nullptr;
        started->deleteLater();
        done();
    });
    started->start();
}

void MpvEngine::libraryLoaded()
{
    if (m_opening != Opening::Waiting)
        return;
    if (!m_library)
        finishOpening(Opening::Failed, OpenFailure::NoEngine);
    else if (!m_core && !m_starting)
        startCore();
}

void MpvEngine::startCore()
{
    // The holder is mpv's window for life: a new core gets new windows when they were lost.
    if (connectDisplay() && (!m_holder || m_windowsLost)) {
        createWindows();
        attachFrame();
    }
    auto core = std::make_shared<Core>();
    core->library = m_library;
    m_starting = core;
    const qint64 holder = m_holder;
    runOnThread(
        m_startThread,
        [core, holder, engine = this] {
            const MpvLibrary *lib = core->library.get();
            mpv_handle *mpv = lib->create();
            if (!mpv)
                return; // also what mpv does when LC_NUMERIC is not "C"
            for (const Option &option : kOptions)
                lib->setOptionString(mpv, option.name, option.value);
            if (holder) {
                int64_t wid = holder;
                lib->setOption(mpv, "wid", MPV_FORMAT_INT64, &wid);
            } else {
                lib->setOptionString(mpv, "vo", "null");
            }
            if (lib->initialize(mpv) < 0) {
                lib->terminateDestroy(mpv);
                return;
            }
            for (const Observed &observed : kObserved)
                lib->observeProperty(mpv, observed.id, observed.name, observed.format);
            lib->hookAdd(mpv, 0, "on_preloaded", 0);
            lib->streamCbAddRo(mpv, kSynthProtocol, core.get(), &MpvEngine::openSynthesized);
            lib->setWakeupCallback(mpv, &MpvEngine::wakeUp, engine);
            core->mpv = mpv;
        },
        [this, core] { coreStarted(core); });
}

void MpvEngine::coreStarted(const std::shared_ptr<Core> &core)
{
    m_starting.reset();
    if (!core->mpv) {
        if (m_opening == Opening::Waiting)
            finishOpening(Opening::Failed, OpenFailure::NoEngine);
        return;
    }
    retireCore();
    m_core = core;
    drainEvents();
    if (m_opening == Opening::Waiting)
        sendLoad();
}

void MpvEngine::retireCore()
{
    if (!m_core)
        return;
    const std::shared_ptr<Core> core = std::move(m_core);
    if (!core->unanswered.empty()) {
        const qint64 waited = m_clock.elapsed() - core->unanswered.begin()->second;
        if (waited > kStuckMs)
            qCInfo(lcEngine) << "left behind an mpv core that has not answered for" << waited
                             << "ms";
    }
    // No wake-up may reach the engine from it any more; mpv guarantees that none is running
    // once this returns.
    core->library->setWakeupCallback(core->mpv, nullptr, nullptr);
    {
        const std::lock_guard lock(core->sourceMutex);
        core->pendingSource.reset();
    }
    const std::shared_ptr<Retirements> retirements = m_retirements;
    {
        const std::lock_guard lock(retirements->mutex);
        ++retirements->running;
    }
    // Waits for the core to end, which a core stuck in the sound output does only once the
    // server answers or libpulse gives up.
    std::thread([core, retirements] {
        core->library->terminateDestroy(core->mpv);
        const std::lock_guard lock(retirements->mutex);
        --retirements->running;
        retirements->ended.notify_all();
    }).detach();
}

bool MpvEngine::coreStuck() const
{
    if (!m_core)
        return false;
    const qint64 now = m_clock.elapsed();
    return std::any_of(m_core->unanswered.begin(), m_core->unanswered.end(),
                       [now](const auto &sent) { return now - sent.second > kStuckMs; });
}

quint64 MpvEngine::request(quint64 kind) const
{
    const quint64 id = (++m_requests << kKindBits) | kind;
    m_core->unanswered.emplace(id, m_clock.elapsed());
    return id;
}

void MpvEngine::command(std::initializer_list<const char *> words, quint64 kind)
{
    std::vector<const char *> args(words);
    args.push_back(nullptr);
    const quint64 id = request(kind);
    if (m_core->library->commandAsync(m_core->mpv, id, args.data()) < 0)
        m_core->unanswered.erase(id);
    if (kind == kSeekRequest)
        m_seekRequest = id;
}

void MpvEngine::setFlag(const char *name, bool value)
{
    int flag = value ? 1 : 0;
    const quint64 id = request(0);
    if (m_core->library->setPropertyAsync(m_core->mpv, id, name, MPV_FORMAT_FLAG, &flag) < 0)
        m_core->unanswered.erase(id);
}

void MpvEngine::setText(const char *name, const QByteArray &value)
{
    const char *text = value.constData();
    const quint64 id = request(0);
    if (m_core->library->setPropertyAsync(m_core->mpv, id, name, MPV_FORMAT_STRING, &text) < 0)
        m_core->unanswered.erase(id);
}

void MpvEngine::getProperty(const char *name, int format, quint64 kind)
{
    const quint64 id = request(kind);
    if (m_core->library->getPropertyAsync(m_core->mpv, id, name, mpv_format(format)) < 0) {
        m_core->unanswered.erase(id);
        mpv_event failed{};
        failed.event_id = MPV_EVENT_GET_PROPERTY_REPLY;
        failed.error = MPV_ERROR_GENERIC;
        failed.reply_userdata = id;
        mpv_event_property none{name, MPV_FORMAT_NONE, nullptr};
        failed.data = &none;
        handleReply(failed);
    }
}

void MpvEngine::askPosition() const
{
    if (!m_core || m_positionRequest)
        return;
    m_positionRequest = request(kPositionRequest);
    if (m_core->library->getPropertyAsync(m_core->mpv, m_positionRequest, "time-pos",
                                          MPV_FORMAT_DOUBLE) < 0) {
        m_core->unanswered.erase(m_positionRequest);
        m_positionRequest = 0;
    }
}

void MpvEngine::seekTo(qint64 ms)
{
    const QByteArray target = toSeconds(ms);
    m_seeking = Seeking::Sent;
    command({"seek", target.constData(), "absolute+exact"}, kSeekRequest);
}

void MpvEngine::logVideoOutput()
{
    if (m_videoOutput.isEmpty())
        return;
    const QString chosen = m_videoOutput + u'/' + m_decoding;
    if (chosen == m_loggedVideoOutput)
        return;
    m_loggedVideoOutput = chosen;
    qCInfo(lcVideo).noquote() << "video output:" << m_videoOutput << "hardware decoding:"
                              << (m_decoding.isEmpty() ? QStringLiteral("no") : m_decoding);
}

void MpvEngine::wakeUp(void *engine)
{
    // Called on one of mpv's threads: only hand over to the engine's own thread.
    QMetaObject::invokeMethod(static_cast<MpvEngine *>(engine), &MpvEngine::drainEvents,
                              Qt::QueuedConnection);
}

int MpvEngine::openSynthesized(void *core, char *, mpv_stream_cb_info *info)
{
    auto *self = static_cast<Core *>(core);
    std::unique_ptr<ByteSource> source;
    {
        const std::lock_guard lock(self->sourceMutex);
        source = std::move(self->pendingSource);
    }
    if (!source)
        return MPV_ERROR_LOADING_FAILED;
    info->cookie = source.release();
    info->read_fn = &readSource;
    info->seek_fn = &seekSource;
    info->size_fn = &sizeOfSource;
    info->close_fn = &closeSource;
    return 0;
}

void MpvEngine::drainEvents()
{
    while (m_core) {
        const std::shared_ptr<Core> core = m_core;
        const mpv_event *event = core->library->waitEvent(core->mpv, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
        if (event->event_id == MPV_EVENT_SHUTDOWN)
            break;
    }
}

void MpvEngine::handleEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
    case MPV_EVENT_SET_PROPERTY_REPLY:
    case MPV_EVENT_GET_PROPERTY_REPLY:
        handleReply(event);
        break;
    case MPV_EVENT_PROPERTY_CHANGE:
        handleProperty(event.reply_userdata, *static_cast<const mpv_event_property *>(event.data));
        break;
    case MPV_EVENT_HOOK:
        handlePreloaded(static_cast<const mpv_event_hook *>(event.data)->id);
        break;
    case MPV_EVENT_START_FILE: {
        const auto *start = static_cast<const mpv_event_start_file *>(event.data);
        m_startedEntry = start->playlist_entry_id;
        if (m_opening == Opening::Waiting && m_pendingEntry == kNextEntry)
            m_pendingEntry = m_startedEntry;
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        // Carries no entry: it belongs to the entry that started last.
        if (m_opening == Opening::Waiting && m_startedEntry == m_pendingEntry)
            finishOpening(Opening::Loaded);
        break;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        if (m_opening == Opening::Waiting && end->playlist_entry_id == m_pendingEntry)
            finishOpening(Opening::Failed, OpenFailure::Undecodable);
        else if (m_open && end->playlist_entry_id == m_currentEntry)
            m_ended = true; // keep-open holds every regular end; this is an error or a stop
        break;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
        // The first restart after the seek's answer is the seek's own.
        if (m_seeking == Seeking::Done) {
            m_seeking = Seeking::Idle;
            m_timePos.reset();
            m_positionRequest = 0;
        }
        break;
    case MPV_EVENT_SHUTDOWN:
        // The core ended by itself: the medium is gone, and the next open starts mpv again.
        m_core->ended = true;
        if (m_opening == Opening::Waiting)
            finishOpening(Opening::Failed, OpenFailure::NoEngine);
        m_ended = m_open;
        break;
    default:
        break;
    }
}

void MpvEngine::handleReply(const mpv_event &event)
{
    const quint64 id = event.reply_userdata;
    m_core->unanswered.erase(id);
    const quint64 kind = id & ((quint64(1) << kKindBits) - 1);
    if (kind == kSeekRequest && id == m_seekRequest && m_seeking == Seeking::Sent) {
        m_seeking = event.error < 0 ? Seeking::Idle : Seeking::Done;
        return;
    }
    if (kind == kPositionRequest) {
        // Only the open medium's, and after a seek only what mpv reports from its target.
        const auto *property = static_cast<const mpv_event_property *>(event.data);
        if (id != m_positionRequest)
            return;
        m_positionRequest = 0;
        if (m_open && m_seeking == Seeking::Idle && event.error >= 0 &&
            property->format == MPV_FORMAT_DOUBLE) {
            m_timePos = std::max<qint64>(0, toMs(*static_cast<const double *>(property->data)));
            m_lastPlayed = m_timePos;
            m_lastPlayedClock.start();
        }
        return;
    }
    if (kind == kLoadRequest && id == m_loadRequest && m_opening == Opening::Waiting) {
        if (event.error < 0) {
            finishOpening(Opening::Failed, OpenFailure::Undecodable);
            return;
        }
        m_pendingEntry = kNextEntry;
        const auto *result = &static_cast<const mpv_event_command *>(event.data)->result;
        if (result->format == MPV_FORMAT_NODE_MAP) {
            const mpv_node_list *map = result->u.list;
            for (int i = 0; i < map->num; ++i) {
                if (qstrcmp(map->keys[i], "playlist_entry_id") == 0 &&
                    map->values[i].format == MPV_FORMAT_INT64)
                    m_pendingEntry = map->values[i].u.int64;
            }
        }
        return;
    }
    if (kind != kDurationRequest && kind != kTracksRequest && kind != kChaptersRequest)
        return;
    // What the hook of the loading medium asked for.
    const auto *property = static_cast<const mpv_event_property *>(event.data);
    if (event.error >= 0 && kind == kDurationRequest && property->format == MPV_FORMAT_DOUBLE)
        m_loadedDuration = *static_cast<const double *>(property->data);
    if (event.error >= 0 && property->format == MPV_FORMAT_NODE) {
        const auto *list = static_cast<const mpv_node *>(property->data);
        if (list->format == MPV_FORMAT_NODE_ARRAY) {
            for (int i = 0; i < list->u.list->num; ++i) {
                const mpv_node &item = list->u.list->values[i];
                if (kind == kTracksRequest)
                    readTrack(item, m_loadedPicture, m_loadedSize);
                else if (const mpv_node *time = member(item, "time");
                         time && time->format == MPV_FORMAT_DOUBLE)
                    m_loadedChapters.push_back(toMs(time->u.double_));
            }
        }
    }
    if (m_hook && --m_hookAnswers == 0) {
        m_core->library->hookContinue(m_core->mpv, m_hook);
        m_hook = 0;
    }
}

void MpvEngine::handleProperty(quint64 id, const mpv_event_property &property)
{
    const auto flag = [&property] {
        return property.format == MPV_FORMAT_FLAG && *static_cast<const int *>(property.data);
    };
    const auto text = [&property] {
        return property.format == MPV_FORMAT_STRING
                   ? QByteArray(*static_cast<const char *const *>(property.data))
                   : QByteArray();
    };
    const auto integer = [&property] {
        return property.format == MPV_FORMAT_INT64 ? *static_cast<const int64_t *>(property.data)
                                                   : 0;
    };
    switch (id) {
    case kPause:
        m_paused = flag();
        break;
    case kEofReached:
        m_eofReached = flag();
        break;
    case kSoundOutput:
        followSoundOutput(text());
        break;
    case kVideoOutput:
        m_videoOutput = QString::fromUtf8(text());
        if (m_open && m_hasPicture)
            logVideoOutput();
        break;
    case kDecoding:
        m_decoding = QString::fromUtf8(text());
        if (m_open && m_hasPicture)
            logVideoOutput();
        break;
    case kDecodedWidth:
    case kDecodedHeight:
        (id == kDecodedWidth ? m_decodedWidth : m_decodedHeight) = integer();
        // The display size (pixel aspect applied) once a frame is decoded.
        if (m_open && m_hasPicture && m_decodedWidth > 0 && m_decodedHeight > 0)
            m_sourceSize = QSize(int(m_decodedWidth), int(m_decodedHeight));
        break;
    default:
        break;
    }
}

void MpvEngine::handlePreloaded(quint64 hook)
{
    const bool ours = m_opening == Opening::Waiting && m_startedEntry == m_pendingEntry;
    if (!ours || m_hook) {
        m_core->library->hookContinue(m_core->mpv, hook);
        return;
    }
    // The medium is open and nothing of it plays yet: mpv holds it here, answering, until the
    // engine has read what the caller of open() asks next.
    m_hook = hook;
    m_hookAnswers = m_audioCd ? 3 : 2;
    m_loadedDuration = 0;
    m_loadedPicture = false;
    m_loadedSize = QSize();
    m_loadedChapters.clear();
    getProperty("duration", MPV_FORMAT_DOUBLE, kDurationRequest);
    getProperty("track-list", MPV_FORMAT_NODE, kTracksRequest);
    if (m_audioCd)
        getProperty("chapter-list", MPV_FORMAT_NODE, kChaptersRequest);
}

void MpvEngine::followSoundOutput(const QByteArray &output)
{
    if (output.isEmpty())
        return; // no output open at the moment
    if (output == "null") {
        // Only a fall from a real output counts as lost: a machine without any sound device
        // plays on the null output from the start, and is not asked again and again.
        if (!m_soundOutput.isEmpty() && m_soundOutput != "null")
            m_soundLost = true;
    } else if (m_soundLost) {
        m_soundLost = false;
        emit soundOutputBack();
    }
    const bool changed = output != m_soundOutput;
    m_soundOutput = output;
    // The balance moves between the filter and the server's streams; a server that came back
    // is connected to again, and its new stream takes the balance.
    if (changed && m_core)
        applyVolumes();
    if (m_soundLost && !m_soundRetry->isActive())
        m_soundRetry->start();
    else if (!m_soundLost)
        m_soundRetry->stop();
}

void MpvEngine::retrySoundOutput()
{
    if (!m_core || !m_soundLost) {
        m_soundRetry->stop();
        return;
    }
    // Only while sound is wanted: a paused or stopped medium tries again when it plays.
    if (!m_open || m_ended || m_heldPosition || m_paused)
        return;
    command({"ao-reload"});
}

void MpvEngine::finishOpening(Opening result, OpenFailure failure)
{
    if (m_opening != Opening::Waiting)
        return;
    m_opening = result;
    m_openFailure = failure;
    if (m_openLoop)
        m_openLoop->quit();
}

bool MpvEngine::fail(OpenFailure failure)
{
    m_openFailure = failure;
    return false;
}

void MpvEngine::watchOpening()
{
    if (m_opening != Opening::Waiting || m_coreReplaced || m_starting || !coreStuck())
        return;
    // The core does not answer (it waits for a sound server that does not): the medium opens
    // on a new one, and the old one ends when it comes free.
    m_coreReplaced = true;
    retireCore();
    startCore();
}

void MpvEngine::sendLoad()
{
    m_pendingEntry = kAwaitingReply;
    m_hook = 0;
    if (m_loadSynthesized) {
        std::unique_ptr<ByteSource> source = m_synthesizer->open(m_loadPath);
        if (!source) {
            if (const QString error = m_synthesizer->error(); !error.isEmpty())
                emit synthesizerFailed(error);
            finishOpening(Opening::Failed, OpenFailure::Undecodable);
            return;
        }
        const std::lock_guard lock(m_core->sourceMutex);
        m_core->pendingSource = std::move(source);
    }
    // pause, end and af are global in mpv and outlast a file: the new medium stands paused at
    // 0, plays to its end and has both channels at full volume.
    setFlag("pause", true);
    setText("end", "none");
    setText("af", "");
    m_filters.clear();
    applyVolumes();
    std::vector<const char *> args{"loadfile", m_loadTarget.constData(), "replace"};
    if (!m_loadOptions.isEmpty())
        args.push_back(m_loadOptions.constData());
    args.push_back(nullptr);
    m_loadRequest = request(kLoadRequest);
    if (m_core->library->commandAsync(m_core->mpv, m_loadRequest, args.data()) < 0) {
        m_core->unanswered.erase(m_loadRequest);
        finishOpening(Opening::Failed, OpenFailure::Undecodable);
    }
}

bool MpvEngine::open(const QString &path)
{
    // A timer that fires while an open waits must not start a second one.
    if (m_openLoop)
        return fail(OpenFailure::Interrupted);
    close();
    m_openFailure = OpenFailure::None;

    const bool audioCd = isAudioCdTrack(path);
    m_loadOptions.clear();
    if (audioCd) {
        // The track files of a disc name its tracks; mpv plays the whole disc, its tracks as
        // chapters.
        const QString drive = cdDrive();
        if (drive.isEmpty())
            return fail(OpenFailure::NoSuchFile);
        m_loadTarget = "cdda://";
        m_loadOptions = "cdrom-device=" + QFile::encodeName(drive);
    } else {
        // mpv would expand a folder into a playlist and wait forever on a FIFO: only regular
        // files (through links) are media here. A name Qt cannot read back is found by its
        // bytes.
        m_loadTarget = fileSystemPath(QFileInfo(path).absoluteFilePath());
        struct stat status = {};
        if (::stat(m_loadTarget.constData(), &status) != 0)
            return fail(OpenFailure::NoSuchFile);
        if (!S_ISREG(status.st_mode))
            return fail(OpenFailure::NotAFile);
    }
    m_loadPath = path;
    m_loadSynthesized = !audioCd && m_synthesizer && m_synthesizer->handles(path);
    if (m_loadSynthesized)
        m_loadTarget = QByteArray(kSynthProtocol) + "://medium";
    if (m_libraryTried && !m_library)
        return fail(OpenFailure::NoEngine);
    m_audioCd = audioCd;
    m_left = m_right = 1000;

    m_opening = Opening::Waiting;
    m_coreReplaced = false;
    if (m_core && (m_core->ended || m_windowsLost || coreStuck())) {
        m_coreReplaced = !m_core->ended && !m_windowsLost;
        retireCore();
    }
    if (!m_library)
        loadLibrary(); // the core starts once it has loaded
    else if (m_core)
        sendLoad();
    else if (!m_starting)
        startCore();
    drainEvents();
    if (m_opening == Opening::Waiting) {
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        connect(&timeout, &QTimer::timeout, &loop,
                [this] { finishOpening(Opening::Failed, OpenFailure::TimedOut); });
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, &MpvEngine::watchOpening);
        m_openLoop = &loop;
        timeout.start(m_openTimeoutMs);
        watch.start(kWatchMs);
        // Input waits until the open is done, as it would behind a blocking call; the windows
        // still repaint.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        m_openLoop = nullptr;
    }
    const bool loaded = m_opening == Opening::Loaded;
    m_opening = Opening::Idle;
    if (m_hook && m_core)
        m_core->library->hookContinue(m_core->mpv, m_hook);
    m_hook = 0;
    if (m_core) {
        // A medium mpv never asked for is not played later by surprise.
        const std::lock_guard lock(m_core->sourceMutex);
        m_core->pendingSource.reset();
    }
    if (!loaded) {
        m_audioCd = false;
        if (m_openFailure == OpenFailure::TimedOut) {
            // Its reads may hang, and its core with them: the next medium gets a new one.
            retireCore();
        } else if (m_core) {
            // Also ends what a playlist file or an archive would have queued in its place.
            command({"stop"});
        }
        return false;
    }

    m_currentEntry = m_pendingEntry;
    m_open = true;
    m_positionRequest = 0;
    m_heldPosition = 0;
    m_atStart = true;
    m_playFrom = 0;
    m_timePos.reset();
    m_eofReached = false;
    m_length = std::max<qint64>(0, toMs(m_loadedDuration));
    m_hasPicture = m_loadedPicture;
    m_sourceSize = m_hasPicture ? m_loadedSize : QSize();
    m_chapters = m_loadedChapters;
    if (m_hasPicture)
        logVideoOutput();
    return true;
}

void MpvEngine::close()
{
    if (m_core && m_open)
        command({"stop"});
    m_open = false;
    m_audioCd = false;
    m_currentEntry = 0;
    m_hasPicture = false;
    m_sourceSize = QSize();
    m_chapters.clear();
    m_length = 0;
    m_heldPosition.reset();
    m_atStart = false;
    m_playEnd.reset();
    m_seeking = Seeking::Idle;
    m_timePos.reset();
    m_positionRequest = 0;
    m_eofReached = false;
    m_lastPlayed.reset();
    m_ended = false;
}

qint64 MpvEngine::rangeEnd() const
{
    if (!m_playEnd)
        return m_length;
    return m_length > 0 ? std::min(*m_playEnd, m_length) : *m_playEnd;
}

qint64 MpvEngine::position() const
{
    if (!m_open)
        return 0;
    if (m_ended)
        return rangeEnd();
    if (m_heldPosition)
        return *m_heldPosition;
    if (m_seeking == Seeking::Idle && m_eofReached) {
        // mpv reports the end once the last sound is decoded, while about 0.4 s of it is still
        // to be heard, and pauses itself when that has played. Until then the position runs on
        // from where it was last seen, so that the player does not cut the end off.
        const bool stillSounding =
            !m_paused && m_lastPlayed && m_lastPlayedClock.elapsed() < kFinalSoundMs;
        if (!stillSounding)
            return rangeEnd();
        return std::min(rangeEnd() - 1, *m_lastPlayed + m_lastPlayedClock.elapsed());
    }
    // What mpv reported last, run on by the clock while playing; until mpv reports a position
    // from where the last play started, that start. The next report is asked for now.
    qint64 position = m_playFrom;
    if (m_seeking == Seeking::Idle) {
        askPosition();
        if (m_timePos) {
            position =
                *m_timePos + (m_paused ? 0 : std::min(m_lastPlayedClock.elapsed(), kRunOnMs));
        }
    }
    if (m_length > 0)
        position = std::min(position, m_length);
    return position;
}

void MpvEngine::play(qint64 from, std::optional<qint64> to)
{
    if (!m_open || m_ended || !m_core)
        return;
    m_heldPosition.reset();
    m_playEnd = to;
    m_playFrom = from;
    m_lastPlayed = from;
    m_lastPlayedClock.start();
    // The end first: a seek past an old end would end playback at once.
    setText("end", to ? toSeconds(*to) : QByteArray("none"));
    // A medium just opened already stands at its start, its sound output ready: a seek there
    // would only tear that down and build it again, which delays the first sound.
    if (!(m_atStart && from == 0)) {
        seekTo(from);
        m_eofReached = false;
    }
    m_atStart = false;
    // mpv may keep the null output it fell back to for the next medium: Play asks for the
    // server at once rather than at the next retry.
    if (m_soundLost)
        command({"ao-reload"});
    setFlag("pause", false);
    m_paused = false;
}

void MpvEngine::pause()
{
    if (!m_open || !m_core)
        return;
    m_heldPosition = position();
    m_atStart = false;
    setFlag("pause", true);
    m_paused = true;
}

void MpvEngine::stop()
{
    pause();
}

void MpvEngine::seek(qint64 position)
{
    if (!m_open || m_ended || !m_core)
        return;
    setFlag("pause", true);
    m_paused = true;
    setText("end", "none");
    m_playEnd.reset();
    seekTo(position);
    m_eofReached = false;
    m_atStart = false;
    m_heldPosition = m_length > 0 ? std::clamp<qint64>(position, 0, m_length) : position;
    m_playFrom = *m_heldPosition;
}

void MpvEngine::setVolumes(int left, int right)
{
    m_left = std::clamp(left, 0, 1000);
    m_right = std::clamp(right, 0, 1000);
    if (m_core)
        applyVolumes();
}

void MpvEngine::applyVolumes()
{
    if (!m_streamBalance)
        m_streamBalance = std::make_unique<StreamBalance>();
    m_streamBalance->set(m_left, m_right);
    // Elsewhere than on the sound server a pan filter scales each channel; setting the filter
    // list swaps it without a gap. Any source is made stereo first, so that there are always
    // two channels to scale.
    QByteArray filters;
    if (!m_soundOutput.isEmpty() && m_soundOutput != "pulse" &&
        (m_left != 1000 || m_right != 1000)) {
        filters = "@bal:lavfi=[aformat=channel_layouts=stereo,pan=stereo|c0=" +
                  QByteArray::number(m_left / 1000.0, 'f', 3) +
                  "*c0|c1=" + QByteArray::number(m_right / 1000.0, 'f', 3) + "*c1]";
    }
    if (filters != m_filters) {
        m_filters = filters;
        setText("af", filters);
    }
}

std::optional<qint64> MpvEngine::trackStart(int track) const
{
    if (!m_open || !m_audioCd || track < 1 || size_t(track) > m_chapters.size())
        return std::nullopt;
    return m_chapters[size_t(track - 1)];
}

std::optional<qint64> MpvEngine::trackLength(int track) const
{
    const auto start = trackStart(track);
    if (!start)
        return std::nullopt;
    const auto next = trackStart(track + 1);
    return next.value_or(m_length) - *start;
}

// --- the picture ----------------------------------------------------------------------------

bool MpvEngine::connectDisplay()
{
    if (m_x)
        return !xcb_connection_has_error(m_x.get());
    if (m_displayTried)
        return false;
    m_displayTried = true;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    m_x.reset(connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    m_xNotifier =
        new QSocketNotifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read, this);
    connect(m_xNotifier, &QSocketNotifier::activated, this, &MpvEngine::processXEvents);
    return true;
}

void MpvEngine::createWindows()
{
    xcb_connection_t *x = m_x.get();
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
    while (screens.rem > 1 && screens.data->root != m_root)
        xcb_screen_next(&screens);
    const xcb_screen_t *screen = screens.data;
    // Both black where mpv has not drawn, and neither selects input events, so clicks and keys
    // pass through to the window beneath. Structure events on the holder tell when it is
    // destroyed with the video window.
    m_frame = xcb_generate_id(x);
    const uint32_t frameValues[] = {screen->black_pixel};
    xcb_create_window(x, XCB_COPY_FROM_PARENT, m_frame, m_root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                      frameValues);
    m_holder = xcb_generate_id(x);
    const uint32_t holderValues[] = {screen->black_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(x, XCB_COPY_FROM_PARENT, m_holder, m_frame, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, holderValues);
    // Mapped once and for all before mpv starts: mpv takes any map notice of its parent for one
    // of its own window, and would then never show the window it maps later.
    xcb_map_window(x, m_holder);
    m_windowsLost = false;
    m_frameParent = 0;
    xcb_flush(x);
}

void MpvEngine::setVideoWindow(quint64 windowId)
{
    if (!connectDisplay())
        return;
    if (m_videoWindow && m_videoWindow != windowId) {
        const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(m_x.get(), xcb_window_t(m_videoWindow), XCB_CW_EVENT_MASK,
                                     &none);
    }
    m_videoWindow = windowId;
    if (!m_holder)
        createWindows();
    else if (m_windowsLost)
        return; // the next open starts mpv again with new windows, and places them
    attachFrame();
}

void MpvEngine::attachFrame()
{
    if (m_videoWindow == m_frameParent) {
        // Every Play names the same window again: moving the frame would only make it flicker.
        if (m_videoWindow) {
            readVideoWindowSize();
            placeFrame();
        }
        return;
    }
    xcb_connection_t *x = m_x.get();
    if (m_videoWindow) {
        // The video window's size is followed for a picture that fills it. An id that names no
        // window counts as none.
        const xcb_window_t window = xcb_window_t(m_videoWindow);
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        if (m_videoWindow > 0xffffffffu ||
            !done(x, xcb_change_window_attributes_checked(x, window, XCB_CW_EVENT_MASK, &mask)) ||
            !done(x, xcb_reparent_window_checked(x, m_frame, window, 0, 0)))
            m_videoWindow = 0;
    }
    m_frameParent = m_videoWindow;
    if (m_videoWindow) {
        readVideoWindowSize();
        placeFrame();
        xcb_map_window(x, m_frame);
        xcb_flush(x);
    } else {
        // Out of the window, and done before this returns: a window destroyed right after
        // would take the frame, and mpv's window in it, along.
        xcb_unmap_window(x, m_frame);
        done(x, xcb_reparent_window_checked(x, m_frame, m_root, 0, 0));
    }
    processXEvents();
}

void MpvEngine::setDestination(const std::optional<QRect> &rect)
{
    m_destination = rect;
    if (!rect)
        readVideoWindowSize();
    placeFrame();
}

void MpvEngine::placeFrame()
{
    if (!m_x || !m_frame || m_windowsLost || !m_videoWindow)
        return;
    const QRect area = m_destination.value_or(QRect(QPoint(0, 0), m_videoWindowSize));
    const uint32_t width = uint32_t(std::clamp(area.width(), 1, kMaxSide));
    const uint32_t height = uint32_t(std::clamp(area.height(), 1, kMaxSide));
    const uint32_t frame[] = {uint32_t(std::clamp(area.x(), kMinPosition, kMaxSide)),
                              uint32_t(std::clamp(area.y(), kMinPosition, kMaxSide)), width,
                              height};
    xcb_configure_window(m_x.get(), m_frame,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         frame);
    // mpv's window follows the holder's size.
    const uint32_t holder[] = {width, height};
    xcb_configure_window(m_x.get(), m_holder, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         holder);
    xcb_flush(m_x.get());
}

void MpvEngine::fitWindowToSource()
{
    if (!m_x || !m_videoWindow || !hasPicture() || m_sourceSize.isEmpty())
        return;
    // The window's owner learns its new size from the server's notice, like any other resize.
    const uint32_t values[] = {uint32_t(std::min(m_sourceSize.width(), kMaxSide)),
                               uint32_t(std::min(m_sourceSize.height(), kMaxSide))};
    xcb_configure_window(m_x.get(), xcb_window_t(m_videoWindow),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    m_videoWindowSize = QSize(int(values[0]), int(values[1]));
    placeFrame();
}

void MpvEngine::readVideoWindowSize()
{
    if (!m_x || !m_videoWindow)
        return;
    xcb_connection_t *x = m_x.get();
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(x, xcb_get_geometry(x, xcb_window_t(m_videoWindow)), nullptr);
    if (geometry) {
        m_videoWindowSize = QSize(geometry->width, geometry->height);
        std::free(geometry);
    }
    processXEvents();
}

void MpvEngine::processXEvents()
{
    if (!m_x)
        return;
    xcb_connection_t *x = m_x.get();
    while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
        switch (event->response_type & 0x7f) {
        case XCB_CONFIGURE_NOTIFY: {
            const auto *configure = reinterpret_cast<xcb_configure_notify_event_t *>(event);
            if (configure->window == m_videoWindow) {
                m_videoWindowSize = QSize(configure->width, configure->height);
                if (!m_destination)
                    placeFrame();
            }
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto *destroy = reinterpret_cast<xcb_destroy_notify_event_t *>(event);
            if (destroy->window == m_holder)
                m_windowsLost = true;
            else if (destroy->window == m_videoWindow)
                m_videoWindow = 0;
            break;
        }
        default:
            break; // errors of requests whose outcome does not matter
        }
        std::free(event);
    }
    if (xcb_connection_has_error(x) && m_xNotifier)
        m_xNotifier->setEnabled(false);
}

} // namespace zirbel::platform
