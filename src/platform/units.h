#pragma once

#include <QRect>

#include <cmath>

// Twips, 1/1440 inch: the unit of design-time layouts, skin.ini and the saved window
// places. At the design resolution of 96 dots per inch a pixel is 15 twips; the live
// ratio is 1440 / the screen's logical DPI, per axis.
namespace zirbel::platform {

inline constexpr double kDesignTwipsPerPixel = 15.0;

// Twips to whole pixels, rounded to the nearest.
inline int twipsToPixels(double twips, double twipsPerPixel = kDesignTwipsPerPixel)
{
    return int(std::lround(twips / twipsPerPixel));
}

inline double pixelsToTwips(double pixels, double twipsPerPixel = kDesignTwipsPerPixel)
{
    return pixels * twipsPerPixel;
}

// A design-time rectangle given in twips, in pixels.
inline QRect twipsRect(int x, int y, int width, int height)
{
    return QRect(twipsToPixels(x), twipsToPixels(y), twipsToPixels(width), twipsToPixels(height));
}

} // namespace zirbel::platform
