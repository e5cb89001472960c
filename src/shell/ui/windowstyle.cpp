#include "shell/ui/windowstyle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QVariant>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace zirbel::shell {
namespace {

const char *const kStyleProperty = "zirbelWindowStyle";
const char *const kKeeperName = "zirbelStyleKeeper";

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
                        xcb_atom_t skip, bool on)
{
    std::vector<xcb_atom_t> atoms;
    const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, netWmState, XCB_ATOM_ATOM, 0, 1024),
        nullptr));
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
        atoms.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
    }
    std::erase(atoms, skip);
    if (on)
        atoms.push_back(skip);
    if (atoms.empty())
        xcb_delete_property(connection, window, netWmState);
    else
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM,
                            32, uint32_t(atoms.size()), atoms.data());
}

// The state asked of the window manager, for a window that is mapped.
void requestState(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window,
                  xcb_atom_t netWmState, xcb_atom_t skip, bool on)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = netWmState;
    message.data.data32[0] = on ? 1 : 0; // _NET_WM_STATE_ADD or _NET_WM_STATE_REMOVE
    message.data.data32[1] = skip;
    message.data.data32[3] = 1; // asked by an application
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
}

// Where the state goes: the window's own property while it is not mapped, which the
// window manager reads when it maps the window; a request to the window manager once it is.
void applySkipTaskbar(QWidget &window, bool skip, bool mapped)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t netWmState = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (netWmState == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    if (mapped) {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        if (screen)
            requestState(connection, screen->root, id, netWmState, skipTaskbar, skip);
    } else {
        writeStateProperty(connection, id, netWmState, skipTaskbar, skip);
    }
    xcb_flush(connection);
}

bool skipsTaskbar(const QWidget &window)
{
    return !(windowStyle(window) & AppWindow);
}

// A window manager forgets a window's state when the window is hidden (withdrawn): the
// state is given again each time the window is about to be mapped. The show event comes
// before the window is mapped.
class StyleKeeper : public QObject
{
public:
    explicit StyleKeeper(QWidget &window)
        : QObject(&window)
    {
        setObjectName(QLatin1String(kKeeperName));
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto &window = *static_cast<QWidget *>(watched);
            applySkipTaskbar(window, skipsTaskbar(window), false);
        }
        return false;
    }
};

} // namespace

unsigned windowStyle(const QWidget &window)
{
    const QVariant style = window.property(kStyleProperty);
    return style.isValid() ? style.toUInt() : unsigned(AppWindow);
}

bool ChangeWindowStyle(QWidget &window, unsigned remove, unsigned add, bool showAround)
{
    const unsigned old = windowStyle(window);
    const unsigned style = (old & ~remove) | add;
    if (style == old)
        return false;
    window.setProperty(kStyleProperty, style);
    if (!window.findChild<StyleKeeper *>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly))
        new StyleKeeper(window);
    if (!window.isVisible()) {
        applySkipTaskbar(window, skipsTaskbar(window), false);
        return true;
    }
    if (showAround) {
        // The show gives the state in the property again (StyleKeeper).
        window.hide();
        window.show();
    }
    // A window manager that forgot the state when the window was withdrawn, or that
    // manages the window already, hears it again.
    applySkipTaskbar(window, skipsTaskbar(window), true);
    return true;
}

} // namespace zirbel::shell
