#pragma once

#include <QLabel>

namespace zirbel {

// A one-line label whose caption leaves room for another control: the first run of two or
// more blanks is a gap at least a given width wide, whatever the font makes of the blanks.
// text() keeps the caption as it stands.
class GapLabel : public QLabel
{
    Q_OBJECT
public:
    explicit GapLabel(const QString &text, QWidget *parent = nullptr);

    void setMinimumGap(int pixels);
    // Where the gap lies, in the label's coordinates; empty without a run of blanks.
    QRect gapRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qsizetype gapStart() const;
    qsizetype gapLength(qsizetype start) const;

    int m_minimumGap = 0;
};

} // namespace zirbel
