#pragma once

#include <QListWidget>

namespace zirbel::playlist {

// The playlist window's list as a simple multiple-selection list: a left press toggles
// the pressed entry and moves the caret to it, a right press changes neither, and while
// the left button is held the caret follows the pointer and nothing else changes. It
// reports the presses and releases after its own handling, the entry under the pointer
// as it moves (also while something is dragged over it), double clicks and drops.
class DisplayList : public QListWidget
{
    Q_OBJECT
public:
    // The hover index when the pointer is over no entry.
    static constexpr int kNoEntry = 65536;

    explicit DisplayList(QWidget *parent = nullptr);

signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void hoverMoved(int index);
    void entryDoubleClicked();
    void dropped(QDropEvent *event);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    int entryAt(QPoint point) const;
};

} // namespace zirbel::playlist
