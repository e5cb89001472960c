#include "windowing/ui/windowstyle.h"

#include "windowing/ui/netwmstate.h"

#include <QVariant>
#include <QWidget>

namespace zirbel::windowing {
namespace {

const char *const kStyleProperty = "zirbelWindowStyle";
const char *const kSkipTaskbar = "_NET_WM_STATE_SKIP_TASKBAR";

bool skipsTaskbar(const QWidget &window)
{
    return !(windowStyle(window) & AppWindow);
}

} // namespace

unsigned windowStyle(const QWidget &window)
{
    const QVariant style = window.property(kStyleProperty);
    return style.isValid() ? style.toUInt() : unsigned(AppWindow);
}

bool changeWindowStyle(QWidget &window, unsigned remove, unsigned add, bool showAround)
{
    const unsigned old = windowStyle(window);
    const unsigned style = (old & ~remove) | add;
    if (style == old)
        return false;
    window.setProperty(kStyleProperty, style);
    setNetWmState(window, kSkipTaskbar, skipsTaskbar(window));
    if (window.isVisible() && showAround) {
        // Withdrawn and mapped again: a window manager that reads the taskbar state only
        // when it maps a window hears it too. The show gives it every state of the window
        // again (setNetWmState).
        window.hide();
        window.show();
    }
    return true;
}

} // namespace zirbel::windowing
