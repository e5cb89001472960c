#pragma once

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Keeping the frameless main window on the screen and sliding it out at an edge. Window
// places and sizes are in twips (screen coordinates), the pointer in pixels.
namespace zirbel::skin {

// After a drag by the background with auto-hide on: a window past an edge ends flush
// against it (left and top first raised to 0, then right and bottom pulled in).
QPointF clampToScreen(const QRectF &window, const QSizeF &screen);

struct AutoHide
{
    QPointF topLeft; // where the window goes
    bool inside;     // the pointer-inside flag
};

// One auto-hide step: a window touching an edge is pulled fully onto the screen while the
// pointer is over it and pushed out to a strip of seepix twips otherwise. The left and
// right edges win at the corners. twipsPerPixel is per axis.
AutoHide autoHidePosition(const QRectF &window, const QSizeF &screen, QPoint pointer,
                          QPointF twipsPerPixel, double seepix);

} // namespace zirbel::skin
