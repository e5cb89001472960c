#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

namespace zirbel::playback {

// Where the picture goes in the video window: the suffix of "put Movie destination".
// Empty when the proportional flag is off (the picture fills the window); otherwise
// " at x y w h" in pixels, the picture scaled to the window keeping the source's
// proportions and reaching 50 twips past each edge of the limiting side. sourceReply is
// the reply of "Where Movie source" ("0 0 w h"), window the window's outer size in twips.
// The source picture's size in pixels from the reply of "Where Movie source" ("0 0 w h");
// empty when the reply holds none.
QSize sourceSize(const QString &sourceReply);

QString destinationSuffix(bool proportional, const QString &sourceReply, QSizeF window,
                          double twipsPerPixelX, double twipsPerPixelY);

} // namespace zirbel::playback
