#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

namespace zirbel::skingen {

// The sign on each button, in button order (0..11), then the four play modes of button 12.
enum class Symbol {
    FileMenu,
    ListMenu,
    Video,
    Minimise,
    ChangeSkin,
    Close,
    Previous,
    Play,
    Pause,
    Stop,
    Next,
    OpenFile,
    InOrder,
    RepeatOne,
    RepeatList,
    Shuffle,
};

// Symbol of button 0..11, and of play mode 0..3 of button 12.
Symbol buttonSymbol(int button);
Symbol modeSymbol(int mode);

// Paints a symbol centred on centre, about 12 pixels across at scale 1, antialiased.
// Shapes meet whole pixels where they can, so straight edges stay crisp.
void drawSymbol(QPainter &p, Symbol symbol, QPointF centre, const QColor &colour,
                double scale = 1.0);

// The signs beside the volume and balance sliders (painted into the background).
void drawVolumeGlyph(QPainter &p, QPointF centre, const QColor &colour);
void drawBalanceGlyph(QPainter &p, QPointF centre, const QColor &colour);

} // namespace zirbel::skingen
