/*
 * Paints every picture of one skin from a theme and a layout. The constructor paints the window
 * background once: a gradient, an optional woven lattice, the recessed display panel, the wordmark
 * and the two slider glyphs, and last a two-pixel edge and bevel that follow the rounded outline.
 * Button cells, tracks and the drag handle start from a copy of the patch of that background they
 * cover. The mask and the edge both use inside(), so the outline they show is the same. Sprite
 * sheets are assembled by drawing single cells into a grid.
 */
#include "skinpainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zirbel::skingen {

namespace {

// Mixes each channel linearly: t 0 gives a, t 1 gives b, and 0.75 between black and white gives a
// 75 % grey. The result is always opaque.
QColor mixed(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QLinearGradient vertical(const QRectF &rect, const QColor &top, const QColor &bottom)
{
    // The colour changes only with y, from the top of rect to its bottom.
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// The letters of the name in the title row: one-pixel strokes on a 5 x 7 grid, drawn
// through pixel centres so that straight strokes stay sharp.
void drawWordmark(QPainter &p, QPoint centre, const QColor &colour)
{
    struct Letter
    {
        // The letter's advance in grid columns, not counting the gap after it.
        int width;
        QPainterPath path;
    };
    auto line = [](std::initializer_list<QPointF> points) {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points)));
        return path;
    };
    // A D-shaped stroke from the stem at x 0.5 across to right - 1.5, curving down to the middle
    // height and back, open on the left where the stem closes it.
    auto bowl = [](double top, double bottom, double right) {
        const double mid = (top + bottom) / 2;
        QPainterPath path;
        path.moveTo(0.5, top);
        path.lineTo(right - 1.5, top);
        path.quadTo(right, top, right, mid);
        path.quadTo(right, bottom, right - 1.5, bottom);
        path.lineTo(0.5, bottom);
        return path;
    };
    std::vector<Letter> letters;
    letters.push_back({5, line({{0.5, 0.5}, {4.5, 0.5}, {0.5, 6.5}, {4.5, 6.5}})});
    letters.push_back({1, line({{0.5, 0.5}, {0.5, 6.5}})});
    QPainterPath r = line({{0.5, 0.5}, {0.5, 6.5}});
    r.addPath(bowl(0.5, 3.5, 4.5));
    r.addPath(line({{2.5, 3.5}, {4.5, 6.5}}));
    letters.push_back({5, r});
    QPainterPath b = line({{0.5, 0.5}, {0.5, 6.5}});
    b.addPath(bowl(0.5, 3.5, 4));
    b.addPath(bowl(3.5, 6.5, 4.5));
    letters.push_back({5, b});
    QPainterPath e = line({{4.5, 0.5}, {0.5, 0.5}, {0.5, 6.5}, {4.5, 6.5}});
    e.addPath(line({{0.5, 3.5}, {3.5, 3.5}}));
    letters.push_back({5, e});
    letters.push_back({5, line({{0.5, 0.5}, {0.5, 6.5}, {4.5, 6.5}})});

    constexpr int gap = 4;
    // Starting at -gap puts gaps only between letters: widths 5+1+5+5+5+5 = 26 plus five gaps of 4
    // gives 46.
    int width = -gap;
    for (const Letter &letter : letters)
        width += letter.width + gap;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A one-pixel square-capped pen through pixel centres covers whole pixels, end points
    // included.
    p.setPen(QPen(colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // With the standard centre (170, 15) the first letter starts at x 147, and the grid rows
    // 0.5..6.5 shifted by centre.y() - 3 cover pixels 12 to 18, centred on row 15.
    int x = centre.x() - width / 2;
    for (const Letter &letter : letters) {
        p.drawPath(letter.path.translated(x, centre.y() - 3));
        x += letter.width + gap;
    }
    p.restore();
}

} // namespace

SkinPainter::SkinPainter(const Theme &theme, const SkinLayout &layout)
    : m_theme(theme)
    , m_layout(layout)
{
    // The background is painted here, once; buttonCell, positionTrack, levelTracks and handle all
    // copy from it, so it must exist before they are called.
    m_background = paintBackground();
}

bool SkinPainter::inside(int x, int y) const
{
    const int w = m_layout.window.width();
    const int h = m_layout.window.height();
    // Pixels outside the window count as outside; paintEdge relies on this for neighbours beyond
    // the border.
    if (x < 0 || y < 0 || x >= w || y >= h)
        return false;
    // Rounded corners: a pixel is inside when its centre lies within the corner circle.
    const double r = m_theme.cornerRadius;
    const double px = x + 0.5;
    const double py = y + 0.5;
    // The centre is clamped into the rectangle shrunk by r on every side; along straight edges
    // this leaves a distance of at most r - 0.5. With r 6, pixel (0, 0) is 5.5 away on each axis,
    // 60.5 > 36, so it is outside; pixel (2, 2) gives 24.5 ≤ 36, so it is inside.
    const double cx = std::clamp(px, r, w - r);
    const double cy = std::clamp(py, r, h - r);
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
}

QImage SkinPainter::mask() const
{
    QImage image(m_layout.window, QImage::Format_Mono);
    // setPixel writes colour-table indices: 0 is white (outside) and 1 is black (inside).
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, inside(x, y) ? 1 : 0);
    }
    return image;
}

