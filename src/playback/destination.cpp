/*
 * Computes where the picture sits inside the video window from the source size the device reports.
 * The source size is compared with the window in twips. The picture is fitted to the limiting axis
 * and centred on the other. The result is then turned back into pixels with whole-number
 * arithmetic.
 */
#include "playback/destination.h"

#include <QStringList>

#include <cmath>

namespace zirbel::playback {
namespace {

// Whole numbers round half to even, as the original arithmetic does.
double whole(double value)
{
    return std::nearbyint(value);
}

// Twips to pixels: both rounded to whole numbers, then divided dropping the fraction.
long long toPixels(double twips, double twipsPerPixel)
{
    const auto divisor = static_cast<long long>(whole(twipsPerPixel));
    if (divisor == 0)
        return 0;
    // Integer division truncates towards zero, so the -50 twips margin at 15 twips per pixel
    // becomes -3 pixels.
    return static_cast<long long>(whole(twips)) / divisor;
}

double field(const QStringList &fields, int i)
{
    return i < fields.size() ? fields[i].toDouble() : 0;
}

} // namespace

QSize sourceSize(const QString &sourceReply)
{
    const QStringList fields = sourceReply.split(QLatin1Char(' '));
    // A missing field reads as 0, so a reply shorter than four fields gives an empty size.
    return QSize(int(field(fields, 2)), int(field(fields, 3)));
}

QString destinationSuffix(bool proportional, const QString &sourceReply, QSizeF window,
                          double twipsPerPixelX, double twipsPerPixelY)
{
    if (!proportional)
        return {};
    const QStringList fields = sourceReply.split(QLatin1Char(' '));
    const double sw = whole(field(fields, 2) * twipsPerPixelX);
    const double sh = whole(field(fields, 3) * twipsPerPixelY);
    const double W = window.width();
    const double H = window.height();
    const double rx = sw != 0 ? W / sw : 0;
    const double ry = sh != 0 ? H / sh : 0;

    double x, y, w, h;
    // The smaller ratio is the one that fits the source inside the window. When it is the width
    // ratio, the picture spans the width and is centred vertically; otherwise it spans the height
    // and is centred horizontally.
    if (rx < ry) {
        x = -50;
        y = (H - sh * rx) / 2 - 50;
        w = W + 50;
        h = sh * rx + 50;
    } else {
        x = (W - sw * ry) / 2 - 50;
        y = -50;
        w = sw * ry + 50;
        h = H + 50;
    }
    return QStringLiteral(" at %1 %2 %3 %4")
        .arg(toPixels(x, twipsPerPixelX))
        .arg(toPixels(y, twipsPerPixelY))
        .arg(toPixels(w, twipsPerPixelX))
        .arg(toPixels(h, twipsPerPixelY));
}

} // namespace zirbel::playback
