#pragma once

#include <QRect>
#include <QSize>

// Where the playlist window's two controls go for a given client area. The margins are
// designed in twips; sizes come in and go out in pixels.
namespace zirbel::playlist {

// The list asks for the whole client width and the client height less 190 twips (taken as
// a distance, so a window shorter than that still gets a list).
QRect listGeometry(QSize client);

// The status strip, 300 twips high, sits in the room the list really took up: its top is
// the list's height plus half of what is left below the list after 150 twips.
QRect stripGeometry(QSize client, int listHeight);

} // namespace zirbel::playlist
