#pragma once

#include "skinlayout.h"
#include "theme.h"

#include <QImage>

namespace zirbel::skingen {

// A picture of the skin as the player would show it, for judging a design: the window in
// its normal look, with every button under the pointer, and with every button pressed and
// the thumbs active, each shaped by the mask, on a neutral backdrop, magnified. Labels
// carry sample texts in their font (this needs a QGuiApplication).
QImage skinPreview(const Theme &theme, const SkinLayout &layout, int zoom);

// The sprite sheets, tracks and drag handle of the skin, magnified without smoothing, for
// judging single pixels.
QImage sheetsPreview(const Theme &theme, const SkinLayout &layout, int zoom);

} // namespace zirbel::skingen
