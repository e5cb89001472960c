#include "playback/ui/videowindow.h"

#include "menus/menutree.h"
#include "menus/ui/menubuilder.h"
#include "platform/units.h"

#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QScreen>
#include <QTimer>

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

QListWidget *hiddenList(QWidget *parent, const QString &name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setVisible(false);
    return list;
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
    // No maximise box, and Qt::Tool keeps the window out of the taskbar until the
    // taskbar presence settings give it a button.
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Zirbel_视频窗口"));
    paintBlack(this);
    resize(twipsToPixels(kDesignWidthTwips), twipsToPixels(kDesignHeightTwips));
    // Centred across the screen, 200 twips from its top.
    const int screenTwips = int(std::lround(screen()->geometry().width() * 1440.0 / logicalDpiX()));
    rememberedGeometry = QRect(int(std::lround((screenTwips - kDesignWidthTwips) / 2.0)), 200,
                               kDesignWidthTwips, kDesignHeightTwips);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAttribute(Qt::WA_NativeWindow);
    paintBlack(Picture1);
    // Character keys reach the player's key handler while the picture has the focus.
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Picture1->setGeometry(0, 0, width(), height());

    List2 = hiddenList(this, QStringLiteral("List2"));

    Timer1 = timer(this, QStringLiteral("Timer1"));
    Timer2 = timer(this, QStringLiteral("Timer2"));
    Timer2->start();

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
    Picture1->setGeometry(rect());
    emit resized();
}

QFileDialog *VideoWindow::CommonDialog1()
{
    if (!m_commonDialog1) {
        m_commonDialog1 = new QFileDialog(this);
        m_commonDialog1->setObjectName(QStringLiteral("CommonDialog1"));
    }
    return m_commonDialog1;
}

} // namespace zirbel
