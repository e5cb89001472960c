#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// What the current display shows, for the end-to-end tests' checks of pictures.
namespace zirbel::test {

// The whole screen now, or a null image when it cannot be taken.
QImage screenImage();

// The window as the screen shows it now (without a window manager's frame), or a null
// image when it cannot be taken.
QImage windowImage(const QString &window);
// The window's place on the screen, where the X server puts it (a managed window inside its
// frame); empty when it cannot be read.
QRect windowPlace(const QString &window);

// Keeps a picture as screenshots/NAME.png beside the test, for a person to look at.
void keepScreenshot(const QImage &picture, const QString &name);
// Keeps the whole screen as it is now, the same way.
void keepScreen(const QString &name);

// The share of bright pixels in an area of the picture (every third pixel each way): the
// test videos' colour bars are bright, black bars and an empty window dark.
double brightShare(const QImage &picture, QRect area);

} // namespace zirbel::test
