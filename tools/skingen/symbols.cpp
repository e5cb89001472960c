/*
 * Draws the button symbols and the volume and balance glyphs as vector shapes around a centre
 * point, most of them within about 8 units of it. buttonSymbol maps button numbers 0..11 to the
 * symbol each shows, and modeSymbol maps play modes 0..3 to the columns of the mode sheet.
 * drawSymbol saves the painter, moves the origin to the centre, scales, and fills with the colour
 * by default; each case that strokes sets its own pen. The painter is restored at the end, so the
 * caller's pen, brush and transform are unchanged.
 */
#include "symbols.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace zirbel::skingen {

namespace {

QPen strokePen(const QColor &colour, double width)
{
    // Round caps and joins keep the ends of stroked lines soft.
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPainterPath polygonPath(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    // Closing the path joins the last point back to the first, so the fill outline is complete.
    path.closeSubpath();
    return path;
}

// A filled arrow head whose tip is at tip, pointing along angle (degrees, 0 = right,
// 90 = down).
void arrowHead(QPainter &p, QPointF tip, double angle, double length, double halfWidth)
{
    // Converts degrees to radians, takes the unit direction and its perpendicular, and steps back
    // length units from the tip to the base. At angle 0, tip (7.5, -4.5), length 4 and half width
    // 2.9, the corners are (3.5, -1.6) and (3.5, -7.4).
    const double r = angle * M_PI / 180.0;
    const QPointF along(std::cos(r), std::sin(r));
    const QPointF across(-along.y(), along.x());
    const QPointF base = tip - along * length;
    p.drawPath(polygonPath({tip, base + across * halfWidth, base - across * halfWidth}));
}

// The loop of the repeat modes: two rounded halves, each ending in an arrow head. The
// inside is kept clear for the "1" of repeat-one.
void drawLoop(QPainter &p, const QColor &colour)
{
    p.setPen(strokePen(colour, 1.7));
    p.setBrush(Qt::NoBrush);
    QPainterPath top;
    top.moveTo(-7.5, 1.5);
    top.lineTo(-7.5, -1);
    top.quadTo(-7.5, -4.5, -4, -4.5);
    top.lineTo(3.5, -4.5);
    QPainterPath bottom;
    bottom.moveTo(7.5, -1.5);
    bottom.lineTo(7.5, 1);
    bottom.quadTo(7.5, 4.5, 4, 4.5);
    bottom.lineTo(-3.5, 4.5);
    // Each half ends where its arrow head's base lies: x 3.5 for the top half and -3.5 for the
    // bottom half.
    p.drawPath(top);
    p.drawPath(bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    arrowHead(p, QPointF(7.5, -4.5), 0, 4, 2.9);
    arrowHead(p, QPointF(-7.5, 4.5), 180, 4, 2.9);
}

} // namespace

Symbol buttonSymbol(int button)
{
    static constexpr std::array<Symbol, 12> symbols = {
        Symbol::FileMenu,   Symbol::ListMenu, Symbol::Video,    Symbol::Minimise,
        Symbol::ChangeSkin, Symbol::Close,    Symbol::Previous, Symbol::Play,
        Symbol::Pause,      Symbol::Stop,     Symbol::Next,     Symbol::OpenFile};
    // The order follows the layout's button numbers, so button 4 shows ChangeSkin and button 3
    // shows Minimise.
    return symbols[size_t(button)];
}

Symbol modeSymbol(int mode)
{
    static constexpr std::array<Symbol, 4> symbols = {Symbol::InOrder, Symbol::RepeatOne,
                                                      Symbol::RepeatList, Symbol::Shuffle};
    return symbols[size_t(mode)];
}

void drawSymbol(QPainter &p, Symbol symbol, QPointF centre, const QColor &colour, double scale)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(centre);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    switch (symbol) {
    case Symbol::FileMenu: {
        // A page with a folded corner and two lines of text.
        QPainterPath page;
        page.moveTo(-4.25, -5.25);
        page.lineTo(1.25, -5.25);
        page.lineTo(4.25, -2.25);
        page.lineTo(4.25, 5.25);
        page.lineTo(-4.25, 5.25);
        page.closeSubpath();
        // The page outline is stroked and not filled; the flat caps and mitred joins keep its
        // corners square.
        p.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(page);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // The filled triangle is the folded corner, set inside the diagonal of the outline.
        p.drawPath(polygonPath({{0.5, -5}, {0.5, -1.5}, {4, -1.5}}));
        p.drawRect(QRectF(-2, 0, 4, 1.5));
        p.drawRect(QRectF(-2, 2.5, 4, 1.5));
        break;
    }
    case Symbol::ListMenu:
        for (int row = 0; row < 3; ++row) {
            // The rows start at y -5, -1 and 3, each 2 units high: a square bullet at the left and
            // a line to its right.
            const double y = -5 + 4 * row;
            p.drawRect(QRectF(-5, y, 2, 2));
            p.drawRect(QRectF(-1, y, 6, 2));
        }
        break;
    case Symbol::Video: {
        // A screen on a stand, a small play sign on it.
        QPainterPath screen;
        screen.addRoundedRect(QRectF(-6, -5.5, 12, 9), 1.5, 1.5);
        QPainterPath inner;
        inner.addRect(QRectF(-4.5, -4, 9, 6));
        // Subtracting the inner rectangle leaves a frame 1.5 units wide on every side.
        p.drawPath(screen.subtracted(inner));
        p.drawRect(QRectF(-1, 3.5, 2, 1.5));
        p.drawRoundedRect(QRectF(-3.5, 4.75, 7, 1.5), 0.75, 0.75);
        p.drawPath(polygonPath({{-1.25, -2.75}, {-1.25, 0.75}, {1.75, -1}}));
        break;
    }
    case Symbol::Minimise:
        p.drawRect(QRectF(-5, -1, 10, 2));
        break;
    case Symbol::ChangeSkin: {
        // A painter's palette: a disc with a thumb hole and a bite out of its edge, three
        // dabs of paint on it.
        QPainterPath disc;
        disc.addEllipse(QPointF(0, 0), 6.25, 5.5);
        QPainterPath hole;
        hole.addEllipse(QPointF(2, 2.5), 1.4, 1.4);
        QPainterPath bite;
        bite.addEllipse(QPointF(6, 4.5), 2.6, 2.6);
        p.drawPath(disc.subtracted(hole).subtracted(bite));
        const std::array<QPointF, 3> dabs = {QPointF(-3, -0.5), QPointF(-0.75, -3),
                                             QPointF(2.5, -2.25)};
        const std::array<QColor, 3> paints = {QColor(0xe8, 0x5a, 0x4f), QColor(0xf2, 0xc1, 0x4e),
                                              QColor(0x4f, 0xb3, 0xe8)};
        for (size_t i = 0; i < dabs.size(); ++i) {
            QColor paint = paints[i];
            // The paint colours are fixed, but each takes the symbol colour's alpha, so a
            // translucent symbol fades them too.
            paint.setAlpha(colour.alpha());
            p.setBrush(paint);
            p.drawEllipse(dabs[i], 1.35, 1.35);
        }
        break;
    }
    case Symbol::Close:
        p.setPen(strokePen(colour, 1.8));
        p.drawLine(QPointF(-4, -4), QPointF(4, 4));
        p.drawLine(QPointF(-4, 4), QPointF(4, -4));
        break;
    case Symbol::Previous:
        p.drawRect(QRectF(-6, -5.5, 2, 11));
        p.drawPath(polygonPath({{-4, 0}, {5.5, -5.5}, {5.5, 5.5}}));
        break;
    case Symbol::Next:
        p.drawRect(QRectF(4, -5.5, 2, 11));
        p.drawPath(polygonPath({{4, 0}, {-5.5, -5.5}, {-5.5, 5.5}}));
        break;
    case Symbol::Play:
        // The triangle's centroid, (-3.5 - 3.5 + 7) / 3 = 0, lies on the centre, so the shape
        // looks centred.
        p.drawPath(polygonPath({{-3.5, -6.5}, {-3.5, 6.5}, {7, 0}}));
        break;
    case Symbol::Pause:
        p.drawRect(QRectF(-5, -6, 3.5, 12));
        p.drawRect(QRectF(1.5, -6, 3.5, 12));
        break;
    case Symbol::Stop:
        p.drawRoundedRect(QRectF(-5, -5, 10, 10), 1.5, 1.5);
        break;
    case Symbol::OpenFile: {
        // An open folder: the back with its tab, the front leaning forward.
        QPainterPath back;
        back.moveTo(-7, 6);
        back.lineTo(-7, -5);
        back.lineTo(-2, -5);
        back.lineTo(0, -3);
        back.lineTo(5.5, -3);
        back.lineTo(5.5, -0.5);
        p.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(back);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // The filled front overlaps the lower part of the stroked back, as if it leans out of it.
        p.drawPath(polygonPath({{-4.5, 0.5}, {8, 0.5}, {5.5, 6.25}, {-7.75, 6.25}}));
        break;
    }
    case Symbol::InOrder:
        // Straight through: three steps and an arrow.
        p.setPen(strokePen(colour, 1.7));
        p.drawLine(QPointF(-7, 0), QPointF(3, 0));
        p.setPen(Qt::NoPen);
        // The arrow's base at x 2.5 overlaps the line ending at 3, so the two join without a gap.
        arrowHead(p, QPointF(7.5, 0), 0, 5, 3.5);
        p.drawEllipse(QPointF(-7, -4.5), 1, 1);
        p.drawEllipse(QPointF(-3.5, -4.5), 1, 1);
        p.drawEllipse(QPointF(0, -4.5), 1, 1);
        p.drawEllipse(QPointF(-7, 4.5), 1, 1);
        p.drawEllipse(QPointF(-3.5, 4.5), 1, 1);
        p.drawEllipse(QPointF(0, 4.5), 1, 1);
        break;
    case Symbol::RepeatList:
        drawLoop(p, colour);
        break;
    case Symbol::RepeatOne: {
        drawLoop(p, colour);
        // A "1" inside the loop.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        QPainterPath one;
        // A filled outline of the digit, kept within ±2.5 units so it fits in the loop's clear
        // middle.
        one.moveTo(0, -2.5);
        one.lineTo(1.5, -2.5);
        one.lineTo(1.5, 2.5);
        one.lineTo(0, 2.5);
        one.lineTo(0, -0.75);
        one.lineTo(-1.5, -0.25);
        one.lineTo(-1.5, -1.5);
        one.closeSubpath();
        p.drawPath(one);
        break;
    }
    case Symbol::Shuffle: {
        // Two crossing paths, each ending in an arrow head on the right.
        p.setPen(strokePen(colour, 1.7));
        p.setBrush(Qt::NoBrush);
        QPainterPath a;
        a.moveTo(-7.5, -4);
        a.lineTo(-4.5, -4);
        a.cubicTo(-0.5, -4, 0.5, 4, 4, 4);
        QPainterPath b;
        b.moveTo(-7.5, 4);
        b.lineTo(-4.5, 4);
        b.cubicTo(-0.5, 4, 0.5, -4, 4, -4);
        p.drawPath(a);
        p.drawPath(b);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // The tips at x 8 put the bases at 3.5, over the curve ends at x 4.
        arrowHead(p, QPointF(8, 4), 0, 4.5, 3.2);
        arrowHead(p, QPointF(8, -4), 0, 4.5, 3.2);
        break;
    }
    }
    p.restore();
}

void drawVolumeGlyph(QPainter &p, QPointF centre, const QColor &colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(centre);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The speaker: a box on the left that opens out into a cone reaching x -1.
    p.drawPath(polygonPath({{-6, -1.5}, {-4, -1.5}, {-1, -4.5}, {-1, 4.5}, {-4, 1.5}, {-6, 1.5}}));
    p.setPen(strokePen(colour, 1.2));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock, so -50 to
    // +50 degrees gives two sound arcs facing right.
    p.drawArc(QRectF(-3, -2.5, 5, 5), -50 * 16, 100 * 16);
    p.drawArc(QRectF(-4.5, -4.5, 9, 9), -50 * 16, 100 * 16);
    p.restore();
}

void drawBalanceGlyph(QPainter &p, QPointF centre, const QColor &colour)
{
    // Left and right pointing away from a centre line.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(centre);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRect(QRectF(-1, -5, 2, 10));
    // The triangle tips sit at x ±6.5 and their bases 1.5 units from the centre bar.
    p.drawPath(polygonPath({{-6.5, 0}, {-2.5, -3.5}, {-2.5, 3.5}}));
    p.drawPath(polygonPath({{6.5, 0}, {2.5, -3.5}, {2.5, 3.5}}));
    p.restore();
}

} // namespace zirbel::skingen
