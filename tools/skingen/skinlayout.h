#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

namespace zirbel::skingen {

// Where everything sits on the main window, in pixels at 96 dots per inch. skin.ini holds
// the same numbers times 15 (twips).
struct SkinLayout
{
    QSize window;
    // Buttons 0..5 share one cell size, buttons 6..11 another, the play-mode button 12
    // a third: a sprite sheet's cells are all alike.
    QSize smallButton;
    QSize transportButton;
    QSize modeButton;
    std::array<QPoint, 13> buttons;
    // Labels 0 (time) and 2 (position/count) hang from their right edge, label 1 (title)
    // from its left edge; the y is the top of the text box.
    std::array<QPoint, 3> labels;
    // 0 playback position, 1 volume, 2 balance. The volume and balance tracks share a
    // sprite sheet, so they are of one size.
    std::array<QRect, 3> sliders;
    QSize thumb;
    QRect handle;
    // Drawn into the background only.
    QRect display;
    QRect volumeGlyph;
    QRect balanceGlyph;
    QPoint wordmarkCentre;

    QRect buttonRect(int button) const;
};

// The one layout both skins share: a title row, the display, the position slider and a
// transport row with the volume and balance sliders.
SkinLayout standardLayout();

} // namespace zirbel::skingen
