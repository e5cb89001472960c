#pragma once

#include "skin/sliderarithmetic.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

class QDropEvent;
class QLabel;
class QMouseEvent;

namespace zirbel {

// The skinned horizontal slider `bar`: a picture track with a picture thumb whose left
// edge encodes a value in 0..max. It draws nothing itself: it arranges four image parts
// and passes its mouse, key and drop events on to its container as signals.
//
// Geometry is kept in twips (the thumb's place and size, as the skin gives them) and the
// parts are placed in pixels at the screen's twips per pixel. The track always covers the
// whole control, so the track width is the control's width.
//
// Mouse events come from the part that received them; Qt keeps sending moves and the
// release to the part a button went down on for as long as it is held, and the thumb
// tracks the pointer, so hovering over it raises mouseMoved too. A double click counts as
// one more press. Button is 1 left, 2 right, 4 middle (mouseMoved: the buttons held, or-ed);
// Shift is 1 Shift, 2 Ctrl, 4 Alt; X and Y are twips from the part's top-left corner
// (for the thumb: from where its left and top in twips say, which the pixel grid rounds).
class Bar : public QWidget
{
    Q_OBJECT
public:
    explicit Bar(QWidget *parent = nullptr);

    QLabel *track = nullptr;       // the track, its picture stretched over the whole control
    QLabel *thumb = nullptr;       // the thumb, its picture stretched to its size
    QLabel *normalThumb = nullptr; // hidden: the normal thumb picture
    QLabel *activeThumb = nullptr; // hidden: the active thumb picture (a button is down)

    int max() const { return m_slider.max; }
    void setMax(int max) { m_slider.max = max; }
    // Stored for the container; the range is always 0..max.
    int min() const { return m_slider.min; }
    void setMin(int min) { m_slider.min = min; }
    // Reading the value places the thumb as the value says (not const for that reason):
    // this is how a container moves the thumb. Writing stores it only, unclamped.
    int value();
    void setValue(int value) { m_slider.value = value; }

    // The thumb's width, height and top, read in whole twips and written in twips.
    int thumbWidth() const;
    void setThumbWidth(int twips);
    int thumbHeight() const;
    void setThumbHeight(int twips);
    int thumbTop() const;
    void setThumbTop(int twips);

    QPixmap trackPicture() const;
    void setTrackPicture(const QPixmap &picture);
    // The picture the thumb shows now; setting it sets the normal picture and shows it.
    QPixmap thumbPicture() const;
    void setThumbPicture(const QPixmap &picture);
    QPixmap activeThumbPicture() const;
    void setActiveThumbPicture(const QPixmap &picture);

    QString thumbToolTip() const;
    void setThumbToolTip(const QString &text);

    // The thumb's left edge in twips, as dragged (it may lie off the track until the next
    // read of the value).
    double thumbLeft() const { return m_slider.thumbLeft; }

signals:
    void clicked();
    void mouseReleased(int button, int shift, float x, float y);
    void mousePressed(int button, int shift, float x, float y);
    void mouseMoved(int button, int shift, float x, float y);
    void dropped(QDropEvent *event);
    void keyReleased(int keyCode, int shift);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    double twipsPerPixelX() const;
    double twipsPerPixelY() const;
    // The pointer of a mouse event on the track or the thumb, in twips from that part.
    QPointF partTwips(const QLabel *part, const QMouseEvent *event) const;
    void placeThumb();
    void trackMouse(QMouseEvent *event);
    void thumbMouse(QMouseEvent *event);

    skin::SliderState m_slider;
    double m_thumbTop = 0;
    double m_thumbHeight = 165;
    bool m_shownOnce = false;
};

} // namespace zirbel
