#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTimer>

#include <optional>

class QMouseEvent;
class QWidget;

namespace zirbel {

// The edges of a frameless window of that size within border pixels of a point in it:
// a press there resizes the window by those edges.
Qt::Edges edgesNear(QSize size, QPoint point, int border);
// The pointer that offers a resize by those edges; std::nullopt for no edge.
std::optional<Qt::CursorShape> resizeCursor(Qt::Edges edges);

// Moving a frameless window by a press on one of its parts: the window system's own move
// where it offers one, otherwise the window follows the pointer until the left button is
// released. The window system's move ends out of the program's sight, so the window
// resting for a moment counts as its end.
class WindowDrag : public QObject
{
    Q_OBJECT
public:
    explicit WindowDrag(QWidget &window);

    // A left press: the move starts. tag tells finished() which part was pressed.
    void start(QMouseEvent *event, int tag);
    // Mouse moves and the release while the move runs; false when no move runs (the
    // event is then the part's own).
    bool follow(QMouseEvent *event);
    bool end(QMouseEvent *event);
    // The window was moved (by anyone).
    void windowMoved();

signals:
    // The move that started with tag has ended.
    void finished(int tag);

private:
    QWidget &m_window;
    bool m_running = false;
    int m_tag = 0;
    QPoint m_offset;
    QTimer m_systemMoveRest;
};

} // namespace zirbel
