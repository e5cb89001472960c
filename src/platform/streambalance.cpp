/*
 * Sets the per-channel volumes of this process's PulseAudio sink inputs from a left/right balance.
 * set() loads libpulse and starts a threaded main loop on first use. Under the loop's lock it
 * stores the values and then either opens a connection or asks for all streams. When the
 * connection becomes READY, onContextState() subscribes to sink-input events and applies the
 * balance to every stream. A new stream triggers an info request, and onStream() computes and
 * writes that stream's volume. Private is shared between the calling thread and the loop thread.
 */
#include "platform/streambalance.h"

#include "platform/pulselibrary.h"

#include <QByteArray>

#include <unistd.h>

#include <algorithm>

namespace zirbel::platform {

namespace {

enum class Side { Left, Right, Middle };

// Any channel not listed here counts as Middle and gets the mean share, for example mono, centre,
// LFE, rear centre or aux channels.
Side sideOf(pa_channel_position_t position)
{
    switch (position) {
    case PA_CHANNEL_POSITION_FRONT_LEFT:
    case PA_CHANNEL_POSITION_REAR_LEFT:
    case PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER:
    case PA_CHANNEL_POSITION_SIDE_LEFT:
    case PA_CHANNEL_POSITION_TOP_FRONT_LEFT:
    case PA_CHANNEL_POSITION_TOP_REAR_LEFT:
        return Side::Left;
    case PA_CHANNEL_POSITION_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_REAR_RIGHT:
    case PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER:
    case PA_CHANNEL_POSITION_SIDE_RIGHT:
    case PA_CHANNEL_POSITION_TOP_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_TOP_REAR_RIGHT:
        return Side::Right;
    default:
        return Side::Middle;
    }
}

} // namespace

struct StreamBalance::Private
{
    // Stays null until set() loads the library. It is set back to null when the loop cannot start,
    // which turns every later set() into nothing.
    const PulseLibrary *pa = nullptr;
    // Makes sure PulseLibrary::system() is asked only once. The injecting constructor sets it, so
    // its table (even a null one) is never replaced.
    bool loaded = false;
    pa_threaded_mainloop *loop = nullptr;
    pa_context *context = nullptr;
    // The balance to apply; read on the loop thread, written with the loop's lock held.
    int left = 1000;
    int right = 1000;
    // Decimal text, compared by content with each stream's application.process.id property.
    const QByteArray pid = QByteArray::number(qint64(getpid()));

    // On the loop thread (or with its lock held).
    static void onContextState(pa_context *context, void *userdata);
    static void onEvent(pa_context *context, pa_subscription_event_type_t type, uint32_t index,
                        void *userdata);
    static void onStream(pa_context *context, const pa_sink_input_info *info, int eol,
                         void *userdata);
    void applyToAll();
    void disconnect();
    bool connected() const;
    void connect();
    // Requests are never waited on, so the reference each one returns is dropped at once; a failed
    // call returns null.
    void release(pa_operation *operation) const
    {
        if (operation)
            pa->operationUnref(operation);
    }
};

// A callback from a context other than the current one is ignored. FAILED and TERMINATED are not
// handled here; the next set() sees them through connected().
void StreamBalance::Private::onContextState(pa_context *context, void *userdata)
{
    auto *d = static_cast<Private *>(userdata);
    if (context != d->context || d->pa->contextGetState(context) != PA_CONTEXT_READY)
        return;
    // The callback is installed before the subscription, so no event that arrives after it is
    // missed.
    d->pa->contextSetSubscribeCallback(context, &Private::onEvent, d);
    d->release(d->pa->contextSubscribe(context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr));
    // Covers streams that already existed before the connection was made.
    d->applyToAll();
}

void StreamBalance::Private::onEvent(pa_context *context, pa_subscription_event_type_t type,
                                     uint32_t index, void *userdata)
{
    auto *d = static_cast<Private *>(userdata);
    // The event type packs a facility and a kind. Only new sink inputs are handled, so the change
    // events caused by this code's own volume writes do not start another round.
    const int facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const int kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SINK_INPUT && kind == PA_SUBSCRIPTION_EVENT_NEW)
        d->release(d->pa->contextGetSinkInputInfo(context, index, &Private::onStream, d));
}

