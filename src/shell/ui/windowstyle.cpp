#include "shell/ui/windowstyle.h"

#include "windowing/ui/netwmstate.h"

#include <QVariant>
#include <QWidget>

namespace zirbel::shell {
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

bool ChangeWindowStyle(QWidget &window, unsigned remove, unsigned add, bool showAround)
{
    const unsigned old = windowStyle(window);
    const unsigned style = (old & ~remove) | add;
    if (style == old)
        return false;
    window.setProperty(kStyleProperty, style);
    windowing::setNetWmState(window, kSkipTaskbar, skipsTaskbar(window));
    if (window.isVisible() && showAround) {
        // The show writes the state into the property again; a window manager that forgot
        // it when the window was withdrawn, or that manages the window already, hears it
        // once more.
        window.hide();
        window.show();
        windowing::setNetWmState(window, kSkipTaskbar, skipsTaskbar(window));
    }
    return true;
}

} // namespace zirbel::shell
