/*
 * Builds the Bar widget from four labels: a track, a thumb laid over it, and two hidden labels
 * that only hold the normal and active thumb pictures. Mouse events on the track and the thumb
 * arrive through the event filter and go to trackMouse or thumbMouse. Those update the SliderState
 * through the skin:: functions; placeThumb then turns the twips into pixel geometry, and a signal
 * passes the event on. The track width in the state is refreshed from the widget's width before
 * each computation, since the widget may have been resized in between.
 */
#include "skin/ui/bar.h"

#include "platform/units.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <cmath>

namespace zirbel {

namespace {

// Maps Qt buttons onto the 1/2/4 code the signals carry; left and right held together give 3.
int buttonCode(Qt::MouseButtons buttons)
{
    return (buttons.testFlag(Qt::LeftButton) ? 1 : 0) |
           (buttons.testFlag(Qt::RightButton) ? 2 : 0) |
           (buttons.testFlag(Qt::MiddleButton) ? 4 : 0);
}

int shiftCode(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

QLabel *makePart(QWidget *parent, const char *name)
{
    auto *part = new QLabel(parent);
    part->setObjectName(QLatin1String(name));
    // Scaled contents stretch the picture to whatever geometry the part is given.
    part->setScaledContents(true);
    return part;
}

} // namespace

Bar::Bar(QWidget *parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);

    // Created in stacking order: the thumb lies over the track.
    track = makePart(this, "track");
    thumb = makePart(this, "thumb");
    normalThumb = makePart(this, "normalThumb");
    activeThumb = makePart(this, "activeThumb");
    // The hidden parts only store pictures; the thumb copies from them on a press and on a
    // release.
    normalThumb->hide();
    activeThumb->hide();
    // Through the filter, the mouse events of the two visible parts go to trackMouse and
    // thumbMouse.
    track->installEventFilter(this);
    thumb->installEventFilter(this);
    thumb->setMouseTracking(true);

