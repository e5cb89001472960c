#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zirbel::menus {

// Hides the main window or shows it again, by its hidden flag ("1" while it is hidden or
// minimised): "1" shows it in its normal state, clears the flag and applies the taskbar
// and notification-area presence again; "0" hides it and sets the flag; any other value
// does nothing.
void toggleMainWindow(QWidget &main, QString &hiddenFlag,
                      const std::function<void()> &applyPresence);

} // namespace zirbel::menus
