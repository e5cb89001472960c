#pragma once

#include <QRect>
#include <QWidget>

class QDropEvent;
class QFileDialog;
class QMenu;
class QTimer;

namespace zirbel {

class WindowDrag;

// The video window. Besides the picture of video media it holds what the whole player
// shares: the two 500 ms playback timers, the shared file dialog and the design-time menu
// tree of every command. It is created hidden and lives
// until the process ends; its menus are only ever popped up, never shown as a menu bar.
class VideoWindow : public QWidget
{
    Q_OBJECT
public:
    explicit VideoWindow(QWidget *parent = nullptr);

    // The black picture box the media engine draws into. It has a native window of its own
    // from the start, so that its id can be handed to the engine.
    QWidget *videoSurface = nullptr;
    // The path list, the playlist proper, is the playlist model (playlist/playlistmodel.h),
    // and each folder scan keeps its own result list (playlist/ui/scanrunner.h): neither is
    // a control of this window.
    // The position timer: stopped until the first Play.
    QTimer *positionTimer = nullptr;
    // The refresh timer: runs from the creation of the window to the end of the program.
    QTimer *refreshTimer = nullptr;
    // The command tree "file" and the menu "opensel" (ways to open and add media).
    QMenu *file = nullptr;
    QMenu *opensel = nullptr;

    // The file dialog shared by the open, add and save commands. Built on first use: a file
    // dialog reads the toolkit's stored dialog state and costs start-up time no one needs.
    QFileDialog *fileDialog();

    // The remembered video geometry, in twips: where Play shows the window.
    QRect rememberedGeometry;
    // Shows the window at the remembered geometry.
    void showAtRememberedGeometry();

    // Whether a left press on the picture moves the window and its edges resize it: not
    // while the window fills the screen.
    bool movable = true;
    // How far from the window's edge a press resizes it instead of moving it, in pixels:
    // the window has no title bar, and this band is its thin frame.
    static constexpr int kFrameWidth = 4;

signals:
    // The window changed its size; the picture box already fills it again.
    void resized();
    // A close of the window from the window system, which the window refuses.
    void closeRequested();
    // The right button went down on the picture.
    void pictureMenuRequested();
    void pictureDoubleClicked();
    // Something was dropped on the picture (files, for the playlist).
    void droppedOnPicture(QDropEvent *event);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window edges a point of the picture lies on, within the frame band.
    Qt::Edges edgesAt(QPoint point) const;

    QFileDialog *m_fileDialog = nullptr;
    WindowDrag *m_drag = nullptr;
};

} // namespace zirbel