    m_slider.thumbWidth = 360;
    resize(platform::twipsToPixels(4800, twipsPerPixelX()),
           platform::twipsToPixels(300, twipsPerPixelY()));
    // A hidden widget gets its resize event only when shown; the track covers it already.
    track->setGeometry(rect());
    placeThumb();
}

int Bar::value()
{
    // The track spans the whole control, so its width in twips is taken from the current pixel
    // width before the thumb is placed.
    m_slider.trackWidth = width() * twipsPerPixelX();
    skin::readValue(m_slider);
    placeThumb();
    return m_slider.value;
}

int Bar::thumbWidth() const
{
    return int(std::lround(m_slider.thumbWidth));
}

void Bar::setThumbWidth(int twips)
{
    m_slider.thumbWidth = twips;
    placeThumb();
}

int Bar::thumbHeight() const
{
    return int(std::lround(m_thumbHeight));
}

void Bar::setThumbHeight(int twips)
{
    m_thumbHeight = twips;
    placeThumb();
}

int Bar::thumbTop() const
{
    return int(std::lround(m_thumbTop));
}

void Bar::setThumbTop(int twips)
{
    m_thumbTop = twips;
    placeThumb();
}

QPixmap Bar::trackPicture() const
{
    return track->pixmap();
}

void Bar::setTrackPicture(const QPixmap &picture)
{
    track->setPixmap(picture);
}

QPixmap Bar::thumbPicture() const
{
    return thumb->pixmap();
}

void Bar::setThumbPicture(const QPixmap &picture)
{
    normalThumb->setPixmap(picture);
    // The normal picture is also kept in normalThumb, so a release can restore it after the active
    // picture was shown.
    thumb->setPixmap(picture);
}

QPixmap Bar::activeThumbPicture() const
{
    return activeThumb->pixmap();
}

void Bar::setActiveThumbPicture(const QPixmap &picture)
{
    activeThumb->setPixmap(picture);
}

QString Bar::thumbToolTip() const
{
    return thumb->toolTip();
}

void Bar::setThumbToolTip(const QString &text)
{
    // The tooltip goes on both parts because each receives its own hover.
    track->setToolTip(text);
    thumb->setToolTip(text);
}

double Bar::twipsPerPixelX() const
{
    // 1440 twips per inch divided by the logical dots per inch: 96 dpi gives 15 twips per pixel.
    return 1440.0 / logicalDpiX();
}

double Bar::twipsPerPixelY() const
{
    return 1440.0 / logicalDpiY();
}

QPointF Bar::partTwips(const QLabel *part, const QMouseEvent *event) const
{
    // event->position() is relative to the part; adding the part's pixel position makes it
    // relative to the control.
    const QPointF inControl = QPointF(part->pos()) + event->position();
    // The thumb's origin is its left and top in twips, not its rounded pixel position: at 15 twips
    // per pixel, a pointer 14 pixels from the control's left with thumbLeft 150 gives x = 210 -
    // 150 = 60.
    const QPointF origin = part == thumb ? QPointF(m_slider.thumbLeft, m_thumbTop) : QPointF();
    return QPointF(inControl.x() * twipsPerPixelX(), inControl.y() * twipsPerPixelY()) - origin;
}

void Bar::placeThumb()
{
    const double x = twipsPerPixelX();
    const double y = twipsPerPixelY();
    // Called after every change to the thumb's left edge, size or top, so that the pixel geometry
    // follows the twips state.
    thumb->setGeometry(
        platform::twipsToPixels(m_slider.thumbLeft, x), platform::twipsToPixels(m_thumbTop, y),
        platform::twipsToPixels(m_slider.thumbWidth, x), platform::twipsToPixels(m_thumbHeight, y));
}

bool Bar::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        if (watched == track) {
            trackMouse(static_cast<QMouseEvent *>(event));
            return true;
        }
        if (watched == thumb) {
            thumbMouse(static_cast<QMouseEvent *>(event));
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Bar::trackMouse(QMouseEvent *event)
{
    const QPointF at = partTwips(track, event);
    const int shift = shiftCode(event->modifiers());
    const bool left = event->button() == Qt::LeftButton;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The active picture is shown for any button, but only the left button moves the thumb.
        thumb->setPixmap(activeThumb->pixmap());
        m_slider.trackWidth = width() * twipsPerPixelX();
        skin::pressTrack(m_slider, left, at.x());
        placeThumb();
        // The press is reported with track coordinates after the thumb has already jumped.
        emit mousePressed(buttonCode(event->button()), shift, float(at.x()), float(at.y()));
        break;
    case QEvent::MouseButtonRelease: {
        // A click needs the left button and a release still over the track; Qt delivers the
        // release to the part that was pressed, so this runs only after a press on the track.
        const bool click = left && track->rect().contains(event->position().toPoint());
        thumb->setPixmap(normalThumb->pixmap());
        emit mouseReleased(buttonCode(event->button()), shift, float(at.x()), float(at.y()));
        if (click)
            emit clicked();
        break;
    }
    default:
        // Moves over the track, or after a press on it, are not passed on.
        break;
    }
}

void Bar::thumbMouse(QMouseEvent *event)
{
    const QPointF at = partTwips(thumb, event);
    const int shift = shiftCode(event->modifiers());
    const bool left = event->button() == Qt::LeftButton;
    // Refreshed on every event, because moves and releases also compute from the travel.
    m_slider.trackWidth = width() * twipsPerPixelX();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        thumb->setPixmap(activeThumb->pixmap());
        // Only records where the thumb was grabbed; the position and the value change at the next
        // move or release.
        skin::pressThumb(m_slider, left, at.x());
        emit mousePressed(buttonCode(event->button()), shift, float(at.x()), float(at.y()));
        break;
    case QEvent::MouseMove:
        // buttons() gives the buttons held during the move, since button() is NoButton for a move.
        skin::moveThumb(m_slider, event->buttons().testFlag(Qt::LeftButton), at.x());
        placeThumb();
        emit mouseMoved(buttonCode(event->buttons()), shift, float(at.x()), float(at.y()));
        break;
    case QEvent::MouseButtonRelease: {
        // Whether the pointer was still over the thumb, before the release re-centres it.
        const bool click = left && thumb->rect().contains(event->position().toPoint());
        thumb->setPixmap(normalThumb->pixmap());
        skin::releaseThumb(m_slider, at.x());
        placeThumb();
        emit mouseReleased(buttonCode(event->button()), shift, float(at.x()), float(at.y()));
        if (click)
            emit clicked();
        break;
    }
    default:
        break;
    }
}

void Bar::resizeEvent(QResizeEvent *event)
{
    // Keeps the track covering the control; the thumb is re-placed only at the next read of the
    // value or the next mouse event.
    track->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void Bar::showEvent(QShowEvent *event)
{
    if (!m_shownOnce) {
        m_shownOnce = true;
        // The first show places the thumb from the value against the width the control has by
        // then.
        value();
    }
    QWidget::showEvent(event);
}

void Bar::keyReleaseEvent(QKeyEvent *event)
{
    // A held key repeats its press only; its release comes once, when it is let go.
    if (event->isAutoRepeat())
        return;
    emit keyReleased(event->key(), shiftCode(event->modifiers()));
}

void Bar::dragEnterEvent(QDragEnterEvent *event)
{
    // Every proposed drag action is accepted, so drops reach dropEvent.
    event->acceptProposedAction();
}

void Bar::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void Bar::dropEvent(QDropEvent *event)
{
    // Receivers get the drop event itself, so they can read its data and accept it.
    emit dropped(event);
}

} // namespace zirbel
