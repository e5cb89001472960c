#include "skinlayout.h"

namespace zirbel::skingen {

QRect SkinLayout::buttonRect(int button) const
{
    const QSize size = button < 6 ? smallButton : button < 12 ? transportButton : modeButton;
    return QRect(buttons[size_t(button)], size);
}

SkinLayout standardLayout()
{
    SkinLayout l;
    l.window = QSize(340, 120);
    l.smallButton = QSize(20, 18);
    l.transportButton = QSize(28, 24);
    l.modeButton = QSize(28, 24);

    // Title row: drag handle, file / list / video on the left; change skin, minimise and
    // close on the right, close outermost.
    l.handle = QRect(10, 7, 8, 16);
    l.buttons[0] = QPoint(24, 6);
    l.buttons[1] = QPoint(46, 6);
    l.buttons[2] = QPoint(68, 6);
    l.buttons[4] = QPoint(266, 6);
    l.buttons[3] = QPoint(288, 6);
    l.buttons[5] = QPoint(310, 6);
    l.wordmarkCentre = QPoint(170, 15);

    // The display: title on the first line, time (left) and count (right) on the second.
    // The time hangs from x 97, so a full "00:00 / 03:25" (79 pixels in the label font)
    // starts under the title.
    l.display = QRect(10, 28, 320, 43);
    l.labels[1] = QPoint(18, 32);
    l.labels[0] = QPoint(97, 51);
    l.labels[2] = QPoint(322, 51);

    l.sliders[0] = QRect(10, 76, 320, 10);

    // Transport row: previous, play, pause, stop, next, then open and the play mode.
    for (int i = 0; i < 5; ++i)
        l.buttons[size_t(6 + i)] = QPoint(10 + 30 * i, 90);
    l.buttons[11] = QPoint(166, 90);
    l.buttons[12] = QPoint(196, 90);

    l.volumeGlyph = QRect(234, 91, 12, 10);
    l.balanceGlyph = QRect(234, 103, 12, 10);
    l.sliders[1] = QRect(250, 91, 78, 10);
    l.sliders[2] = QRect(250, 103, 78, 10);
    l.thumb = QSize(12, 10);
    return l;
}

} // namespace zirbel::skingen
