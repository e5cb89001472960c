#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QProcess;

// Driving windows of the current display as a person does, through xdotool.
namespace zirbel::test {

bool xdotool(const QStringList &arguments);

// True as soon as condition holds, checked every 100 ms for up to timeoutMs.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 6000);

// The window's text (what a taskbar shows) and its place and size on the screen.
QString windowName(const QString &window);
QRect windowGeometry(const QString &window);

// Focuses the window and types a key by its X name ("b", "space", "Right").
bool typeKey(const QString &window, const QString &key);
// Alt+Q as a person types it: Alt stays down while Q goes down and up.
bool altQ(const QString &window);
// Alt with another key (its X name), the same way.
bool altKey(const QString &window, const QString &key);
// Keys typed one after the other into whatever has the keyboard (an open menu, a dialog).
bool pressKeys(const QStringList &keys);
// Text typed character by character into whatever has the keyboard (Chinese included).
bool typeText(const QString &text);
// Moves the pointer to a point of the window (window pixels) and clicks a mouse button
// there (1 left, 3 right).
bool clickAt(const QString &window, QPoint at, int button = 1);
// The text of a message box (the player's "MsgBox"), read as a person takes it: a click
// into the text, Ctrl+A and Ctrl+C, and the clipboard pasted. Empty when nothing was copied.
QString messageText(const QString &box);
// Drags the files from a file manager's window (zirbel_dragsource) and drops them on a
// point of the window (window pixels), with the pointer held down on the way as a person
// does. True when the window took the drop.
bool dragFiles(const QStringList &files, const QString &window, QPoint at);

// A window manager with a taskbar and a notification area (jwm with the tests' own
// configuration) on the current display, running until the object goes. Without it a bare
// display has neither. Its panel sits at the bottom of the screen: the task list from the
// left, at most 256 pixels a button, then the notification area.
class WindowManager
{
public:
    // notificationArea false: a taskbar alone, as a desktop without a tray has.
    explicit WindowManager(bool notificationArea = true);
    ~WindowManager();
    // Starts it and waits until it manages the display.
    bool start();

private:
    std::unique_ptr<QProcess> m_process;
    bool m_notificationArea;
};

// Clicks the task list's button number `slot` (from 0, left to right).
bool clickTaskButton(int slot);

// The notification-area icon of the process: a small window of its own, mapped inside the
// panel at the bottom of the screen (the first one found).
std::optional<QString> trayIcon(qint64 pid);

// Whether the window's _NET_WM_STATE holds the state atom ("_NET_WM_STATE_SKIP_TASKBAR").
bool hasWindowState(const QString &window, const QByteArray &state);
// Whether the window is mapped (viewable) now.
bool isViewable(const QString &window);
// Whether the window exists and is not mapped: hidden, not gone.
bool isHidden(const QString &window);

} // namespace zirbel::test