QImage SkinPainter::paintBackground() const
{
    const Theme &t = m_theme;
    const SkinLayout &l = m_layout;
    QImage image(l.window, QImage::Format_RGB32);
    QPainter p(&image);
    const QRectF all(QPointF(0, 0), QSizeF(l.window));
    p.fillRect(all, vertical(all, t.bodyTop, t.bodyBottom));

    // Faint darker threads on even columns (alpha 9) and lighter lines on odd rows (alpha 40).
    if (t.woven) {
        // Threads: a faint lattice of lighter and darker lines two pixels apart.
        for (int x = 0; x < l.window.width(); x += 2)
            p.fillRect(QRect(x, 0, 1, l.window.height()), QColor(120, 100, 70, 9));
        for (int y = 1; y < l.window.height(); y += 2)
            p.fillRect(QRect(0, y, l.window.width(), 1), QColor(255, 255, 255, 40));
    }

    p.setRenderHint(QPainter::Antialiasing);
    // The display sits in a shallow recess: a highlight peeks out below its lower edge.
    const QRectF display = QRectF(l.display).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(t.panelShine, 1));
    p.setBrush(Qt::NoBrush);
    // The shine is drawn one pixel lower first; the panel painted over it leaves only its lower
    // rim showing.
    p.drawRoundedRect(display.translated(0, 1), 5, 5);
    p.setPen(QPen(t.panelBorder, 1));
    p.setBrush(vertical(display, t.panelTop, t.panelBottom));
    p.drawRoundedRect(display, 5, 5);

    drawWordmark(p, l.wordmarkCentre, t.wordmark);
    drawVolumeGlyph(p, QRectF(l.volumeGlyph).center(), t.glyph);
    drawBalanceGlyph(p, QRectF(l.balanceGlyph).center(), t.glyph);
    // The painter must end before paintEdge writes pixels directly into the same image.
    p.end();

    // The edge is applied last, so it covers anything drawn close to the outline.
    paintEdge(image);
    return image;
}

// Two passes: the first marks every pixel as -1 outside, 1 for inside pixels with an outside
// neighbour, or 0; the second paints ring 1 and the outside in the edge colour and bevels the
// pixels next to ring 1.
void SkinPainter::paintEdge(QImage &image) const
{
    const int w = image.width();
    const int h = image.height();
    auto touchesOutside = [this](int x, int y) {
        // Neighbours past the window border are outside, so the window's outermost rows and
        // columns become ring 1.
        return !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
    };
    // Ring 1: the inside pixels next to the outside; ring 2: the pixels next to ring 1.
    std::vector<int> ring(size_t(w * h), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!inside(x, y))
                ring[size_t(y * w + x)] = -1;
            else if (touchesOutside(x, y))
                ring[size_t(y * w + x)] = 1;
        }
    }
    auto ringAt = [&](int x, int y) {
        // Beyond the image ringAt gives -1, which never counts as a ring-1 neighbour.
        return x < 0 || y < 0 || x >= w || y >= h ? -1 : ring[size_t(y * w + x)];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Ring 1 takes the edge colour, and so do the outside pixels, never seen.
            if (ringAt(x, y) != 0) {
                image.setPixel(x, y, m_theme.edge.rgb());
            } else if (ringAt(x - 1, y) == 1 || ringAt(x + 1, y) == 1 || ringAt(x, y - 1) == 1 ||
                       ringAt(x, y + 1) == 1) {
                // Lit from above: light along the top, shade along the bottom.
                const double t = double(y) / (h - 1);
                QColor c = QColor(image.pixel(x, y));
                c = mixed(c, m_theme.bevelLight, 0.75 * (1 - t));
                c = mixed(c, m_theme.bevelDark, 0.75 * t);
                image.setPixel(x, y, c.rgb());
            }
        }
    }
}