// libpulse calls this once per stream, then once more with eol non-zero (negative on error) and
// info null.
void StreamBalance::Private::onStream(pa_context *context, const pa_sink_input_info *info, int eol,
                                      void *userdata)
{
    auto *d = static_cast<Private *>(userdata);
    if (eol != 0 || !info)
        return;
    const char *owner = d->pa->proplistGets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
    if (!owner || d->pid != owner || info->volume.channels == 0)
        return;
    // The stream's loudest channel stays where the server (or the user's mixer) has it.
    const pa_volume_t loudest = d->pa->cvolumeMax(&info->volume);
    const pa_volume_t left = d->pa->swVolumeFromLinear(d->left / 1000.0);
    const pa_volume_t right = d->pa->swVolumeFromLinear(d->right / 1000.0);
    const pa_volume_t middle = d->pa->swVolumeFromLinear((d->left + d->right) / 2000.0);
    pa_cvolume volume = info->volume;
    for (unsigned channel = 0; channel < info->channel_map.channels; ++channel) {
        const Side side = sideOf(info->channel_map.map[channel]);
        const pa_volume_t share = side == Side::Left ? left : side == Side::Right ? right : middle;
        volume.values[channel] = d->pa->swVolumeMultiply(loudest, share);
    }
    // Skips the request when nothing would change, as with repeated set() calls using the same
    // values.
    if (!d->pa->cvolumeEqual(&volume, &info->volume)) {
        d->release(
            d->pa->contextSetSinkInputVolume(context, info->index, &volume, nullptr, nullptr));
    }
}

// Asks for every sink input on the server; onStream() keeps only this process's streams. Must run
// with the lock held or on the loop thread.
void StreamBalance::Private::applyToAll()
{
    release(pa->contextGetSinkInputInfoList(context, &Private::onStream, this));
}

// States that are still connecting count as connected. A set() during the handshake therefore
// starts no second connection, and the values it stored are applied when READY arrives.
bool StreamBalance::Private::connected() const
{
    if (!context)
        return false;
    const pa_context_state_t state = pa->contextGetState(context);
    return state != PA_CONTEXT_FAILED && state != PA_CONTEXT_TERMINATED;
}

void StreamBalance::Private::disconnect()
{
    if (!context)
        return;
    // The callbacks are cleared before the unref so that no callback can reach this Private
    // through an abandoned context.
    pa->contextSetStateCallback(context, nullptr, nullptr);
    pa->contextSetSubscribeCallback(context, nullptr, nullptr);
    pa->contextDisconnect(context);
    pa->contextUnref(context);
    context = nullptr;
}

void StreamBalance::Private::connect()
{
    disconnect();
    // Any earlier context is dropped first, so only one context exists at a time.
    context = pa->contextNew(pa->threadedMainloopGetApi(loop), "Zirbel");
    if (!context)
        return;
    pa->contextSetStateCallback(context, &Private::onContextState, this);
    // Asynchronous: the state callback takes it on once the server has answered.
    if (pa->contextConnect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        disconnect();
}

StreamBalance::StreamBalance()
    : m_d(std::make_unique<Private>())
{}

// A null table makes every set() do nothing.
StreamBalance::StreamBalance(const PulseLibrary *pulse)
    : StreamBalance()
{
    m_d->pa = pulse;
    m_d->loaded = true;
}

StreamBalance::~StreamBalance()
{
    if (!m_d->loop)
        return;
    // The lock is needed because the loop thread may be inside a callback. Stopping waits for the
    // loop thread, so it comes only after the unlock.
    m_d->pa->threadedMainloopLock(m_d->loop);
    m_d->disconnect();
    m_d->pa->threadedMainloopUnlock(m_d->loop);
    m_d->pa->threadedMainloopStop(m_d->loop);
    m_d->pa->threadedMainloopFree(m_d->loop);
}

void StreamBalance::set(int left, int right)
{
    Private &d = *m_d;
    if (!d.loaded) {
        d.loaded = true;
        d.pa = PulseLibrary::system();
    }
    if (!d.pa)
        return;
    if (!d.loop) {
        d.loop = d.pa->threadedMainloopNew();
        if (!d.loop)
            return;
        if (d.pa->threadedMainloopStart(d.loop) < 0) {
            d.pa->threadedMainloopFree(d.loop);
            d.loop = nullptr;
            d.pa = nullptr; // no thread to run on: nothing is tried again
            return;
        }
    }
    // left and right are read on the loop thread, so they are written only while the lock is held.
    d.pa->threadedMainloopLock(d.loop);
    // For example, set(1200, -5) stores 1000 and 0.
    d.left = std::clamp(left, 0, 1000);
    d.right = std::clamp(right, 0, 1000);
    // With no usable context, a new one is made and its READY callback applies the values. A READY
    // context applies them now. A context still connecting does nothing yet: READY will read the
    // new values.
    if (!d.connected())
        d.connect();
    else if (d.pa->contextGetState(d.context) == PA_CONTEXT_READY)
        d.applyToAll();
    d.pa->threadedMainloopUnlock(d.loop);
}

} // namespace zirbel::platform
