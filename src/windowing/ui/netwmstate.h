#pragma once

class QWidget;

namespace zirbel::windowing {

// A window-manager state of a top-level window (_NET_WM_STATE_ABOVE,
// _NET_WM_STATE_SKIP_TASKBAR) set or cleared through xcb, never through the window's Qt
// flags: Qt recreates a native window whose stay-on-top flag changed at its next show, and
// the video window holds the engine's window, which must survive. An unmapped window gets
// the state in its _NET_WM_STATE property, which the window manager reads when it maps the
// window; a mapped one asks the window manager for the change. A window manager forgets the
// state of a withdrawn (hidden) window, so at each show the state is written again before the
// window is mapped and asked for again right after (a window hidden and shown at once may
// be mapped before the window manager has handled the withdrawal, and lose it). Nothing
// is done on a display other than X11.
void setNetWmState(QWidget &window, const char *state, bool on);

// Whether setNetWmState last set the state on the window.
bool hasNetWmState(const QWidget &window, const char *state);

} // namespace zirbel::windowing
