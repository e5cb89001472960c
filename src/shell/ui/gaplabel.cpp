/*
 * Paints a label's caption in two pieces, one on each side of its first run of two or more blanks,
 * and widens that run to at least a set pixel width so another control can sit in it. gapRect and
 * paintEvent work out the same rectangle. Other code reads gapRect to place its control there.
 */
#include "shell/ui/gaplabel.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace zirbel {

GapLabel::GapLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{}

void GapLabel::setMinimumGap(int pixels)
{
    m_minimumGap = pixels;
    // Repaints, since the width of the gap moves the text that follows it.
    update();
}

qsizetype GapLabel::gapStart() const
{
    // Two blanks mark the gap; a single blank counts as ordinary spacing. The result is -1 where
    // there is no such run.
    return text().indexOf(QLatin1String("  "));
}

qsizetype GapLabel::gapLength(qsizetype start) const
{
    qsizetype end = start;
    // Counts every blank from start, so a run of three or more blanks makes one gap.
    while (end < text().size() && text()[end] == QLatin1Char(' '))
        ++end;
    return end - start;
}

QRect GapLabel::gapRect() const
{
    const qsizetype start = gapStart();
    if (start < 0)
        return {};
    const QRect area = contentsRect();
    const int left = area.left() + fontMetrics().horizontalAdvance(text().left(start));
    const int blanks = fontMetrics().horizontalAdvance(text().mid(start, gapLength(start)));
    // The width is the larger of the blanks' own advance and the minimum. Blanks 20 px wide with a
    // minimum of 40 give 40.
    return {left, area.top(), std::max(blanks, m_minimumGap), area.height()};
}

void GapLabel::paintEvent(QPaintEvent *event)
{
    const qsizetype start = gapStart();
    if (start < 0) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect();
    const QRect gap = gapRect();
    const auto flags = Qt::AlignLeft | Qt::AlignVCenter;
    style()->drawItemText(&painter, area, flags, palette(), isEnabled(), text().left(start),
                          foregroundRole());
    // The rest of the caption starts just right of the gap and runs to the right edge of the
    // contents area.
    const QRect rest(gap.right() + 1, area.top(), area.right() - gap.right(), area.height());
    style()->drawItemText(&painter, rest, flags, palette(), isEnabled(),
                          text().mid(start + gapLength(start)), foregroundRole());
}

} // namespace zirbel
