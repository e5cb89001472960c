#include "windowing/ui/stacking.h"

#include "windowing/ui/netwmstate.h"

#include <QWidget>

namespace zirbel::windowing {
namespace {

const char *const kAbove = "_NET_WM_STATE_ABOVE";

} // namespace

void Stacking::add(Window window)
{
    m_windows.push_back(std::move(window));
}

void Stacking::dropTopmost()
{
    for (const Window &entry : m_windows)
        if (QWidget *window = entry.window())
            setStaysOnTop(*window, false);
}

void Stacking::restoreTopmost()
{
    for (const Window &entry : m_windows)
        if (QWidget *window = entry.window())
            setStaysOnTop(*window, entry.wantsTop());
}

void setStaysOnTop(QWidget &window, bool onTop)
{
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop &&
        hasNetWmState(window, kAbove) == onTop)
        return;
    // The widget's flags say the band for whoever asks; the window manager hears it through
    // the window's state, which never recreates the native window.
    window.overrideWindowFlags(window.windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop));
    setNetWmState(window, kAbove, onTop);
}

} // namespace zirbel::windowing
