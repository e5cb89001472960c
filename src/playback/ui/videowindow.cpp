#include "playback/ui/videowindow.h"

#include "menus/menutree.h"
#include "menus/ui/menubuilder.h"
#include "platform/units.h"
#include "skin/ui/windowdrag.h"
#include "windowing/ui/windowstyle.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCompleter>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenu>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace zirbel {
namespace {

// The window's size before anything places it: the video geometry it starts with,
// 5000 x 4000 twips.
constexpr int kDesignWidthTwips = 5000;
constexpr int kDesignHeightTwips = 4000;
constexpr int kTimerIntervalMs = 500;

using platform::twipsToPixels;

void paintBlack(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QTimer *timer(QObject *parent, const QString &name)
{
    auto *t = new QTimer(parent);
    t->setObjectName(name);
    t->setInterval(kTimerIntervalMs);
    return t;
}

} // namespace

VideoWindow::VideoWindow(QWidget *parent)
    // No title bar: the picture is the whole window, moved by dragging it and resized by
    // its edges. An ordinary top-level window: window managers keep a tool window off the
    // taskbar whatever it asks, and the presence options may give this one a button.
    : QWidget(parent, Qt::FramelessWindowHint)
{
    // Without a taskbar button until its presence option gives it one.
    windowing::changeWindowStyle(*this, windowing::AppWindow, 0, false);
    setObjectName(QStringLiteral("videoWindow"));
    setWindowTitle(QStringLiteral("Zirbel_视频窗口"));
    paintBlack(this);
    resize(twipsToPixels(kDesignWidthTwips), twipsToPixels(kDesignHeightTwips));
    // Centred across the screen, 200 twips from its top.
    const int screenTwips = int(std::lround(screen()->geometry().width() * 1440.0 / logicalDpiX()));
    rememberedGeometry = QRect(int(std::lround((screenTwips - kDesignWidthTwips) / 2.0)), 200,
                               kDesignWidthTwips, kDesignHeightTwips);
    // The window itself starts there: the refresh timer takes the remembered geometry from
    // the window's place on every tick, also before the window is first shown.
    move(twipsToPixels(rememberedGeometry.x()), twipsToPixels(rememberedGeometry.y()));

    videoSurface = new QWidget(this);
    videoSurface->setObjectName(QStringLiteral("videoSurface"));
    videoSurface->setAttribute(Qt::WA_NativeWindow);
    paintBlack(videoSurface);
    // Character keys reach the player's key handler while the picture has the focus.
    videoSurface->setFocusPolicy(Qt::StrongFocus);
    videoSurface->setGeometry(0, 0, width(), height());
    videoSurface->setMouseTracking(true);
    videoSurface->setAcceptDrops(true);
    videoSurface->installEventFilter(this);
    m_drag = new WindowDrag(*this);

    positionTimer = timer(this, QStringLiteral("positionTimer"));
    refreshTimer = timer(this, QStringLiteral("refreshTimer"));
    refreshTimer->start();

    file = new QMenu(QStringLiteral("file"), this);
    file->setObjectName(QStringLiteral("file"));
    menus::buildMenu(file, menus::fileMenu());
    opensel = new QMenu(QStringLiteral("打开选择"), this);
    opensel->setObjectName(QStringLiteral("opensel"));
    menus::buildMenu(opensel, menus::openselMenu());
}

void VideoWindow::showAtRememberedGeometry()
{
    const double tppX = 1440.0 / logicalDpiX();
    const double tppY = 1440.0 / logicalDpiY();
    const QRect &g = rememberedGeometry;
    show();
    // The remembered geometry is the outer frame.
    const QRect frame = frameGeometry();
    const QSize chrome = frame.size() - size();
    move(twipsToPixels(g.x(), tppX), twipsToPixels(g.y(), tppY));
    resize(twipsToPixels(g.width(), tppX) - chrome.width(),
           twipsToPixels(g.height(), tppY) - chrome.height());
}

void VideoWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    videoSurface->setGeometry(rect());
    emit resized();
}

void VideoWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    emit closeRequested();
}

void VideoWindow::moveEvent(QMoveEvent *event)
{
    m_drag->windowMoved();
    QWidget::moveEvent(event);
}

Qt::Edges VideoWindow::edgesAt(QPoint point) const
{
    return edgesNear(size(), point, kFrameWidth);
}

bool VideoWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != videoSurface)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            emit pictureMenuRequested();
            return true;
        }
        if (mouse->button() != Qt::LeftButton || !movable)
            return false;
        const Qt::Edges edges = edgesAt(mouse->position().toPoint());
        if (edges && windowHandle() && windowHandle()->startSystemResize(edges))
            return true;
        m_drag->start(mouse, 0);
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_drag->follow(mouse))
            return true;
        const Qt::Edges edges = movable ? edgesAt(mouse->position().toPoint()) : Qt::Edges();
        if (const std::optional<Qt::CursorShape> shape = resizeCursor(edges))
            videoSurface->setCursor(*shape);
        else
            videoSurface->unsetCursor();
        return false;
    }
    case QEvent::MouseButtonRelease:
        return m_drag->end(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            emit pictureDoubleClicked();
            return true;
        }
        return false;
    case QEvent::DragEnter:
        static_cast<QDropEvent *>(event)->acceptProposedAction();
        return true;
    case QEvent::Drop:
        emit droppedOnPicture(static_cast<QDropEvent *>(event));
        return true;
    default:
        return false;
    }
}

QFileDialog *VideoWindow::fileDialog()
{
    if (!m_fileDialog) {
        m_fileDialog = new QFileDialog(this);
        m_fileDialog->setObjectName(QStringLiteral("fileDialog"));
        m_fileDialog->setWindowRole(m_fileDialog->objectName());
        // Qt's own dialog on every desktop: a path typed into its name box is taken as it
        // stands, folders and all.
        m_fileDialog->setOption(QFileDialog::DontUseNativeDialog, true);
        // A name typed with its completion list open leaves that list on the screen after
        // the dialog has closed, where it takes the next key or click: it goes with the
        // dialog.
        connect(m_fileDialog, &QDialog::finished, m_fileDialog, [this] {
            const QList<QCompleter *> completers = m_fileDialog->findChildren<QCompleter *>();
            for (QCompleter *completer : completers) {
                if (completer->popup())
                    completer->popup()->hide();
            }
        });
    }
    return m_fileDialog;
}

} // namespace zirbel
