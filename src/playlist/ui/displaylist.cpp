#include "playlist/ui/displaylist.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace zirbel::playlist {

DisplayList::DisplayList(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::MultiSelection);
    // Every entry is one line of the same font: the list lays out 32767 entries at once.
    setUniformItemSizes(true);
    setMouseTracking(true);
    // Drops land on the viewport, which passes them on to the handlers below.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragEnabled(false);
}

int DisplayList::entryAt(QPoint point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : kNoEntry;
}

void DisplayList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        QListWidget::mousePressEvent(event);
    emit mousePressed(event->button(), event->modifiers());
}

void DisplayList::mouseMoveEvent(QMouseEvent *event)
{
    const int entry = entryAt(event->position().toPoint());
    emit hoverMoved(entry);
    if (event->buttons() & Qt::LeftButton) {
        if (entry != kNoEntry)
            selectionModel()->setCurrentIndex(model()->index(entry, 0),
                                              QItemSelectionModel::NoUpdate);
        return;
    }
    QListWidget::mouseMoveEvent(event);
}

void DisplayList::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        QListWidget::mouseReleaseEvent(event);
    emit mouseReleased(event->button(), event->modifiers());
}

void DisplayList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click neither toggles nor moves anything.
    if (event->button() == Qt::LeftButton)
        emit entryDoubleClicked();
}

void DisplayList::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void DisplayList::dragMoveEvent(QDragMoveEvent *event)
{
    // Dragged files land where the pointer is.
    emit hoverMoved(entryAt(event->position().toPoint()));
    event->acceptProposedAction();
}

void DisplayList::dropEvent(QDropEvent *event)
{
    emit hoverMoved(entryAt(event->position().toPoint()));
    event->acceptProposedAction();
    emit dropped(event);
}

} // namespace zirbel::playlist
