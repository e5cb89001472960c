#pragma once

#include <QString>
#include <QStringList>

// The player as the desktop's media controls see it: playerctl on the session's bus.
namespace zirbel::test {

// playerctl's answer about the player (its name on the bus is zirbel; with two players
// running, the first one holds it), trimmed; empty when playerctl failed, which *ok tells
// apart from an empty answer.
QString playerctl(const QStringList &arguments, bool *ok = nullptr);

// Asks the player to open a URI over the session bus as the desktop does (OpenUri of the
// media controls); true when it answered without an error. (playerctl's open exits with 0
// whatever the player answers.)
bool openUri(const QString &uri);

// The playing position in seconds as the media controls report it; -1 when they cannot.
double reportedPosition();

} // namespace zirbel::test
