#include "platform/mpvengine.h"

#include "platform/files.h"
#include "platform/mpvlibrary.h"
#include "platform/synthesizer.h"

#include <mpv/client.h>
#include <sys/stat.h>
#include <xcb/xcb.h>

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace zirbel::platform {
namespace {

Q_LOGGING_CATEGORY(lcVideo, "zirbel.video")

// A medium that has not loaded by then counts as failed (a hung network mount, a device that
// never answers).
constexpr int kOpenTimeoutMs = 10000;
// What loadfile's result gives when mpv does not name the new playlist entry: take the next
// one that starts.
constexpr qint64 kNextEntry = -1;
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
};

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

void MpvEngine::MpvDeleter::operator()(mpv_handle *mpv) const
{
    // No wake-up may reach an engine that is going away; mpv guarantees that none is running
    // once this returns.
    library->setWakeupCallback(mpv, nullptr, nullptr);
    library->terminateDestroy(mpv);
}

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
    , m_soundRetry(new QTimer(this))
{
    m_soundRetry->setInterval(kSoundRetryMs);
    connect(m_soundRetry, &QTimer::timeout, this, &MpvEngine::retrySoundOutput);
}

MpvEngine::~MpvEngine()
{
    m_mpv.reset();
}

// --- mpv ------------------------------------------------------------------------------------

const MpvLibrary *MpvEngine::library()
{
    if (!m_libraryTried) {
        m_libraryTried = true;
        m_library = MpvLibrary::load(m_libraryFiles);
    }
    return m_library.get();
}

int MpvEngine::command(std::initializer_list<const char *> words)
{
    std::vector<const char *> args(words);
    args.push_back(nullptr);
    return m_library->command(m_mpv.get(), args.data());
}

void MpvEngine::setFlag(const char *name, bool value)
{
    int flag = value ? 1 : 0;
    m_library->setProperty(m_mpv.get(), name, MPV_FORMAT_FLAG, &flag);
}

void MpvEngine::setText(const char *name, const QByteArray &value)
{
    m_library->setPropertyString(m_mpv.get(), name, value.constData());
}

std::optional<double> MpvEngine::getDouble(const char *name) const
{
    double value = 0;
    if (m_library->getProperty(m_mpv.get(), name, MPV_FORMAT_DOUBLE, &value) < 0)
        return std::nullopt;
    return value;
}

std::optional<qint64> MpvEngine::getInt(const char *name) const
{
    int64_t value = 0;
    if (m_library->getProperty(m_mpv.get(), name, MPV_FORMAT_INT64, &value) < 0)
        return std::nullopt;
    return qint64(value);
}

bool MpvEngine::getFlag(const char *name) const
{
    int flag = 0;
    return m_library->getProperty(m_mpv.get(), name, MPV_FORMAT_FLAG, &flag) >= 0 && flag != 0;
}

QString MpvEngine::getText(const char *name) const
{
    mpv_node node{};
    if (m_library->getProperty(m_mpv.get(), name, MPV_FORMAT_NODE, &node) < 0)
        return {};
    const QString text =
        node.format == MPV_FORMAT_STRING ? QString::fromUtf8(node.u.string) : QString();
    m_library->freeNodeContents(&node);
    return text;
}

void MpvEngine::logVideoOutput()
{
    const QString output = getText("current-vo");
    if (output.isEmpty())
        return;
    const QString decoding = getText("hwdec-current");
    const QString chosen = output + u'/' + decoding;
    if (chosen == m_loggedVideoOutput)
        return;
    m_loggedVideoOutput = chosen;
    qCInfo(lcVideo).noquote() << "video output:" << output << "hardware decoding:"
                              << (decoding.isEmpty() ? QStringLiteral("no") : decoding);
}

void MpvEngine::wakeUp(void *engine)
{
    // Called on one of mpv's threads: only hand over to the engine's own thread.
    QMetaObject::invokeMethod(static_cast<MpvEngine *>(engine), &MpvEngine::drainEvents,
                              Qt::QueuedConnection);
}

int MpvEngine::openSynthesized(void *engine, char *, mpv_stream_cb_info *info)
{
    auto *self = static_cast<MpvEngine *>(engine);
    std::unique_ptr<ByteSource> source;
    {
        const std::lock_guard lock(self->m_sourceMutex);
        source = std::move(self->m_pendingSource);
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
    while (m_mpv) {
        const mpv_event *event = m_library->waitEvent(m_mpv.get(), 0);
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
            finishOpening(Opening::Failed);
        else if (m_open && end->playlist_entry_id == m_currentEntry)
            m_ended = true; // keep-open holds every regular end; this is an error or a stop
        break;
    }
    case MPV_EVENT_SHUTDOWN:
        // The core ended by itself: the medium is gone, and the next open starts mpv again.
        m_mpvEnded = true;
        if (m_opening == Opening::Waiting)
            finishOpening(Opening::Failed);
        m_ended = m_open;
        break;
    case MPV_EVENT_AUDIO_RECONFIG:
        followSoundOutput();
        break;
    case MPV_EVENT_VIDEO_RECONFIG:
        if (m_open && m_hasPicture) {
            readSourceSize();
            logVideoOutput();
        }
        break;
    default:
        break;
    }
}

void MpvEngine::followSoundOutput()
{
    const QByteArray output = getText("current-ao").toUtf8();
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
    m_soundOutput = output;
    if (m_soundLost && !m_soundRetry->isActive())
        m_soundRetry->start();
    else if (!m_soundLost)
        m_soundRetry->stop();
}

void MpvEngine::retrySoundOutput()
{
    if (!m_mpv || !m_soundLost) {
        m_soundRetry->stop();
        return;
    }
    // Only while sound is wanted: a paused or stopped medium tries again when it plays.
    if (!m_open || m_ended || m_heldPosition || getFlag("pause"))
        return;
    command({"ao-reload"});
}

void MpvEngine::finishOpening(Opening result)
{
    m_opening = result;
    if (m_openLoop)
        m_openLoop->quit();
}

bool MpvEngine::startMpv()
{
    if (m_mpv && !m_windowsLost && !m_mpvEnded)
        return true;
    const MpvLibrary *lib = library();
    if (!lib)
        return false;
    // The holder is mpv's window for life: without it mpv starts again with a new one.
    m_mpv.reset();
    m_mpvEnded = false;
    if (connectDisplay() && (!m_holder || m_windowsLost)) {
        createWindows();
        attachFrame();
    }

    mpv_handle *mpv = lib->create();
    if (!mpv)
        return false; // also what mpv does when LC_NUMERIC is not "C"
    for (const Option &option : kOptions)
        lib->setOptionString(mpv, option.name, option.value);
    if (m_holder) {
        int64_t wid = m_holder;
        lib->setOption(mpv, "wid", MPV_FORMAT_INT64, &wid);
    } else {
        lib->setOptionString(mpv, "vo", "null");
    }
    if (lib->initialize(mpv) < 0) {
        lib->terminateDestroy(mpv);
        return false;
    }
    lib->setWakeupCallback(mpv, &MpvEngine::wakeUp, this);
    lib->streamCbAddRo(mpv, kSynthProtocol, this, &MpvEngine::openSynthesized);
    m_mpv = std::unique_ptr<mpv_handle, MpvDeleter>(mpv, MpvDeleter{lib});
    return true;
}

bool MpvEngine::open(const QString &path)
{
    // A timer that fires while an open waits must not start a second one.
    if (m_openLoop)
        return false;
    close();

    QByteArray target;
    QByteArray fileOptions;
    const bool audioCd = isAudioCdTrack(path);
    if (audioCd) {
        // The track files of a disc name its tracks; mpv plays the whole disc, its tracks as
        // chapters.
        const QString drive = cdDrive();
        if (drive.isEmpty())
            return false;
        target = "cdda://";
        fileOptions = "cdrom-device=" + QFile::encodeName(drive);
    } else {
        // mpv would expand a folder into a playlist and wait forever on a FIFO: only regular
        // files (through links) are media here. A name Qt cannot read back is found by its
        // bytes.
        target = fileSystemPath(QFileInfo(path).absoluteFilePath());
        struct stat status = {};
        if (::stat(target.constData(), &status) != 0 || !S_ISREG(status.st_mode))
            return false;
    }
    std::unique_ptr<ByteSource> synthesized;
    if (!audioCd && m_synthesizer && m_synthesizer->handles(path)) {
        synthesized = m_synthesizer->open(path);
        if (!synthesized) {
            if (const QString error = m_synthesizer->error(); !error.isEmpty())
                emit synthesizerFailed(error);
            return false;
        }
        target = QByteArray(kSynthProtocol) + "://medium";
    }
    if (!startMpv())
        return false;

    // pause, end and af are global in mpv and outlast a file: the new medium stands paused at
    // 0, plays to its end and has both channels at full volume.
    setFlag("pause", true);
    setText("end", "none");
    setText("af", "");
    m_left = m_right = 1000;

    if (synthesized) {
        const std::lock_guard lock(m_sourceMutex);
        m_pendingSource = std::move(synthesized);
    }
    std::vector<const char *> args{"loadfile", target.constData(), "replace"};
    if (!fileOptions.isEmpty())
        args.push_back(fileOptions.constData());
    args.push_back(nullptr);
    mpv_node result;
    if (m_library->commandRet(m_mpv.get(), args.data(), &result) < 0) {
        const std::lock_guard lock(m_sourceMutex);
        m_pendingSource.reset();
        return false;
    }
    m_pendingEntry = kNextEntry;
    if (result.format == MPV_FORMAT_NODE_MAP) {
        const mpv_node_list *map = result.u.list;
        for (int i = 0; i < map->num; ++i) {
            if (qstrcmp(map->keys[i], "playlist_entry_id") == 0 &&
                map->values[i].format == MPV_FORMAT_INT64)
                m_pendingEntry = map->values[i].u.int64;
        }
    }
    m_library->freeNodeContents(&result);

    m_opening = Opening::Waiting;
    drainEvents();
    if (m_opening == Opening::Waiting) {
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        connect(&timeout, &QTimer::timeout, &loop, [this] { finishOpening(Opening::Failed); });
        m_openLoop = &loop;
        timeout.start(kOpenTimeoutMs);
        // Input waits until the open is done, as it would behind a blocking call.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        m_openLoop = nullptr;
    }
    const bool loaded = m_opening == Opening::Loaded;
    m_opening = Opening::Idle;
    {
        // A medium mpv never asked for is not played later by surprise.
        const std::lock_guard lock(m_sourceMutex);
        m_pendingSource.reset();
    }
    if (!loaded) {
        // Also ends what a playlist file or an archive would have queued in its place.
        command({"stop"});
        return false;
    }

    m_currentEntry = m_pendingEntry;
    m_open = true;
    m_audioCd = audioCd;
    m_heldPosition = 0;
    m_atStart = true;
    readMedium();
    return true;
}

void MpvEngine::readMedium()
{
    m_length = std::max<qint64>(0, toMs(getDouble("duration").value_or(0)));
    // An audio file's cover art is a video track too.
    m_hasPicture =
        getInt("current-tracks/video/id").has_value() && !getFlag("current-tracks/video/albumart");
    m_sourceSize = QSize();
    if (m_hasPicture)
        readSourceSize();
}

void MpvEngine::readSourceSize()
{
    // The display size (pixel aspect applied) once a frame is decoded; before that the size the
    // container declares.
    for (const auto &[width, height] :
         {std::pair{"video-params/dw", "video-params/dh"},
          std::pair{"current-tracks/video/demux-w", "current-tracks/video/demux-h"}}) {
        const auto w = getInt(width);
        const auto h = getInt(height);
        if (w && h && *w > 0 && *h > 0) {
            m_sourceSize = QSize(int(*w), int(*h));
            return;
        }
    }
}

void MpvEngine::close()
{
    if (m_mpv && m_open)
        command({"stop"});
    m_open = false;
    m_audioCd = false;
    m_currentEntry = 0;
    m_hasPicture = false;
    m_sourceSize = QSize();
    m_length = 0;
    m_heldPosition.reset();
    m_atStart = false;
    m_playEnd.reset();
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
    if (getFlag("eof-reached")) {
        // mpv reports the end once the last sound is decoded, while about 0.4 s of it is still
        // to be heard, and pauses itself when that has played. Until then the position runs on
        // from where it was last seen, so that the player does not cut the end off.
        const bool stillSounding =
            !getFlag("pause") && m_lastPlayed && m_lastPlayedClock.elapsed() < kFinalSoundMs;
        if (!stillSounding)
            return rangeEnd();
        return std::min(rangeEnd() - 1, *m_lastPlayed + m_lastPlayedClock.elapsed());
    }
    const auto seconds = getDouble("time-pos");
    qint64 position = seconds ? std::max<qint64>(0, toMs(*seconds)) : 0;
    if (m_length > 0)
        position = std::min(position, m_length);
    m_lastPlayed = position;
    m_lastPlayedClock.start();
    return position;
}

void MpvEngine::play(qint64 from, std::optional<qint64> to)
{
    if (!m_open || m_ended)
        return;
    m_heldPosition.reset();
    m_playEnd = to;
    m_lastPlayed = from;
    m_lastPlayedClock.start();
    // The end first: a seek past an old end would end playback at once.
    setText("end", to ? toSeconds(*to) : QByteArray("none"));
    // A medium just opened already stands at its start, its sound output ready: a seek there
    // would only tear that down and build it again, which delays the first sound.
    if (!(m_atStart && from == 0)) {
        const QByteArray start = toSeconds(from);
        command({"seek", start.constData(), "absolute+exact"});
    }
    m_atStart = false;
    // mpv may keep the null output it fell back to for the next medium: Play asks for the
    // server at once rather than at the next retry.
    if (m_soundLost)
        command({"ao-reload"});
    setFlag("pause", false);
}

void MpvEngine::pause()
{
    if (!m_open)
        return;
    m_heldPosition = position();
    m_atStart = false;
    setFlag("pause", true);
}

void MpvEngine::stop()
{
    pause();
}

void MpvEngine::seek(qint64 position)
{
    if (!m_open || m_ended)
        return;
    setFlag("pause", true);
    setText("end", "none");
    m_playEnd.reset();
    const QByteArray target = toSeconds(position);
    command({"seek", target.constData(), "absolute+exact"});
    m_atStart = false;
    m_heldPosition = m_length > 0 ? std::clamp<qint64>(position, 0, m_length) : position;
}

void MpvEngine::setVolumes(int left, int right)
{
    m_left = std::clamp(left, 0, 1000);
    m_right = std::clamp(right, 0, 1000);
    if (m_mpv)
        applyVolumes();
}

void MpvEngine::applyVolumes()
{
    // A pan filter scales each channel; setting the filter list swaps it without a gap. Any
    // source is made stereo first, so that there are always two channels to scale.
    QByteArray filters;
    if (m_left != 1000 || m_right != 1000) {
        filters = "@bal:lavfi=[aformat=channel_layouts=stereo,pan=stereo|c0=" +
                  QByteArray::number(m_left / 1000.0, 'f', 3) +
                  "*c0|c1=" + QByteArray::number(m_right / 1000.0, 'f', 3) + "*c1]";
    }
    setText("af", filters);
}

std::optional<qint64> MpvEngine::trackStart(int track) const
{
    if (!m_open || !m_audioCd || track < 1)
        return std::nullopt;
    const auto count = getInt("chapter-list/count");
    if (!count || track > *count)
        return std::nullopt;
    const QByteArray name = "chapter-list/" + QByteArray::number(track - 1) + "/time";
    const auto seconds = getDouble(name.constData());
    return seconds ? std::optional<qint64>(toMs(*seconds)) : std::nullopt;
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
