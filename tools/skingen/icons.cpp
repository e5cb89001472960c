/*
 * Draws the program's icons into transparent ARGB32 squares. canvas() starts the caller's painter,
 * scaled so that drawing always uses a 48-unit grid. markIcon draws a gradient tile, two needles
 * and a cone whose scale arcs are clipped to the cone's outline. noteIcon draws a page with a
 * folded corner and two beamed notes. Each drawing function ends the painter before it returns the
 * image.
 */
#include "icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zirbel::skingen {

namespace {

// Icons are designed on a 48 x 48 grid and scaled to the size asked for.
QImage canvas(int size, QPainter &p)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // At a size of 16 the factor is 1/3, so a 48-unit line comes out 16 pixels long.
    p.scale(size / 48.0, size / 48.0);
    return image;
}

// The gradient runs down the y axis only; at a given height, every x gets the same colour.
QLinearGradient vertical(double top, double bottom, const QColor &a, const QColor &b)
{
    QLinearGradient g(QPointF(0, top), QPointF(0, bottom));
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

QPainterPath conePath()
{
    // Round at the top, narrowing to a blunt point at the bottom.
    QPainterPath cone;
    // The curves span roughly x 11 to 37 and y 9 to 42 of the grid.
    cone.moveTo(24, 9);
    cone.cubicTo(33, 9, 37, 16, 36, 24);
    cone.cubicTo(35, 33, 28, 41, 24, 42);
    cone.cubicTo(20, 41, 13, 33, 12, 24);
    cone.cubicTo(11, 16, 15, 9, 24, 9);
    cone.closeSubpath();
    return cone;
}

} // namespace

QImage markIcon(int size, bool dark)
{
    QPainter p;
    QImage image = canvas(size, p);
    // A 45-unit tile with a 1.5-unit margin ends at 46.5, leaving the same margin on each side.
    const QRectF tile(1.5, 1.5, 45, 45);
    p.setPen(Qt::NoPen);
    p.setBrush(dark ? vertical(1.5, 46.5, QColor(0x4e, 0x55, 0x60), QColor(0x1f, 0x23, 0x29))
                    : vertical(1.5, 46.5, QColor(0x3a, 0xa8, 0xc4), QColor(0x15, 0x64, 0x80)));
    p.drawRoundedRect(tile, 10, 10);

    const QColor coneTop = dark ? QColor(0x7d, 0xe2, 0xf6) : QColor(0xff, 0xfb, 0xf2);
    const QColor coneBottom = dark ? QColor(0x22, 0xa3, 0xc4) : QColor(0xe9, 0xdc, 0xc3);
    const QColor scaleLine = dark ? QColor(0x12, 0x3a, 0x48) : QColor(0x17, 0x66, 0x80);

    // Two needles at the top.
    p.setPen(QPen(coneTop, 2.6, Qt::SolidLine, Qt::RoundCap));
    // The needles start just inside the cone's top, at y 10, and reach up to y 4.5.
    p.drawLine(QPointF(24, 10), QPointF(19, 4.5));
    p.drawLine(QPointF(24, 10), QPointF(29, 4.5));

    const QPainterPath cone = conePath();
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(9, 42, coneTop, coneBottom));
    p.drawPath(cone);

    // Scales: rows of rounded tips, each row shifted by half a scale, larger at small
    // sizes so that they still show.
    p.save();
    // The clip cuts the scale arcs at the cone's edge; restore() below removes the clip again.
    p.setClipPath(cone);
    // At 16 pixels the scale is 1/3, so a 6.5-unit radius is about 2.2 pixels.
    const double radius = size <= 16 ? 6.5 : 4.5;
    p.setPen(QPen(scaleLine, size <= 16 ? 2.6 : 1.7, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    int row = 0;
    // Each row moves down by 1.15 radii; with radius 4.5 the rows fall at y 12, 17.2, 22.4 and so
    // on.
    for (double y = 12; y < 46; y += radius * 1.15, ++row) {
        // With radius 4.5, even rows start at x 6 and odd rows at 1.5, and both step by 9 while x
        // is below 40. The arcs start at 180° and sweep 180°, in Qt's 1/16-degree units, which
        // draws the lower halves.
        for (double x = (row % 2 ? 24 - radius : 24) - 4 * radius; x < 40; x += 2 * radius)
            p.drawArc(QRectF(x - radius, y - radius, 2 * radius, 2 * radius), 180 * 16, 180 * 16);
    }
    p.restore();
    p.end();
    return image;
}

QImage noteIcon(int size)
{
    QPainter p;
    QImage image = canvas(size, p);
    // The page's top-right corner is cut off from (30,3) to (40,13).
    QPainterPath page;
    page.moveTo(9, 3);
    page.lineTo(30, 3);
    page.lineTo(40, 13);
    page.lineTo(40, 45);
    page.lineTo(9, 45);
    page.closeSubpath();
    p.setPen(QPen(QColor(0x8e, 0x83, 0x6f), 1.6, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(vertical(3, 45, QColor(0xff, 0xfe, 0xfa), QColor(0xed, 0xe6, 0xd8)));
    p.drawPath(page);
    // This triangle fills the cut corner as the fold.
    QPainterPath fold;
    fold.moveTo(30, 3);
    fold.lineTo(30, 13);
    fold.lineTo(40, 13);
    fold.closeSubpath();
    p.setBrush(QColor(0xd9, 0xcf, 0xbc));
    p.drawPath(fold);

    // Two beamed notes.
    const QColor ink(0x17, 0x6b, 0x87);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.save();
    // Translating and then rotating tilts each note head about its own centre; save() and
    // restore() keep the tilt from reaching the later drawing.
    p.translate(18, 36);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), 4.6, 3.4);
    p.restore();
    p.save();
    p.translate(31, 33);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), 4.6, 3.4);
    p.restore();
    // The stems sit at the right side of the heads; for example, the first head reaches x 22.6 and
    // its stem covers 20.6 to 23.2.
    p.drawRect(QRectF(20.6, 18, 2.6, 17));
    p.drawRect(QRectF(33.6, 15, 2.6, 17));
    QPainterPath beam;
    beam.moveTo(20.6, 18);
    beam.lineTo(36.2, 15);
    beam.lineTo(36.2, 20);
    beam.lineTo(20.6, 23);
    beam.closeSubpath();
    // The beam joins the stem tops at y 18 and y 15 and is 5 units thick.
    p.drawPath(beam);
    p.end();
    return image;
}

} // namespace zirbel::skingen
