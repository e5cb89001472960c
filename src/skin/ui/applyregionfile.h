#pragma once

#include <QString>

class QWidget;

namespace zirbel {

// Gives `window` the outline stored in the region file `file`: the union of its
// rectangles, clipped to the window, becomes the window's mask. A file without records
// makes the window rectangular again. False, and the window's shape left as it was, when
// the file cannot be read.
//
// The window must already have the size of the mask the file was scanned from (a
// skinned window's size is its mask's size); records beyond it are cut off.
bool applyRegionFile(QWidget *window, const QString &file);

} // namespace zirbel
