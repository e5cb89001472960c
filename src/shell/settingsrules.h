#pragma once

// The presence options' rules that need no display.
namespace zirbel::shell {

// What one presence option asks of its window: options 0..3 are the main window's, 4..7
// the video window's, in the order taskbar only, notification area only, both, neither.
struct PresenceRule
{
    bool videoWindow = false;
    bool taskbarButton = false;
    bool trayIcon = false;
};
PresenceRule presenceRule(int option);

// Whether a window keeps its taskbar button: as the rule says, except that a window meant
// to live in the notification area keeps its button where the desktop has no tray, so it
// can always be reached.
bool keepsTaskbarButton(const PresenceRule &rule, bool trayAvailable);

} // namespace zirbel::shell
