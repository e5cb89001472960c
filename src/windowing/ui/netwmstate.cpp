#include "windowing/ui/netwmstate.h"

#include <QEvent>
#include <QGuiApplication>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace zirbel::windowing {
namespace {

const char *const kStatesProperty = "zirbelNetWmStates";
const char *const kKeeperName = "zirbelNetWmStateKeeper";

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The state in the window's own property, for a window that is not mapped.
void writeStateProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t netWmState,
                        xcb_atom_t state, bool on)
{
    std::vector<xcb_atom_t> atoms;
    const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, netWmState, XCB_ATOM_ATOM, 0, 1024),
        nullptr));
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
        atoms.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
    }
    std::erase(atoms, state);
    if (on)
        atoms.push_back(state);
    if (atoms.empty())
        xcb_delete_property(connection, window, netWmState);
    else
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM,
                            32, uint32_t(atoms.size()), atoms.data());
}

// The state asked of the window manager, for a window that is mapped.
void requestState(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window,
                  xcb_atom_t netWmState, xcb_atom_t state, bool on)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = netWmState;
    message.data.data32[0] = on ? 1 : 0; // _NET_WM_STATE_ADD or _NET_WM_STATE_REMOVE
    message.data.data32[1] = state;
    message.data.data32[3] = 1; // asked by an application
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
}

void apply(QWidget &window, const char *state, bool on, bool mapped)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t netWmState = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t wanted = atom(connection, state);
    if (netWmState == XCB_ATOM_NONE || wanted == XCB_ATOM_NONE)
        return;
    if (mapped) {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        if (screen)
            requestState(connection, screen->root, id, netWmState, wanted, on);
    } else {
        writeStateProperty(connection, id, netWmState, wanted, on);
    }
    xcb_flush(connection);
}

// Each state the player set on the window, with whether it is on.
QVariantMap states(const QWidget &window)
{
    return window.property(kStatesProperty).toMap();
}

// Gives the window manager the window's states each time the window is shown: written into
// its property before it is mapped (the show event comes before the map request), and asked
// for once more right after the map request (the show-to-parent event follows it). Where a
// hide is followed at once by a show, a window manager may handle the withdrawal after the
// property was written, write its own view of the state over it (jwm does) and map the
// window again without the state; the request that follows the map reaches it after it
// manages the window again.
class StateKeeper : public QObject
{
public:
    explicit StateKeeper(QWidget &window)
        : QObject(&window)
    {
        setObjectName(QLatin1String(kKeeperName));
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool beforeMap = event->type() == QEvent::Show;
        const bool afterMap = event->type() == QEvent::ShowToParent;
        if ((beforeMap || afterMap) && watched == parent()) {
            auto &window = *static_cast<QWidget *>(watched);
            if (afterMap && !window.isVisible())
                return false;
            const QVariantMap kept = states(window);
            for (auto it = kept.cbegin(); it != kept.cend(); ++it)
                apply(window, it.key().toLatin1().constData(), it.value().toBool(), afterMap);
        }
        return false;
    }
};

} // namespace

void setNetWmState(QWidget &window, const char *state, bool on)
{
    QVariantMap kept = states(window);
    kept.insert(QLatin1String(state), on);
    window.setProperty(kStatesProperty, kept);
    if (!window.findChild<StateKeeper *>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly))
        new StateKeeper(window);
    apply(window, state, on, window.isVisible());
}

bool hasNetWmState(const QWidget &window, const char *state)
{
    return states(window).value(QLatin1String(state)).toBool();
}

} // namespace zirbel::windowing
