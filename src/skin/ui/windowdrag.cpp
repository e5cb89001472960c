/*
 * Moves a frameless window by a press on one of its parts, and picks the edges and cursor for
 * resizing it. start prefers the window system's own move. While that runs, a 300 ms single-shot
 * timer, restarted by each windowMoved, ends the move once the window rests. Otherwise follow
 * tracks the pointer from the offset taken at the press, and end stops on a left release.
 */
#include "skin/ui/windowdrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace zirbel {

// For example, with size 100x50, border 4 and point (2,48): x < 4 gives LeftEdge and y >= 46 gives
// BottomEdge, so the result is a bottom-left corner.
Qt::Edges edgesNear(QSize size, QPoint point, int border)
{
    Qt::Edges edges;
    if (point.x() < border)
        edges |= Qt::LeftEdge;
    if (point.x() >= size.width() - border)
        edges |= Qt::RightEdge;
    if (point.y() < border)
        edges |= Qt::TopEdge;
    if (point.y() >= size.height() - border)
        edges |= Qt::BottomEdge;
    return edges;
}

std::optional<Qt::CursorShape> resizeCursor(Qt::Edges edges)
{
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
        return Qt::SizeBDiagCursor;
    if (edges & (Qt::LeftEdge | Qt::RightEdge))
        return Qt::SizeHorCursor;
    if (edges)
        return Qt::SizeVerCursor;
    return std::nullopt;
}

WindowDrag::WindowDrag(QWidget &window)
    : QObject(&window)
    , m_window(window)
{
    m_systemMoveRest.setSingleShot(true);
    m_systemMoveRest.setInterval(300);
    connect(&m_systemMoveRest, &QTimer::timeout, this, [this] {
        m_running = false;
        emit finished(m_tag);
    });
}

void WindowDrag::start(QMouseEvent *event, int tag)
{
    m_tag = tag;
    m_running = true;
    if (QWindow *handle = m_window.windowHandle(); handle && handle->startSystemMove()) {
        m_systemMoveRest.start();
        return;
    }
    // The press point's offset from the window's top-left keeps the grabbed spot under the
    // pointer: a press at (500,300) with the window at (450,280) gives (50,20).
    m_offset = event->globalPosition().toPoint() - m_window.pos();
}

bool WindowDrag::follow(QMouseEvent *event)
{
    if (!m_running || m_systemMoveRest.isActive())
        return false;
    if (event->buttons() & Qt::LeftButton)
        m_window.move(event->globalPosition().toPoint() - m_offset);
    return true;
}

bool WindowDrag::end(QMouseEvent *event)
{
    if (!m_running || m_systemMoveRest.isActive() || event->button() != Qt::LeftButton)
        return false;
    m_running = false;
    emit finished(m_tag);
    return true;
}

void WindowDrag::windowMoved()
{
    if (m_systemMoveRest.isActive())
        m_systemMoveRest.start();
}

} // namespace zirbel
