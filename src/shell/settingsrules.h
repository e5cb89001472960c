#pragma once

#include <QString>

// The settings dialog's rules that need no display.
namespace zirbel::shell {

// The list menu's entries per column after any change of its box: 0, empty or not a number
// becomes "30", above 65535 "65535"; anything else stays as typed.
QString menuCountText(const QString &text);
// The strip an auto-hidden main window leaves visible after any change of its box: above
// 500 becomes "500"; anything else stays as typed.
QString seepixText(const QString &text);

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
