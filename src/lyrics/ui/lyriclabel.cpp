/*
 * Draws the lyric window's lines without a widget per line. Each LyricLabel keeps its text,
 * colour, flip and rectangle, and asks the strip to repaint that rectangle when any of them
 * changes. LyricStrip's paint event draws only the labels that meet the dirty area.
 */
#include "lyrics/ui/lyriclabel.h"

#include "platform/objectnames.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

namespace zirbel {

LyricLabel::LyricLabel(const LyricLabelStyle &style, QWidget &strip, int index)
    : m_style(style)
    , m_strip(strip)
    , m_index(index)
{}

QString LyricLabel::objectName() const
{
    return platform::arrayName("label", m_index);
}

void LyricLabel::setColor(const QColor &color)
{
    // An unchanged colour returns before repainting, so resetting lines that are already plain
    // costs nothing.
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void LyricLabel::setFlipped(bool flipped)
{
    if (flipped == m_flipped)
        return;
    m_flipped = flipped;
    update();
}

void LyricLabel::move(QPoint to)
{
    if (to == m_geometry.topLeft())
        return;
    // Repainting before and after the move clears the old place and draws the new one.
    update();
    m_geometry.moveTopLeft(to);
    update();
}

void LyricLabel::adjustSize()
{
    const QFontMetrics metrics(currentFont());
    // The old rectangle is repainted first, so a shorter text leaves no trace behind.
    update();
    // Room for an italic's overhang on the right.
    m_geometry.setSize(QSize(metrics.horizontalAdvance(m_text) + metrics.averageCharWidth() / 2,
                             metrics.height()));
    update();
}

void LyricLabel::paint(QPainter &painter) const
{
    painter.setFont(currentFont());
    painter.setPen(textColor());
    painter.drawText(m_geometry, Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

LyricStrip::LyricStrip(const std::vector<std::unique_ptr<LyricLabel>> &labels, QWidget *parent)
    : QWidget(parent)
    , m_labels(labels)
{}

void LyricStrip::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    // Each label is tested against the dirty rectangle, so every label that overlaps it is drawn.
    for (const std::unique_ptr<LyricLabel> &label : m_labels) {
        if (label->geometry().intersects(dirty))
            label->paint(painter);
    }
}

} // namespace zirbel
