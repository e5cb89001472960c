/*
 * Turns a presence option number into what it asks of a window, and decides whether that window
 * keeps its taskbar button.
 */
#include "shell/settingsrules.h"

namespace zirbel::shell {

PresenceRule presenceRule(int option)
{
    const int choice = option % 4;
    // Option 6, for example: 6 > 3 picks the video window, and 6 % 4 = 2 asks for both a button
    // and an icon.
    return PresenceRule{option > 3, choice == 0 || choice == 2, choice == 1 || choice == 2};
}

bool keepsTaskbarButton(const PresenceRule &rule, bool trayAvailable)
{
    return rule.taskbarButton || (rule.trayIcon && !trayAvailable);
}

} // namespace zirbel::shell
