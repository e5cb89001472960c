#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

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
// Moves the pointer to a point of the window (window pixels) and clicks a mouse button
// there (1 left, 3 right).
bool clickAt(const QString &window, QPoint at, int button = 1);

} // namespace zirbel::test