// Builds one button cell on its patch of background. Buttons below 6 get a flat symbol over an
// optional plate. Every other button, mode button 12 included, gets a raised gradient plate, and
// only button 7 uses the accent colours.
QImage SkinPainter::buttonCell(int button, Symbol symbol, ButtonState state) const
{
    const Theme &t = m_theme;
    const QRect at = m_layout.buttonRect(button);
    QImage cell = m_background.copy(at);
    QPainter p(&cell);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so that the 1-pixel border runs along pixel centres.
    const QRectF plate = QRectF(0, 0, at.width(), at.height()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPointF centre(at.width() / 2.0, at.height() / 2.0);
    const bool pressed = state == ButtonState::Pressed;
    const bool hover = state == ButtonState::Hover;

    if (button < 6) {
        // Title row: flat signs; a soft plate under the pointer, a sunken one when pressed.
        QColor symbolColour = pressed ? t.symbolPressed : hover ? t.symbolHover : t.symbol;
        p.setPen(Qt::NoPen);
        // The close button shows its coloured plate for both hover and pressed, darker when
        // pressed, with its own symbol colour.
        if (button == 5 && state != ButtonState::Normal) {
            p.setBrush(pressed ? t.closeHover.darker(125) : t.closeHover);
            p.drawRoundedRect(plate, 4, 4);
            symbolColour = t.closeHoverSymbol;
        } else if (hover) {
            p.setBrush(t.hoverWash);
            p.drawRoundedRect(plate, 4, 4);
        } else if (pressed) {
            p.setBrush(t.pressWash);
            p.drawRoundedRect(plate, 4, 4);
        }
        drawSymbol(p, symbol, centre, symbolColour);
        return cell;
    }

    // Transport row: raised plates; play is the accent.
    const bool accent = button == 7;
    QColor top = accent ? t.accentTop : t.plateTop;
    QColor bottom = accent ? t.accentBottom : t.plateBottom;
    const QColor border = accent ? t.accentBorder : t.plateBorder;
    if (hover) {
        top = top.lighter(112);
        bottom = bottom.lighter(112);
    } else if (pressed) {
        // Swapping the gradient makes the plate look sunken; the top is darkened more than the
        // bottom.
        std::swap(top, bottom);
        top = top.darker(112);
        bottom = bottom.darker(106);
    }
    p.setPen(QPen(border, 1));
    p.setBrush(vertical(plate, top, bottom));
    p.drawRoundedRect(plate, 6, 6);
    if (!pressed) {
        p.setPen(QPen(t.plateShine, 1));
        p.setBrush(Qt::NoBrush);
        // On a 28-pixel plate the shine runs from x 6 to 22, clear of the 6-pixel corner radius.
        p.drawLine(QPointF(6, 1.5), QPointF(at.width() - 6, 1.5));
    }
    QColor symbolColour = pressed ? t.symbolPressed : hover ? t.symbolHover : t.symbol;
    if (accent) {
        symbolColour = t.onAccent;
        if (pressed)
            symbolColour.setAlpha(150);
    }
    drawSymbol(p, symbol, centre + QPointF(0, pressed ? 0.5 : 0), symbolColour);
    return cell;
}

QImage SkinPainter::buttonSheet(int firstButton, int columns, bool modes) const
{
    const QSize cellSize = m_layout.buttonRect(firstButton).size();
    QImage sheet(cellSize.width() * columns, cellSize.height() * 3, QImage::Format_RGB32);
    QPainter p(&sheet);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < columns; ++column) {
            // In mode sheets every column is the same button with a different mode symbol;
            // otherwise each column is the next button. Rows follow the ButtonState values:
            // normal, pressed, hover.
            const int button = modes ? firstButton : firstButton + column;
            const Symbol symbol = modes ? modeSymbol(column) : buttonSymbol(button);
            p.drawImage(QPoint(column * cellSize.width(), row * cellSize.height()),
                        buttonCell(button, symbol, ButtonState(row)));
        }
    }
    return sheet;
}

QImage SkinPainter::titleButtons() const
{
    return buttonSheet(0, 6, false);
}

QImage SkinPainter::transportButtons() const
{
    return buttonSheet(6, 6, false);
}

QImage SkinPainter::modeButtons() const
{
    return buttonSheet(12, 4, true);
}

