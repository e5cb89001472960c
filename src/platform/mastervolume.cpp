#include "platform/mastervolume.h"

#include "platform/pulselibrary.h"

#include <algorithm>
#include <mutex>

namespace zirbel::platform {

namespace {

constexpr int ScaleMax = 65535;
constexpr std::uint64_t PulseMax = PA_VOLUME_NORM;

// The loaded libpulse and the threaded main loop made with it, once made.
struct Loop
{
    const PulseLibrary *pa = nullptr;
    pa_threaded_mainloop *loop = nullptr;

    void signal() const { pa->threadedMainloopSignal(loop, 0); }
};

// One call in flight. It lives on the caller's stack; the loop thread's callbacks fill it
// in while the caller waits with the loop's lock released, and every operation that
// points at it is cancelled before the call returns.
struct Request
{
    Loop loop;
    std::optional<pa_volume_t> target; // the volume for every channel; none for a read
    std::optional<pa_volume_t> volume; // the loudest channel of the sink, once read
    pa_operation *setOperation = nullptr;
    bool accepted = false;
    bool finished = false;
    bool timedOut = false;
};

void onContextState(pa_context *, void *userdata)
{
    static_cast<const Loop *>(userdata)->signal();
}

void onTimeOut(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *userdata)
{
    auto *request = static_cast<Request *>(userdata);
    request->timedOut = true;
    request->loop.signal();
}

void onVolumeSet(pa_context *, int success, void *userdata)
{
    auto *request = static_cast<Request *>(userdata);
    request->accepted = success != 0;
    request->finished = true;
    request->loop.signal();
}

// A write reads the sink first: a volume with fewer channels than the sink has would be
// spread over the sink's channels keeping their balance, not set on all of them alike.
// Setting by the index just read also keeps both steps on the same sink when the
// default changes in between.
void onSinkInfo(pa_context *context, const pa_sink_info *info, int eol, void *userdata)
{
    auto *request = static_cast<Request *>(userdata);
    const PulseLibrary &pa = *request->loop.pa;
    if (eol == 0 && info) {
        request->volume = pa.cvolumeMax(&info->volume);
        if (request->target) {
            pa_cvolume all;
            pa.cvolumeSet(&all, info->volume.channels, *request->target);
            request->setOperation =
                pa.contextSetSinkVolumeByIndex(context, info->index, &all, onVolumeSet, request);
        }
        return;
    }
    // The end of the answer (eol > 0) or an error such as no default sink (eol < 0).
    if (!request->setOperation)
        request->finished = true;
    request->loop.signal();
}

void finishOperation(const PulseLibrary &pa, pa_operation *operation)
{
    if (!operation)
        return;
    if (pa.operationGetState(operation) == PA_OPERATION_RUNNING)
        pa.operationCancel(operation);
    pa.operationUnref(operation);
}

} // namespace

std::uint32_t toPulseVolume(int value)
{
    const std::uint64_t v = static_cast<std::uint64_t>(std::clamp(value, 0, ScaleMax));
    return static_cast<std::uint32_t>((v * PulseMax + ScaleMax / 2) / ScaleMax);
}

int fromPulseVolume(std::uint32_t volume)
{
    if (volume >= PulseMax)
        return ScaleMax;
    return static_cast<int>((volume * std::uint64_t{ScaleMax} + PulseMax / 2) / PulseMax);
}

struct MasterVolume::Private
{
    std::mutex mutex; // one call at a time
    Loop loop;        // made by the first call
    pa_context *context = nullptr;
    std::chrono::milliseconds timeout;
    std::chrono::milliseconds holdOff;
    std::chrono::steady_clock::time_point holdOffUntil;

