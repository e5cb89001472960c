#include "lyrics/ui/lyricwindow.h"

#include "menus/menutree.h"
#include "menus/ui/menubuilder.h"
#include "platform/objectnames.h"
#include "platform/units.h"

#include <QColor>
#include <QCursor>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QTimer>

namespace zirbel {
namespace {

// Where the window first opens, in twips.
constexpr int kDesignLeftTwips = 3990;
constexpr int kDesignTopTwips = 1230;
constexpr int kDesignWidthTwips = 3975;
constexpr int kDesignHeightTwips = 4455;
constexpr int kMenuSquareTwips = 160;
// Every resize brings the header back to this distance from the left edge.
constexpr int kHeaderLeftTwips = 300;
constexpr int kTimerIntervalMs = 500;

using platform::arrayName;
using platform::twipsToPixels;

QWidget *picture(QWidget *parent, int index, const QColor &background)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(arrayName("Picture1", index));
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    return widget;
}

QListWidget *hiddenList(QWidget *parent, const QString &name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setVisible(false);
    return list;
}

} // namespace

LyricWindow::LyricWindow(QWidget *parent)
    // No title bar, no minimise or maximise button, no taskbar button.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Zirbel_歌词SHOW"));
    move(twipsToPixels(kDesignLeftTwips), twipsToPixels(kDesignTopTwips));
    resize(twipsToPixels(kDesignWidthTwips), twipsToPixels(kDesignHeightTwips));

    QWidget *surface = picture(this, 1, Qt::black);
    // The surface drags the window, and its pointer says so.
    surface->setCursor(Qt::SizeAllCursor);
    surface->setAcceptDrops(true);

    QWidget *strip = picture(surface, 0, Qt::black);
    strip->setCursor(Qt::ArrowCursor);

    // Created after the strip so that it stays above it while the strip scrolls.
    QWidget *menuSquare = picture(surface, 2, palette().color(QPalette::WindowText));
    menuSquare->setCursor(Qt::ArrowCursor);
    menuSquare->setToolTip(QStringLiteral("文件菜单(File)"));
    menuSquare->setGeometry(0, 0, twipsToPixels(kMenuSquareTwips), twipsToPixels(kMenuSquareTwips));

    Picture1 = {strip, surface, menuSquare};

    auto *header = new QLabel(strip);
    header->setObjectName(arrayName("Label1", 0));
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::WindowText, QColor(0, 0xC0, 0));
    header->setPalette(headerPalette);
    header->adjustSize();
    Label1.push_back(header);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimerIntervalMs);

    List1 = hiddenList(this, QStringLiteral("List1"));
    List2 = hiddenList(this, QStringLiteral("List2"));

    lyricfile = new QMenu(QStringLiteral("文件(&F)"), this);
    lyricfile->setObjectName(QStringLiteral("lyricfile"));
    menus::buildMenu(lyricfile, menus::lyricFileMenu());

    strip->setGeometry(0, 0, width(), height());
    layoutControls();
}

void LyricWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

// The surface fills the window and the strip its width; the strip's top and height
// belong to the timer and the lyric rebuild.
void LyricWindow::layoutControls()
{
    QWidget *strip = Picture1[0];
    Picture1[1]->setGeometry(rect());
    strip->setGeometry(0, strip->y(), width(), strip->height());
    Label1.front()->move(twipsToPixels(kHeaderLeftTwips), Label1.front()->y());
}

} // namespace zirbel
