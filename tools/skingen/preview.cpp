/*
 * Builds preview pictures of a skin from the sheets a SkinPainter draws. skinPreview composes the
 * main window three times on a grey sheet, once for each button state, and magnifies it by zoom.
 * sheetsPreview stacks every sheet one under another. window() assembles one window: buttons,
 * tracks and thumbs are cut from the sheets with cellOf and placed at the layout's rectangles,
 * sample labels are added, and pixels outside the window's shape are cleared.
 */
#include "preview.h"

#include "skinpainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>

namespace zirbel::skingen {

namespace {

// Cells are counted row by row. In a sheet of 3 rows and 6 columns, cell 8 is column 2 of row 1.
QImage cellOf(const QImage &sheet, int rows, int columns, int cell)
{
    const int w = sheet.width() / columns;
    const int h = sheet.height() / rows;
    return sheet.copy((cell % columns) * w, (cell / columns) * h, w, h);
}

// The anchor marks the top of the text, so the baseline goes one ascent lower. When rightAligned
// is set, the anchor is the right edge instead of the left.
void drawLabel(QPainter &p, QPoint anchor, bool rightAligned, const LabelStyle &style,
               const QString &text)
{
    QFont font(QString::fromLatin1(kLabelFont));
    font.setPointSize(style.points);
    font.setBold(style.bold);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text);
    const int left = rightAligned ? anchor.x() - width : anchor.x();
    p.setFont(font);
    p.setPen(paletteColour(style.colour));
    p.drawText(QPoint(left, anchor.y() + metrics.ascent()), text);
}

QImage window(const Theme &theme, const SkinLayout &layout, const SkinPainter &painter,
              ButtonState state, int mode)
{
    QImage image = painter.background().convertToFormat(QImage::Format_ARGB32);
    QPainter p(&image);
    const int row = int(state);
    const QImage title = painter.titleButtons();
    const QImage transport = painter.transportButtons();
    const QImage modes = painter.modeButtons();
    // In the title and transport sheets each state has a row of 6 cells. For example, Hover (row
    // 1) for button 2 gives cell 8.
    for (int b = 0; b < 6; ++b)
        p.drawImage(layout.buttons[size_t(b)], cellOf(title, 3, 6, b + 6 * row));
    for (int b = 6; b < 12; ++b)
        p.drawImage(layout.buttons[size_t(b)], cellOf(transport, 3, 6, b - 6 + 6 * row));
    // The mode sheet has 4 columns; `mode` picks the column and the state picks the row.
    p.drawImage(layout.buttons[12], cellOf(modes, 3, 4, mode + 4 * row));

    // Tracks stretched to their sliders, thumbs at sample values.
    const QImage thumbs = painter.thumbs();
    const QImage levels = painter.levelTracks();
    // The position slider uses one track image. The level sheet holds two tracks side by side, one
    // for each of the two remaining sliders.
    const std::array<QImage, 3> tracks = {painter.positionTrack(), cellOf(levels, 1, 2, 0),
                                          cellOf(levels, 1, 2, 1)};
    const std::array<double, 3> values = {0.35, 0.7, 0.5};
    for (size_t i = 0; i < 3; ++i) {
        const QRect r = layout.sliders[i];
        p.drawImage(r, tracks[i]);
        // The thumb's left edge moves over the slider width minus the thumb width. For a 200-pixel
        // slider and a 20-pixel thumb, 0.35 gives an offset of 63.
        const int travel = r.width() - layout.thumb.width();
        const int top = (r.height() - layout.thumb.height()) / 2;
        const QImage thumb =
            cellOf(thumbs, 3, 2, int(i) * 2 + (state == ButtonState::Pressed ? 1 : 0));
        p.drawImage(QRect(QPoint(r.x() + int(values[i] * travel), r.y() + top), layout.thumb),
                    thumb);
    }
    p.drawImage(layout.handle.topLeft(), painter.handle());

    drawLabel(p, layout.labels[0], true, theme.time, QStringLiteral("01:12 / 03:25"));
    drawLabel(p, layout.labels[1], false, theme.title,
              QString::fromUtf8("晴朗的早晨 - Morning Light (Live)"));
    drawLabel(p, layout.labels[2], true, theme.count, QStringLiteral("12/345"));
    p.end();

    // Pixels outside the window's shape are made transparent, so the grey sheet shows through
    // them.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!painter.inside(x, y))
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    return image;
}

} // namespace

QImage skinPreview(const Theme &theme, const SkinLayout &layout, int zoom)
{
    const SkinPainter painter(theme, layout);
    constexpr int margin = 12;
    const QSize size = layout.window;
    // The width is one window plus two margins. The height is three windows plus four margins.
    // Both are multiplied by zoom.
    QImage sheet((size.width() + 2 * margin) * zoom, (3 * size.height() + 4 * margin) * zoom,
                 QImage::Format_ARGB32);
    sheet.fill(QColor(0x8a, 0x8f, 0x96));
    QPainter p(&sheet);
    const std::array<ButtonState, 3> states = {ButtonState::Normal, ButtonState::Hover,
                                               ButtonState::Pressed};
    for (int i = 0; i < 3; ++i) {
        // Passing i + 1 as the mode gives each of the three windows a different mode cell.
        const QImage shown = window(theme, layout, painter, states[size_t(i)], i + 1);
        const QPoint at(margin * zoom, (margin + i * (size.height() + margin)) * zoom);
        // The target rectangle is zoom times the window's size, so drawImage scales the window up.
        p.drawImage(QRect(at, size * zoom), shown);
    }
    return sheet;
}

QImage sheetsPreview(const Theme &theme, const SkinLayout &layout, int zoom)
{
    const SkinPainter painter(theme, layout);
    const std::array<QImage, 7> parts = {painter.titleButtons(),  painter.transportButtons(),
                                         painter.modeButtons(),   painter.thumbs(),
                                         painter.positionTrack(), painter.levelTracks(),
                                         painter.handle()};
    constexpr int gap = 4;
    int width = 0;
    // The height starts with one gap and each sheet adds its own height plus a gap. The width is
    // that of the widest sheet plus a gap on each side.
    int height = gap;
    for (const QImage &part : parts) {
        width = std::max(width, part.width() + 2 * gap);
        height += part.height() + gap;
    }
    QImage sheet(width * zoom, height * zoom, QImage::Format_ARGB32);
    sheet.fill(QColor(0x8a, 0x8f, 0x96));
    QPainter p(&sheet);
    int y = gap;
    for (const QImage &part : parts) {
        // Positions and sizes are worked out in unzoomed units and multiplied by zoom only when
        // drawing.
        p.drawImage(QRect(QPoint(gap * zoom, y * zoom), part.size() * zoom), part);
        y += part.height() + gap;
    }
    return sheet;
}

} // namespace zirbel::skingen