    bool startLoop();
    bool run(Request &request);
    bool connect(Request &request);
    bool exchange(Request &request);
    void disconnect();
};

// libpulse is loaded by the first call, not by the player's start: a start that never asks
// the server loads none of it.
bool MasterVolume::Private::startLoop()
{
    if (loop.loop)
        return true;
    loop.pa = PulseLibrary::system();
    if (!loop.pa)
        return false;
    loop.loop = loop.pa->threadedMainloopNew();
    if (!loop.loop)
        return false;
    if (loop.pa->threadedMainloopStart(loop.loop) < 0) {
        loop.pa->threadedMainloopFree(loop.loop);
        loop.loop = nullptr;
        return false;
    }
    return true;
}

// The whole call, connecting included, runs under one deadline: a time event on the
// loop's own clock that wakes the caller.
bool MasterVolume::Private::run(Request &request)
{
    const auto now = std::chrono::steady_clock::now();
    if (now < holdOffUntil)
        return false;
    if (!startLoop())
        return false;
    request.loop = loop;
    const PulseLibrary &pa = *loop.pa;

    pa.threadedMainloopLock(loop.loop);
    pa_mainloop_api *api = pa.threadedMainloopGetApi(loop.loop);
    timeval deadline;
    pa.gettimeofday(&deadline);
    pa.timevalAdd(&deadline, std::chrono::microseconds(timeout).count());
    pa_time_event *timer = api->time_new(api, &deadline, onTimeOut, &request);

    const bool done = connect(request) && exchange(request);
    if (!done && request.timedOut) {
        disconnect();
        holdOffUntil = std::chrono::steady_clock::now() + holdOff;
    }

    api->time_free(timer);
    pa.threadedMainloopUnlock(loop.loop);
    return done;
}

bool MasterVolume::Private::connect(Request &request)
{
    const PulseLibrary &pa = *loop.pa;
    if (context && pa.contextGetState(context) == PA_CONTEXT_READY)
        return true;
    disconnect(); // a connection the server dropped since the last call

    // No autospawn: asking for the volume must never start a sound server.
    context = pa.contextNew(pa.threadedMainloopGetApi(loop.loop), "Zirbel");
    if (!context)
        return false;
    pa.contextSetStateCallback(context, onContextState, &loop);
    if (pa.contextConnect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        disconnect();
        return false;
    }
    for (;;) {
        const pa_context_state_t state = pa.contextGetState(context);
        if (state == PA_CONTEXT_READY)
            return true;
        if (!PA_CONTEXT_IS_GOOD(state) || request.timedOut) {
            disconnect();
            return false;
        }
        pa.threadedMainloopWait(loop.loop);
    }
}

bool MasterVolume::Private::exchange(Request &request)
{
    const PulseLibrary &pa = *loop.pa;
    pa_operation *info =
        pa.contextGetSinkInfoByName(context, "@DEFAULT_SINK@", onSinkInfo, &request);
    if (!info)
        return false;
    while (!request.finished && !request.timedOut &&
           PA_CONTEXT_IS_GOOD(pa.contextGetState(context)))
        pa.threadedMainloopWait(loop.loop);
    finishOperation(pa, info);
    finishOperation(pa, request.setOperation);
    if (!request.finished)
        return false;
    return request.target ? request.accepted : request.volume.has_value();
}

void MasterVolume::Private::disconnect()
{
    if (!context)
        return;
    const PulseLibrary &pa = *loop.pa;
    pa.contextSetStateCallback(context, nullptr, nullptr);
    pa.contextDisconnect(context);
    pa.contextUnref(context);
    context = nullptr;
}

MasterVolume::MasterVolume()
    : MasterVolume(Timeout, HoldOff)
{}

MasterVolume::MasterVolume(std::chrono::milliseconds timeout, std::chrono::milliseconds holdOff)
    : m_d(std::make_unique<Private>())
{
    m_d->timeout = timeout;
    m_d->holdOff = holdOff;
}

MasterVolume::~MasterVolume()
{
    if (!m_d->loop.loop)
        return;
    const PulseLibrary &pa = *m_d->loop.pa;
    pa.threadedMainloopLock(m_d->loop.loop);
    m_d->disconnect();
    pa.threadedMainloopUnlock(m_d->loop.loop);
    pa.threadedMainloopStop(m_d->loop.loop);
    pa.threadedMainloopFree(m_d->loop.loop);
}

std::optional<int> MasterVolume::read()
{
    const std::lock_guard guard(m_d->mutex);
    Request request;
    if (!m_d->run(request))
        return std::nullopt;
    return fromPulseVolume(*request.volume);
}

bool MasterVolume::write(int value)
{
    const std::lock_guard guard(m_d->mutex);
    Request request;
    request.target = toPulseVolume(value);
    return m_d->run(request);
}

namespace {

MasterVolume &systemMasterVolume()
{
    static MasterVolume instance;
    return instance;
}

} // namespace

std::optional<int> readMasterVolume()
{
    return systemMasterVolume().read();
}

int masterVolume()
{
    return readMasterVolume().value_or(0);
}

bool setMasterVolume(int value)
{
    return systemMasterVolume().write(value);
}

} // namespace zirbel::platform
