#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QMenu;
class QDropEvent;

namespace zirbel {

class WindowDrag;

namespace playlist {
class DisplayList;
class PlaylistModel;
} // namespace playlist

// The playlist window: the display list above a status strip that shows the path
// of the entry clicked last, and its popup menu. Created hidden and only ever
// hidden, never destroyed, until the player ends. The list follows the playlist model's
// display list; clicks select by the list's rules, dragging an entry moves it, and the
// window reports what its commands act on through signals.
class PlaylistWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PlaylistWindow(playlist::PlaylistModel &playlist, QWidget *parent = nullptr);
    ~PlaylistWindow() override;

    playlist::DisplayList *displayList = nullptr;
    QLabel *statusStrip = nullptr;
    QMenu *popupMenu = nullptr;

    // The window's tag text holds the player's menu-shown flag: "1" while a popup built at
    // run time may still send its closing right-button release here, "0" otherwise.
    QString menuShownFlag = QStringLiteral("0");

    // The caret position when a mouse button last went down in the list.
    int pressIndex = 0;
    // The entry under the pointer at its last movement over the list; not smaller than
    // the entry count when it was over no entry.
    int hoverIndex = 0;
    // The current entry's path, taken before an edit to find it again afterwards.
    QString rememberedPath;
    // Where a Shift range selection starts.
    int anchorIndex = 0;

    // The caret: the entry single-entry commands act on (0 on an empty list).
    int caret() const;
    // The selection state of every display entry.
    std::vector<bool> selectionStates() const;
    // Selects display entry i (the others keep their state).
    void selectEntry(int i);
    // Selects every display entry.
    void selectAll();
    // The strip shows the contact line.
    void showContactLine();

signals:
    // A double click in the list: play the caret entry.
    void playRequested(int entry);
    // Files dropped on the list, with the hover index they go to.
    void droppedOnList(QDropEvent *event, int hover);
    // The right button released on the strip or the background: the command menu.
    void fileMenuRequested(QPoint globalPos);
    // A double click on the strip or the background.
    void toggleMainWindowRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutControls();
    void followModel();
    void listMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void listMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void stripMouseDown(QMouseEvent *event);
    void stripMouseUp(QMouseEvent *event);

    playlist::PlaylistModel &m_playlist;
    WindowDrag *m_drag = nullptr;
};

} // namespace zirbel
