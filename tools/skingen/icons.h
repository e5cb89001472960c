#pragma once

#include <QImage>

namespace zirbel::skingen {

// The player's mark, a stone-pine cone on a rounded tile: light (teal tile, pale cone) or
// dark (graphite tile, cyan cone). Drawn anew for each size, so small sizes stay clean.
QImage markIcon(int size, bool dark);

// A media file: a page with a folded corner and a pair of notes.
QImage noteIcon(int size);

} // namespace zirbel::skingen
