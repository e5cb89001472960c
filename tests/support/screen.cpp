/*
 * Takes pictures of the current X display through ffmpeg and xwininfo for end-to-end checks: the
 * whole screen is grabbed once, and a window is cut out of it at the place xwininfo reports.
 */
#include "support/screen.h"

#include "support/playerprocess.h"
#include "support/testsupport.h"

#include <QColor>
#include <QDir>
#include <QTemporaryDir>

namespace zirbel::test {

QImage screenImage()
{
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("screen.png"));
    if (!screenshot(shot))
        return {};
    // RGB32 gives every picture the same pixel format for comparisons.
    return QImage(shot).convertToFormat(QImage::Format_RGB32);
}

QRect windowPlace(const QString &window)
{
    QByteArray info;
    if (!runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, &info))
        return {};
    const auto field = [&info](const char *name) {
        const qsizetype at = info.indexOf(name);
        // A field missing from xwininfo's output reads as 0; "  Width: 640" gives 640.
        return at < 0
                   ? 0
                   : info.mid(at + qsizetype(qstrlen(name))).split('\n').first().trimmed().toInt();
    };
    return {field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"),
            field("Height:")};
}

QImage windowImage(const QString &window)
{
    const QRect place = windowPlace(window);
    const QImage screen = screenImage();
    if (place.isEmpty() || screen.isNull())
        return {};
    return screen.copy(place);
}

void keepScreen(const QString &name)
{
    keepScreenshot(screenImage(), name);
}

void keepScreenshot(const QImage &picture, const QString &name)
{
    QDir().mkpath(QStringLiteral("screenshots"));
    picture.save(QStringLiteral("screenshots/") + name + QStringLiteral(".png"));
}

double brightShare(const QImage &picture, QRect area)
{
    area = area.intersected(picture.rect());
    int bright = 0;
    int total = 0;
    // Sampling every third pixel each way means a 100×100 area gives 34×34 = 1156 samples, at
    // offsets 0, 3, …, 99.
    for (int y = area.top(); y <= area.bottom(); y += 3)
        for (int x = area.left(); x <= area.right(); x += 3) {
            ++total;
            // HSV value is the largest of red, green and blue, so a pixel counts as bright when
            // any one channel is above 60.
            if (QColor(picture.pixel(x, y)).value() > 60)
                ++bright;
        }
    // An area wholly off the picture leaves no samples and gives 0.
    return total ? double(bright) / total : 0;
}

} // namespace zirbel::test
