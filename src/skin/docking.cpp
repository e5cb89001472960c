/*
 * Computes where the frameless main window's top-left goes, in twips: clamped onto the screen
 * after a drag, or slid in or out for auto-hide depending on whether the pointer is over it.
 */
#include "skin/docking.h"

namespace zirbel::skin {

QPointF clampToScreen(const QRectF &window, const QSizeF &screen)
{
    double left = window.left();
    double top = window.top();
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    // Right and bottom are checked after left and top, so a window larger than the screen ends
    // with a negative coordinate.
    if (left > screen.width() - window.width())
        left = screen.width() - window.width();
    if (top > screen.height() - window.height())
        top = screen.height() - window.height();
    return {left, top};
}

AutoHide autoHidePosition(const QRectF &window, const QSizeF &screen, QPoint pointer,
                          QPointF twipsPerPixel, double seepix)
{
    double left = window.left();
    double top = window.top();
    const double width = window.width();
    const double height = window.height();
    // The pointer counts as inside on the window's edges too, the right and bottom ones
    // included.
    const bool inside = left / twipsPerPixel.x() <= pointer.x() &&
                        pointer.x() <= (left + width) / twipsPerPixel.x() &&
                        top / twipsPerPixel.y() <= pointer.y() &&
                        pointer.y() <= (top + height) / twipsPerPixel.y();
    const double rightmost = screen.width() - width;
    const double lowest = screen.height() - height;

    // Example: width 3000, seepix 60, pointer outside gives left -2940, leaving 60 twips showing.
    if (left <= 0)
        left = inside ? 0 : seepix - width;
    // Top and bottom move only while left lies strictly between the side limits, so a side slide
    // wins at a corner.
    if (top <= 0 && 0 < left && left < rightmost)
        top = inside ? 0 : seepix - height;
    if (left >= rightmost)
        left = inside ? rightmost : screen.width() - seepix;
    if (top >= lowest && 0 < left && left < rightmost)
        top = inside ? lowest : screen.height() - seepix;
    return {{left, top}, inside};
}

} // namespace zirbel::skin
