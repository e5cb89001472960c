#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace zirbel {

// The look every label of the lyric window shares: the font of the "lyric" settings and
// the normal text colour. The labels paint from it, so a change of font or colour is one
// assignment and a repaint, not one per line.
struct LyricLabelStyle
{
    QFont font;
    // The font with the opposite boldness: the highlighted line's.
    QFont flippedFont;
    QColor normal;
};

// One label of the lyric window: a text on a transparent background in the shared style,
// or in a colour of its own and the opposite boldness (the highlight). Mouse input goes
// through it to the window's surface.
class LyricLabel : public QWidget
{
public:
    LyricLabel(const LyricLabelStyle &style, QWidget *parent);

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    // The text colour: its own, or the shared normal colour while none is set.
    void setColor(const QColor &color);
    QColor textColor() const { return m_color.isValid() ? m_color : m_style.normal; }
    // Bold opposite to the shared font (the highlighted line's look).
    void setFlipped(bool flipped);
    bool isFlipped() const { return m_flipped; }
    bool isBold() const { return currentFont().bold(); }

    // Sizes the label to its text in its current font.
    void adjustSize();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QFont &currentFont() const { return m_flipped ? m_style.flippedFont : m_style.font; }

    const LyricLabelStyle &m_style;
    QString m_text;
    QColor m_color;
    bool m_flipped = false;
};

} // namespace zirbel
