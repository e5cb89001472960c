/*
 * Paints a check box whose caption is cut into pieces of a fixed length, stacked as lines beside
 * the indicator. The style draws only the indicator; the caption lines are drawn by hand.
 */
#include "shell/ui/narrowcheckbox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace zirbel {

NarrowCheckBox::NarrowCheckBox(const QString &text, int charactersPerLine, QWidget *parent)
    : QCheckBox(text, parent)
    , m_charactersPerLine(std::max(1, charactersPerLine))
{}

void NarrowCheckBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // With the caption emptied, the style draws the indicator alone.
    option.text.clear();
    painter.drawControl(QStyle::CE_CheckBox, option);

    const QRect area = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    // Rounds up. Five characters at two per line give 3 lines. An empty caption gives 0 lines and
    // nothing more is drawn.
    const int lineCount = int((caption.size() + m_charactersPerLine - 1) / m_charactersPerLine);
    if (lineCount == 0)
        return;
    // Squeeze the lines when the font is taller than the box allows, rather than clip.
    const int step = std::min(fontMetrics().lineSpacing(), area.height() / lineCount);
    // Centres the block of lines vertically in the contents area.
    int top = area.top() + (area.height() - step * lineCount) / 2;
    for (qsizetype start = 0; start < caption.size(); start += m_charactersPerLine) {
        const QRect line(area.left(), top, area.width(), step);
        // Not clipped to its line, so a squeezed line still shows in full.
        painter.drawItemText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                             option.palette, isEnabled(), caption.mid(start, m_charactersPerLine),
                             QPalette::WindowText);
        top += step;
    }
}

} // namespace zirbel