QImage SkinPainter::thumbCell(bool active) const
{
    const Theme &t = m_theme;
    // Only the thumb is transparent around its shape, so it can be drawn over any track.
    QImage cell(m_layout.thumb, QImage::Format_ARGB32);
    cell.fill(Qt::transparent);
    QPainter p(&cell);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body =
        QRectF(QPointF(0, 0), QSizeF(m_layout.thumb)).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(active ? t.activeBorder : t.thumbBorder, 1));
    p.setBrush(
        vertical(body, active ? t.activeTop : t.thumbTop, active ? t.activeBottom : t.thumbBottom));
    // A radius of half the inset height (9 / 2) gives the body fully rounded ends.
    p.drawRoundedRect(body, 4.5, 4.5);
    // A grip line down the middle.
    QColor grip = active ? t.activeBorder : t.thumbBorder;
    grip.setAlpha(110);
    p.setPen(Qt::NoPen);
    p.setBrush(grip);
    // The grip runs from y 3 to height - 3: four pixels high in a 10-pixel thumb.
    p.drawRect(QRectF(m_layout.thumb.width() / 2.0 - 0.5, 3, 1, m_layout.thumb.height() - 6));
    return cell;
}

QImage SkinPainter::thumbs() const
{
    const QSize size = m_layout.thumb;
    QImage sheet(size.width() * 2, size.height() * 3, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    for (int slider = 0; slider < 3; ++slider) {
        // Every slider row holds the same pair of cells.
        p.drawImage(QPoint(0, slider * size.height()), thumbCell(false));
        p.drawImage(QPoint(size.width(), slider * size.height()), thumbCell(true));
    }
    return sheet;
}

namespace {

// A groove four pixels high across the middle of a ten-pixel track, with a highlight
// below it so it reads as cut into the surface.
void drawGroove(QPainter &p, const QRectF &groove, const Theme &t)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(t.grooveShine);
    // The shine is drawn one pixel lower under the groove, leaving only a light line along its
    // lower edge.
    p.drawRoundedRect(groove.translated(0, 1), 2, 2);
    p.setBrush(t.groove);
    p.drawRoundedRect(groove, 2, 2);
}

} // namespace

QImage SkinPainter::positionTrack() const
{
    const QRect at = m_layout.sliders[0];
    QImage track = m_background.copy(at);
    QPainter p(&track);
    // Inset one pixel at each end; rows 3 to 7 of the 10-pixel track.
    drawGroove(p, QRectF(1, 3, at.width() - 2, 4), m_theme);
    return track;
}

QImage SkinPainter::levelTracks() const
{
    const QRect volume = m_layout.sliders[1];
    const QRect balance = m_layout.sliders[2];
    // The balance track is copied into a sheet of the volume track's size, so both tracks must be
    // the same size.
    QImage sheet(volume.width() * 2, volume.height(), QImage::Format_RGB32);
    QPainter p(&sheet);
    p.drawImage(QPoint(0, 0), m_background.copy(volume));
    p.drawImage(QPoint(volume.width(), 0), m_background.copy(balance));
    p.setRenderHint(QPainter::Antialiasing);

    // Volume: a wedge that grows to the right.
    const double w = volume.width();
    QPainterPath wedge;
    // The wedge begins as a point at (2, 7) and widens to rows 2 to 7 at the right end, which is
    // rounded.
    wedge.moveTo(2, 7);
    wedge.lineTo(w - 2, 2);
    wedge.quadTo(w - 1, 2, w - 1, 3);
    wedge.lineTo(w - 1, 6);
    wedge.quadTo(w - 1, 7, w - 2, 7);
    wedge.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(m_theme.grooveShine);
    p.drawPath(wedge.translated(0, 1));
    p.setBrush(m_theme.groove);
    p.drawPath(wedge);

    // Balance: a groove with a mark at the centre.
    p.translate(volume.width(), 0);
    drawGroove(p, QRectF(1, 3, w - 2, 4), m_theme);
    p.setBrush(m_theme.glyph);
    // For a 78-pixel track middle is 38, so the 2-pixel marks cover x 38 to 40, centred on 39,
    // above and below the groove.
    const double middle = std::floor(w / 2) - 1;
    p.drawRect(QRectF(middle, 0, 2, 2));
    p.drawRect(QRectF(middle, 8, 2, 2));
    return sheet;
}

QImage SkinPainter::handle() const
{
    const QRect at = m_layout.handle;
    QImage grip = m_background.copy(at);
    QPainter p(&grip);
    QColor light = m_theme.bevelLight;
    light.setAlpha(150);
    QColor dark = m_theme.edge;
    dark.setAlpha(220);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 2; ++column) {
            // Two columns by four rows of 2 x 2 dots, at x 1 and 5 and at y 1, 5, 9 and 13 in the
            // 8 x 16 handle.
            const QRect dot(1 + 4 * column, 1 + 4 * row, 2, 2);
            // The light copy is offset one pixel down and right before the dark dot covers it, so
            // a highlight shows at the lower right.
            p.fillRect(dot.translated(1, 1), light);
            p.fillRect(dot, dark);
        }
    }
    return grip;
}

} // namespace zirbel::skingen
