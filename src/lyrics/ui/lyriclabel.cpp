#include "lyrics/ui/lyriclabel.h"

#include <QFontMetrics>
#include <QPainter>

namespace zirbel {

LyricLabel::LyricLabel(const LyricLabelStyle &style, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void LyricLabel::setColor(const QColor &color)
{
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

void LyricLabel::adjustSize()
{
    const QFontMetrics metrics(currentFont());
    // Room for an italic's overhang on the right.
    resize(metrics.horizontalAdvance(m_text) + metrics.averageCharWidth() / 2, metrics.height());
}

void LyricLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(currentFont());
    painter.setPen(textColor());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace zirbel
