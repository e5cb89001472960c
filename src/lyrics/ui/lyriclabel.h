#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QPainter;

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

// One label of the lyric window: a text on the content strip's background, in the shared
// style or in a colour of its own and the opposite boldness (the highlight). A label is
// no window of its own: the strip paints the labels it shows, so a lyric of thousands of
// lines costs a list of texts and places, and mouse input on a label is the strip's.
class LyricLabel
{
public:
    LyricLabel(const LyricLabelStyle &style, QWidget &strip, int index);

    // Its object name, "label(i)".
    QString objectName() const;
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    // The text colour: its own, or the shared normal colour while none is set.
    void setColor(const QColor &color);
    QColor textColor() const { return m_color.isValid() ? m_color : m_style.normal; }
    // Bold opposite to the shared font (the highlighted line's look).
    void setFlipped(bool flipped);
    bool isFlipped() const { return m_flipped; }
    bool isBold() const { return currentFont().bold(); }

    // Place and size inside the strip, in pixels. Placing lays out without repainting
    // (the strip is repainted once after a layout); moving repaints both places.
    QRect geometry() const { return m_geometry; }
    void setGeometry(const QRect &geometry) { m_geometry = geometry; }
    void move(QPoint to);
    QPoint pos() const { return m_geometry.topLeft(); }
    int x() const { return m_geometry.x(); }
    int y() const { return m_geometry.y(); }
    int width() const { return m_geometry.width(); }
    int height() const { return m_geometry.height(); }
    // Sizes the label to its text in its current font.
    void adjustSize();

    void paint(QPainter &painter) const;

private:
    const QFont &currentFont() const { return m_flipped ? m_style.flippedFont : m_style.font; }
    void update() { m_strip.update(m_geometry); }

    const LyricLabelStyle &m_style;
    QWidget &m_strip;
    int m_index;
    QString m_text;
    QColor m_color;
    bool m_flipped = false;
    QRect m_geometry;
};

// The content strip: its background and the labels that lie in the part to
// be painted.
class LyricStrip : public QWidget
{
public:
    LyricStrip(const std::vector<std::unique_ptr<LyricLabel>> &labels, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const std::vector<std::unique_ptr<LyricLabel>> &m_labels;
};

} // namespace zirbel
