#pragma once

#include "skinlayout.h"
#include "symbols.h"
#include "theme.h"

#include <QImage>

namespace zirbel::skingen {

// The rows of a button sprite sheet.
enum class ButtonState { Normal = 0, Pressed = 1, Hover = 2 };

// Draws the pictures of one skin. Every button cell, track and the drag handle carry the
// piece of background they cover, so they look right whether or not the player blends
// them; only the slider thumbs have transparent corners, since they move over the tracks.
class SkinPainter
{
public:
    SkinPainter(const Theme &theme, const SkinLayout &layout);

    // White outside, black inside; a hard edge, no in-between pixels.
    QImage mask() const;
    QImage background() const { return m_background; }
    // 3 rows (normal, pressed, hover) x 6 columns: buttons 0..5, buttons 6..11.
    QImage titleButtons() const;
    QImage transportButtons() const;
    // 3 rows x 4 columns: the play-mode button in modes 0..3.
    QImage modeButtons() const;
    // 3 rows (sliders 0..2) x 2 columns (normal, active thumb).
    QImage thumbs() const;
    // The position track, and the volume and balance tracks side by side.
    QImage positionTrack() const;
    QImage levelTracks() const;
    QImage handle() const;

    // Whether pixel (x, y) of the window is inside its outline.
    bool inside(int x, int y) const;

private:
    QImage paintBackground() const;
    void paintEdge(QImage &image) const;
    QImage buttonCell(int button, Symbol symbol, ButtonState state) const;
    QImage thumbCell(bool active) const;
    QImage buttonSheet(int firstButton, int columns, bool modes) const;

    Theme m_theme;
    SkinLayout m_layout;
    QImage m_background;
};

} // namespace zirbel::skingen
