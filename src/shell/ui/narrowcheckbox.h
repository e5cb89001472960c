#pragma once

#include <QCheckBox>

namespace zirbel {

// A check box too narrow for its caption on one line: the caption is painted beside the
// indicator in lines of a fixed number of characters, top to bottom. text() keeps the
// caption as stored, so a caption meant to be read down its columns is stored in that
// interleaved order.
class NarrowCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    NarrowCheckBox(const QString &text, int charactersPerLine, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_charactersPerLine;
};

} // namespace zirbel
