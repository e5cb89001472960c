#pragma once

class QWidget;

namespace zirbel::windowing {

// The style bits the player changes on its windows.
enum WindowStyle : unsigned {
    // The window has a button on the taskbar.
    AppWindow = 0x00040000,
};

// The window's style word: AppWindow while it has a taskbar button, which every window
// has until it is told otherwise.
unsigned windowStyle(const QWidget &window);

// Takes the bits to remove from the window's style word and adds the bits to add. False,
// and nothing done, when that changes nothing. Otherwise the window is given the new
// word and true returned; with showAround the window is hidden before and shown after,
// when it is on show, so that the taskbar notices.
//
// On X11 a window without a taskbar button carries _NET_WM_STATE_SKIP_TASKBAR. The window
// is never recreated for it (the video window holds the engine's window): an unmapped
// window gets the state in its property, which the window manager reads when it maps the
// window, and a mapped one asks the window manager for the change.
bool changeWindowStyle(QWidget &window, unsigned remove, unsigned add, bool showAround);

} // namespace zirbel::windowing
