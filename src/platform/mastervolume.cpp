#include "platform/mastervolume.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop-api.h>
#include <pulse/operation.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>
#include <pulse/volume.h>

#include <algorithm>
#include <mutex>

namespace zirbel::platform {

namespace {

constexpr int ScaleMax = 65535;
constexpr std::uint64_t PulseMax = PA_VOLUME_NORM;

// One call in flight. It lives on the caller's stack; the loop thread's callbacks fill it
// in while the caller waits with the loop's lock released, and every operation that
// points at it is cancelled before the call returns.
struct Request
{
    pa_threaded_mainloop *loop = nullptr;
    std::optional<pa_volume_t> target; // the volume for every channel; none for a read
    std::optional<pa_volume_t> volume; // the loudest channel of the sink, once read
    pa_operation *setOperation = nullptr;
    bool accepted = false;
    bool finished = false;
    bool timedOut = false;
};

void onContextState(pa_context *, void *userdata)
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(userdata), 0);
}

void onTimeOut(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *userdata)
{
    auto *request = static_cast<Request *>(userdata);
    request->timedOut = true;
    pa_threaded_mainloop_signal(request->loop, 0);
}

void onVolumeSet(pa_context *, int success, void *userdata)
{
    auto *request = static_cast<Request *>(userdata);
    request->accepted = success != 0;
    request->finished = true;
    pa_threaded_mainloop_signal(request->loop, 0);
}

// A write reads the sink first: a volume with fewer channels than the sink has would be
// spread over the sink's channels keeping their balance, not set on all of them alike.
// Setting by the index just read also keeps both steps on the same sink when the
// default changes in between.
void onSinkInfo(pa_context *context, const pa_sink_info *info, int eol, void *userdata)
{
    auto *request = static_cast<Request *>(userdata);
    if (eol == 0 && info) {
        request->volume = pa_cvolume_max(&info->volume);
        if (request->target) {
            pa_cvolume all;
            pa_cvolume_set(&all, info->volume.channels, *request->target);
            request->setOperation = pa_context_set_sink_volume_by_index(context, info->index, &all,
                                                                        onVolumeSet, request);
        }
        return;
    }
    // The end of the answer (eol > 0) or an error such as no default sink (eol < 0).
    if (!request->setOperation)
        request->finished = true;
    pa_threaded_mainloop_signal(request->loop, 0);
}

void finishOperation(pa_operation *operation)
{
    if (!operation)
        return;
    if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_operation_cancel(operation);
    pa_operation_unref(operation);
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
    pa_threaded_mainloop *loop = nullptr;
    pa_context *context = nullptr;
    std::chrono::milliseconds timeout;
    std::chrono::milliseconds holdOff;
    std::chrono::steady_clock::time_point holdOffUntil;

    bool run(Request &request);
    bool connect(Request &request);
    bool exchange(Request &request);
    void disconnect();
};

// The whole call, connecting included, runs under one deadline: a time event on the
// loop's own clock that wakes the caller.
bool MasterVolume::Private::run(Request &request)
{
    const auto now = std::chrono::steady_clock::now();
    if (now < holdOffUntil)
        return false;
    if (!loop) {
        loop = pa_threaded_mainloop_new();
        if (!loop)
            return false;
        if (pa_threaded_mainloop_start(loop) < 0) {
            pa_threaded_mainloop_free(loop);
            loop = nullptr;
            return false;
        }
    }
    request.loop = loop;

    pa_threaded_mainloop_lock(loop);
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(loop);
    timeval deadline;
    pa_gettimeofday(&deadline);
    pa_timeval_add(&deadline, std::chrono::microseconds(timeout).count());
    pa_time_event *timer = api->time_new(api, &deadline, onTimeOut, &request);

    const bool done = connect(request) && exchange(request);
    if (!done && request.timedOut) {
        disconnect();
        holdOffUntil = std::chrono::steady_clock::now() + holdOff;
    }

    api->time_free(timer);
    pa_threaded_mainloop_unlock(loop);
    return done;
}

bool MasterVolume::Private::connect(Request &request)
{
    if (context && pa_context_get_state(context) == PA_CONTEXT_READY)
        return true;
    disconnect(); // a connection the server dropped since the last call

    // No autospawn: asking for the volume must never start a sound server.
    context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Zirbel");
    if (!context)
        return false;
    pa_context_set_state_callback(context, onContextState, loop);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        disconnect();
        return false;
    }
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context);
        if (state == PA_CONTEXT_READY)
            return true;
        if (!PA_CONTEXT_IS_GOOD(state) || request.timedOut) {
            disconnect();
            return false;
        }
        pa_threaded_mainloop_wait(loop);
    }
}

bool MasterVolume::Private::exchange(Request &request)
{
    pa_operation *info =
        pa_context_get_sink_info_by_name(context, "@DEFAULT_SINK@", onSinkInfo, &request);
    if (!info)
        return false;
    while (!request.finished && !request.timedOut &&
           PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
        pa_threaded_mainloop_wait(loop);
    finishOperation(info);
    finishOperation(request.setOperation);
    if (!request.finished)
        return false;
    return request.target ? request.accepted : request.volume.has_value();
}

void MasterVolume::Private::disconnect()
{
    if (!context)
        return;
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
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
    if (!m_d->loop)
        return;
    pa_threaded_mainloop_lock(m_d->loop);
    m_d->disconnect();
    pa_threaded_mainloop_unlock(m_d->loop);
    pa_threaded_mainloop_stop(m_d->loop);
    pa_threaded_mainloop_free(m_d->loop);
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
