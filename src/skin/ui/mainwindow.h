#pragma once

#include "platform/filelocations.h"
#include "skin/skinfile.h"

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QDropEvent;

namespace zirbel {

class Bar;
class WindowDrag;

// The main window: frameless; everything a user sees of it comes from a skin.
// Its controls are the skin's elements: the 13 image buttons, the three
// text labels (0 time, 1 title, 2 position/count), the three sliders (0 position, 1 volume,
// 2 balance), the drag handle and the invisible mask picture.
//
// The window owns its buttons' looks (normal, hover, pressed, disabled) and its dragging;
// what a button does is the player's: it is told by buttonAction and buttonMenu.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    std::array<QLabel *, 13> buttons{};
    std::array<QLabel *, 3> labels{};
    std::array<Bar *, 3> sliders{};
    QLabel *dragHandle = nullptr;
    QLabel *maskPicture = nullptr;

    // The sprite sheets of the skin: buttons 0..5, 6..11, the play-mode button's four
    // modes, the sliders' thumbs and the volume and balance tracks.
    skin::SpriteSheet firstButtonsSheet{3, 6};
    skin::SpriteSheet secondButtonsSheet{3, 6};
    skin::SpriteSheet playModeSheet{3, 4};
    skin::SpriteSheet thumbSheet{3, 2};
    skin::SpriteSheet trackSheet{1, 2};

    // The main window hidden flag: "1" while the window is hidden or minimised.
    QString hiddenFlag = QStringLiteral("0");
    // The skin-loaded flag: "0" until the first skin load has finished.
    QString skinLoaded = QStringLiteral("0");
    // The current skin name: the folder name of the skin in use.
    QString skinName;
    // The hover flag the buttons share: "1" while some button shows its hover picture.
    QString hover = QStringLiteral("0");

    // What a skin load needs from the player.
    struct SkinLoad
    {
        platform::FileLocations files;       // the skins' folders and region files
        QStringList skins;                   // the skin list, sorted
        std::function<void()> showPlayMode;  // the play-mode command with button 12's mode
        std::function<QPointF()> savedPlace; // the saved left and top (twips), first load
    };
    // Applies the skin named skinName (the first of the list when it has no skin.ini):
    // background, shape and size, buttons, labels, sliders and the drag handle. The first
    // load places the window where it was saved; later loads hide it meanwhile.
    void loadSkin(const SkinLoad &load);

    // Image button k enabled or disabled, showing cell `cell` of its sprite sheet.
    void setButton(int k, bool enabled, int cell);
    int buttonCell(int k) const { return m_buttonCells[size_t(k)]; }
    // The play-mode button shows mode m (0..3).
    void setPlayMode(int mode);
    int playMode() const { return m_playMode; }
    // Label i shows text, sized to it; labels 0 and 2 keep their right edge in place. Before
    // the first skin load the label is sized by that load instead (see fitLabel).
    void setLabelText(int i, const QString &text);

    // Twips per pixel of the screen, per axis.
    QPointF twipsPerPixel() const;
    // Where the file menu pops up for the file button and Alt+F: over the button, 7 pixels
    // above its top but never above the window (screen pixels).
    QPoint fileMenuPlace() const;
    // Where the list menu pops up for the list button and Alt+L: over the button, 7 pixels
    // above its top but never above the screen; Alt+L also keeps it off the left of the
    // screen when the window sticks out there (screen pixels).
    QPoint listMenuPlace(bool keepLeftOnScreen) const;
    // With auto-hide on, after a press on the background: a window past a screen edge is
    // moved flush against it.
    void keepOnScreen();
    // One auto-hide step with a visible strip of seepix twips (the pointer-inside flag
    // is kept in pointerInside).
    void autoHideStep(double seepix);
    QString pointerInside = QStringLiteral("0");

signals:
    // Any close of the main window (its close button, the window system, the end of the
    // desktop session) asks for the one exit procedure instead of closing.
    void exitRequested();
    // A mouse button released over label i (left: a click).
    void labelReleased(int label, Qt::MouseButton button);
    // The left button released inside image button b: its action runs.
    void buttonAction(int button);
    // The right button released inside button 11 or 12: its menu pops up.
    void buttonMenu(int button);
    // A press on the background, any button (a left press first drags the window); the
    // release of a press on the background.
    void backgroundPressed(Qt::MouseButton button);
    void backgroundPressDone(Qt::MouseButton button);
    void backgroundReleased(Qt::MouseButton button);
    // Something dropped on the window or any of its controls.
    void droppedOnPlayer(QDropEvent *event);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The window's place and size in twips with its top-left corner at topLeft, the
    // screen's size in twips, and a move to a place given in twips.
    QRectF twipsGeometry(QPointF topLeft) const;
    QPointF placeTwips() const;
    QSizeF screenTwips() const;
    void moveToTwips(QPointF topLeft);
    const skin::SpriteSheet &sheetOf(int button) const;
    void showLook(int button, skin::ButtonLook look);
    void buttonEvent(int button, QEvent *event);
    void moveOverBackground();
    // Sizes label i to its text; labels 0 and 2 keep their right edge in place.
    void fitLabel(int i);

    std::array<int, 13> m_buttonCells{};
    int m_playMode = 0;
    QPixmap m_background;
    QImage m_mask;
    // Labels given a text before the first skin load, not yet sized to it: the load gives
    // them their skin's font and size, so measuring the text in the font they had before
    // (which loads that font) is left to the load, which does it only where the result
    // shows: a label the skin does not place.
    std::array<bool, 3> m_unfitted{};

    // Dragging by the background (tag 1) or the drag handle (tag 0).
    WindowDrag *m_drag = nullptr;
};

} // namespace zirbel
