#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// What the current display shows, for the end-to-end tests' checks of pictures.
namespace zirbel::test {

// The whole screen now, or a null image when it cannot be taken.
QImage screenImage();

// Keeps a picture as screenshots/NAME.png beside the test, for a person to look at.
void keepScreenshot(const QImage &picture, const QString &name);

// The share of bright pixels in an area of the picture (every third pixel each way): the
// test videos' colour bars are bright, black bars and an empty window dark.
double brightShare(const QImage &picture, QRect area);

} // namespace zirbel::test
