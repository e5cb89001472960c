#include "shell/ui/stacking.h"

#include <QWidget>
#include <QWindow>

namespace zirbel::shell {

void Stacking::add(Window window)
{
    m_windows.push_back(std::move(window));
}

void Stacking::DropTopmost()
{
    for (const Window &entry : m_windows)
        if (QWidget *window = entry.window())
            setStaysOnTop(*window, false);
}

void Stacking::RestoreTopmost()
{
    for (const Window &entry : m_windows)
        if (QWidget *window = entry.window())
            setStaysOnTop(*window, entry.wantsTop());
}

void setStaysOnTop(QWidget &window, bool onTop)
{
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop &&
        (!window.windowHandle() ||
         window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint) == onTop))
        return;
    // QWidget::setWindowFlag would recreate a native window under a new id; the flag is
    // changed on the platform window instead and kept in the widget's flags for later
    // shows.
    if (QWindow *handle = window.windowHandle()) {
        handle->setFlag(Qt::WindowStaysOnTopHint, onTop);
        window.overrideWindowFlags(handle->flags());
    } else {
        window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    }
}

} // namespace zirbel::shell
