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
    Image1 = makePart(this, "Image1");
    Image2 = makePart(this, "Image2");
    Image3 = makePart(this, "Image3");
    Image4 = makePart(this, "Image4");
    Image3->hide();
    Image4->hide();
    Image1->installEventFilter(this);
    Image2->installEventFilter(this);
    Image2->setMouseTracking(true);

    m_slider.thumbWidth = 360;
    resize(platform::twipsToPixels(4800, twipsPerPixelX()),
           platform::twipsToPixels(300, twipsPerPixelY()));
    // A hidden widget gets its resize event only when shown; the track covers it already.
    Image1->setGeometry(rect());
    placeThumb();
}

int Bar::value()
{
    m_slider.trackWidth = width() * twipsPerPixelX();
    skin::readValue(m_slider);
    placeThumb();
    return m_slider.value;
}

int Bar::conwidth() const
{
    return int(std::lround(m_slider.thumbWidth));
}

void Bar::setConwidth(int twips)
{
    m_slider.thumbWidth = twips;
    placeThumb();
}

int Bar::conheight() const
{
    return int(std::lround(m_thumbHeight));
}

void Bar::setConheight(int twips)
{
    m_thumbHeight = twips;
    placeThumb();
}

int Bar::contop() const
{
    return int(std::lround(m_thumbTop));
}

void Bar::setContop(int twips)
{
    m_thumbTop = twips;
    placeThumb();
}

QPixmap Bar::Picture1() const
{
    return Image1->pixmap();
}

void Bar::setPicture1(const QPixmap &picture)
{
    Image1->setPixmap(picture);
}

QPixmap Bar::picture2() const
{
    return Image2->pixmap();
}

void Bar::setPicture2(const QPixmap &picture)
{
    Image3->setPixmap(picture);
    Image2->setPixmap(picture);
}

QPixmap Bar::picture3() const
{
    return Image4->pixmap();
}

void Bar::setPicture3(const QPixmap &picture)
{
    Image4->setPixmap(picture);
}

QString Bar::ctooltiptext() const
{
    return Image2->toolTip();
}

void Bar::setCtooltiptext(const QString &text)
{
    Image1->setToolTip(text);
    Image2->setToolTip(text);
}

double Bar::twipsPerPixelX() const
{
    return 1440.0 / logicalDpiX();
}

double Bar::twipsPerPixelY() const
{
    return 1440.0 / logicalDpiY();
}

QPointF Bar::partTwips(const QLabel *part, const QMouseEvent *event) const
{
    const QPointF inControl = QPointF(part->pos()) + event->position();
    const QPointF origin = part == Image2 ? QPointF(m_slider.thumbLeft, m_thumbTop) : QPointF();
    return QPointF(inControl.x() * twipsPerPixelX(), inControl.y() * twipsPerPixelY()) - origin;
}

void Bar::placeThumb()
{
    const double x = twipsPerPixelX();
    const double y = twipsPerPixelY();
    Image2->setGeometry(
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
        if (watched == Image1) {
            trackMouse(static_cast<QMouseEvent *>(event));
            return true;
        }
        if (watched == Image2) {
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
    const QPointF at = partTwips(Image1, event);
    const int shift = shiftCode(event->modifiers());
    const bool left = event->button() == Qt::LeftButton;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        Image2->setPixmap(Image4->pixmap());
        m_slider.trackWidth = width() * twipsPerPixelX();
        skin::pressTrack(m_slider, left, at.x());
        placeThumb();
        emit Mousedown(buttonCode(event->button()), shift, float(at.x()), float(at.y()));
        break;
    case QEvent::MouseButtonRelease: {
        const bool click = left && Image1->rect().contains(event->position().toPoint());
        Image2->setPixmap(Image3->pixmap());
        emit Mouseup(buttonCode(event->button()), shift, float(at.x()), float(at.y()));
        if (click)
            emit Click();
        break;
    }
    default:
        // Moves over the track, or after a press on it, are not passed on.
        break;
    }
}

void Bar::thumbMouse(QMouseEvent *event)
{
    const QPointF at = partTwips(Image2, event);
    const int shift = shiftCode(event->modifiers());
    const bool left = event->button() == Qt::LeftButton;
    m_slider.trackWidth = width() * twipsPerPixelX();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        Image2->setPixmap(Image4->pixmap());
        skin::pressThumb(m_slider, left, at.x());
        emit Mousedown(buttonCode(event->button()), shift, float(at.x()), float(at.y()));
        break;
    case QEvent::MouseMove:
        skin::moveThumb(m_slider, event->buttons().testFlag(Qt::LeftButton), at.x());
        placeThumb();
        emit Mousemove(buttonCode(event->buttons()), shift, float(at.x()), float(at.y()));
        break;
    case QEvent::MouseButtonRelease: {
        // Whether the pointer was still over the thumb, before the release re-centres it.
        const bool click = left && Image2->rect().contains(event->position().toPoint());
        Image2->setPixmap(Image3->pixmap());
        skin::releaseThumb(m_slider, at.x());
        placeThumb();
        emit Mouseup(buttonCode(event->button()), shift, float(at.x()), float(at.y()));
        if (click)
            emit Click();
        break;
    }
    default:
        break;
    }
}

void Bar::resizeEvent(QResizeEvent *event)
{
    Image1->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void Bar::showEvent(QShowEvent *event)
{
    if (!m_shownOnce) {
        m_shownOnce = true;
        value();
    }
    QWidget::showEvent(event);
}

void Bar::keyReleaseEvent(QKeyEvent *event)
{
    // A held key repeats its press only; its release comes once, when it is let go.
    if (event->isAutoRepeat())
        return;
    emit KeyUp(event->key(), shiftCode(event->modifiers()));
}

void Bar::dragEnterEvent(QDragEnterEvent *event)
{
    event->acceptProposedAction();
}

void Bar::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void Bar::dropEvent(QDropEvent *event)
{
    emit olEDragDrop(event);
}

} // namespace zirbel
