#include "lyrics/ui/lyricwindow.h"

#include "lyrics/lyricsync.h"
#include "menus/menutree.h"
#include "menus/ui/menubuilder.h"
#include "platform/units.h"
#include "skin/ui/windowdrag.h"
#include "windowing/ui/windowstyle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QCursor>
#include <QEasingCurve>
#include <QFontMetrics>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace zirbel {
namespace {

// Where the window first opens, in twips.
constexpr int kDesignLeftTwips = 3990;
constexpr int kDesignTopTwips = 1230;
constexpr int kDesignWidthTwips = 3975;
constexpr int kDesignHeightTwips = 4455;
constexpr int kMenuSquareTwips = 160;
constexpr int kTimerIntervalMs = 500;
// How long the strip eases to the next centred line; the banner glides for a whole tick.
constexpr int kStripMotionMs = 280;
// The border a press resizes the window by, in pixels.
constexpr int kResizeBorder = 5;
// Line labels reach far beyond any window's right edge; the strip clips them.
constexpr int kLineWidth = 8192;

using platform::twipsToPixels;

QWidget *picture(QWidget *widget, const char *name, const QColor &background)
{
    widget->setObjectName(QString::fromLatin1(name));
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    return widget;
}

void setBackground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

} // namespace

LyricWindow::LyricWindow(QWidget *parent)
    // No title bar, no minimise or maximise button. An ordinary top-level window without a
    // taskbar button: window managers keep a tool window off the taskbar and may refuse to
    // minimise it, and a desktop without a notification area needs both (LyricCommands).
    : QWidget(parent, Qt::FramelessWindowHint)
{
    windowing::changeWindowStyle(*this, windowing::AppWindow, 0, false);
    setObjectName(QStringLiteral("lyricWindow"));
    setWindowTitle(QStringLiteral("Zirbel_歌词SHOW"));
    move(twipsToPixels(kDesignLeftTwips), twipsToPixels(kDesignTopTwips));
    resize(twipsToPixels(kDesignWidthTwips), twipsToPixels(kDesignHeightTwips));
    setMinimumSize(2 * twipsToPixels(kMenuSquareTwips), 2 * twipsToPixels(kMenuSquareTwips));

    QWidget *const surface = clientSurface = picture(new QWidget(this), "clientSurface", Qt::black);
    // The surface drags the window, and its pointer says so.
    surface->setCursor(Qt::SizeAllCursor);
    surface->setAcceptDrops(true);
    surface->setMouseTracking(true);
    surface->installEventFilter(this);

    QWidget *const strip = contentStrip =
        picture(new LyricStrip(labels, surface), "contentStrip", Qt::black);
    // Presses, double-clicks and drops on the strip and its labels are the surface's.
    strip->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Created after the strip so that it stays above it while the strip scrolls.
    menuSquare = picture(new QWidget(surface), "menuSquare", palette().color(QPalette::WindowText));
    menuSquare->setCursor(Qt::ArrowCursor);
    menuSquare->setToolTip(QStringLiteral("文件菜单(File)"));
    menuSquare->setGeometry(0, 0, twipsToPixels(kMenuSquareTwips), twipsToPixels(kMenuSquareTwips));
    menuSquare->installEventFilter(this);

    m_style.font = font();
    m_style.flippedFont = font();
    m_style.flippedFont.setBold(!font().bold());
    m_style.normal = QColor(0, 0xC0, 0);
    labels.push_back(std::make_unique<LyricLabel>(m_style, *strip, 0));
    labels.front()->adjustSize();

    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("lyricTimer"));
    timer->setInterval(kTimerIntervalMs);

    lyricMenu = new QMenu(QStringLiteral("文件(&F)"), this);
    lyricMenu->setObjectName(QStringLiteral("lyricfile"));
    lyricMenu->setWindowRole(lyricMenu->objectName());
    menus::buildMenu(lyricMenu, menus::lyricFileMenu());

    m_stripMotion = new QPropertyAnimation(strip, "pos", this);
    m_stripMotion->setDuration(kStripMotionMs);
    m_stripMotion->setEasingCurve(QEasingCurve::OutCubic);
    m_headerMotion = new QVariantAnimation(this);
    m_headerMotion->setDuration(kTimerIntervalMs);
    connect(m_headerMotion, &QVariantAnimation::valueChanged, this, [this](const QVariant &left) {
        LyricLabel &header = *labels.front();
        header.move(QPoint(left.toInt(), header.y()));
    });

    m_drag = new WindowDrag(*this);

    strip->setGeometry(0, 0, width(), height());
    layoutControls();
}

LyricWindow::~LyricWindow() = default;

double LyricWindow::twipsPerPixelX() const
{
    return 1440.0 / logicalDpiX();
}

double LyricWindow::twipsPerPixelY() const
{
    return 1440.0 / logicalDpiY();
}

QColor LyricWindow::toColor(lyrics::ColorRef color) const
{
    if (color & lyrics::kSystemColor) {
        // The system colours the design uses: window text and the window itself.
        switch (color & 0xFF) {
        case 5:
            return palette().color(QPalette::Base);
        case 8:
            return palette().color(QPalette::WindowText);
        case 15:
            return palette().color(QPalette::Button);
        default:
            return palette().color(QPalette::WindowText);
        }
    }
    return QColor(lyrics::redOf(color), lyrics::greenOf(color), lyrics::blueOf(color));
}

lyrics::ColorRef LyricWindow::toColorRef(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return lyrics::colorRef(rgb.red(), rgb.green(), rgb.blue());
}

QColor LyricWindow::backColor() const
{
    return contentStrip->palette().color(QPalette::Window);
}

void LyricWindow::setBackColor(const QColor &color)
{
    setBackground(contentStrip, color);
    setBackground(clientSurface, color);
}

void LyricWindow::clearLines()
{
    settle();
    labels.front()->move(QPoint(0, 0));
    m_headerLeftTwips = 0;
    labels.resize(1);
    contentStrip->update();
}

void LyricWindow::rebuildLabels(const lyrics::FoundLyric &lyric,
                                const lyrics::LyricAppearance &appearance)
{
    m_showsLyric = lyric.origin != lyrics::LyricOrigin::None;
    // The settings are applied before the lines are laid out, so the layout uses the
    // heights the lines are drawn with.
    QFont chosen = font();
    chosen.setFamily(appearance.fontName);
    // The font selection keeps the window's size for a size of 0 (or any other size a
    // font cannot have).
    if (appearance.fontSize > 0)
        chosen.setPointSizeF(appearance.fontSize);
    chosen.setBold(appearance.fontBold);
    chosen.setItalic(appearance.fontItalic);
    chosen.setUnderline(appearance.fontUnderline);
    chosen.setStrikeOut(appearance.fontStrikethru);
    m_style.font = chosen;
    m_style.flippedFont = chosen;
    m_style.flippedFont.setBold(!chosen.bold());
    m_style.normal = toColor(appearance.foreColor);
    m_highlightColor = toColor(appearance.nowColor);
    setBackColor(toColor(appearance.backColor));

    LyricLabel *top = labels.front().get();
    top->setText(lyric.sheet.header);
    top->setColor(QColor());
    top->setFlipped(false);
    top->adjustSize();
    if (m_showsLyric) {
        m_headerLeftTwips = lyrics::kHeaderLeft;
        placeHeader();
        // Without timed lines the highlight stays on the header, above the untimed lines.
        QStringList texts;
        for (const QString &entry : std::as_const(timedLines))
            texts.append(entry.mid(entry.indexOf(u']') + 1));
        if (timedLines.isEmpty())
            texts = lyric.sheet.untimed;
        labels.reserve(std::size_t(texts.size()) + 1);
        for (qsizetype d = 0; d < texts.size(); ++d) {
            auto label = std::make_unique<LyricLabel>(m_style, *contentStrip, int(d) + 1);
            label->setText(texts.at(d));
            labels.push_back(std::move(label));
        }
    }
    layoutLines();
    contentStrip->update();
}

void LyricWindow::setLabelFont(const QFont &font, const QColor &normal)
{
    m_style.font = font;
    m_style.flippedFont = font;
    m_style.flippedFont.setBold(!font.bold());
    m_style.normal = normal;
    // Every label takes the font and the colour, the highlighted one included, until the
    // next tick highlights it again.
    for (const int index : {0, m_highlighted}) {
        if (index < int(labels.size())) {
            labels[std::size_t(index)]->setColor(QColor());
            labels[std::size_t(index)]->setFlipped(false);
        }
    }
    labels.front()->adjustSize();
    layoutLines();
    contentStrip->update();
}

// The lines below the header, the strip's height to let the last one reach the centre.
void LyricWindow::layoutLines()
{
    QWidget *strip = contentStrip;
    const double tppY = twipsPerPixelY();
    const LyricLabel *top = labels.front().get();
    const int lineHeight = QFontMetrics(m_style.font).height();
    const std::vector<double> heights(labels.size() - 1, lineHeight * tppY);
    const std::vector<double> tops = lyrics::lineTops(top->y() * tppY, heights);
    const int left = twipsToPixels(lyrics::kLineLeft, twipsPerPixelX());
    for (std::size_t d = 1; d < labels.size(); ++d)
        labels[d]->setGeometry(
            QRect(left, int(std::lround(tops[d - 1] / tppY)), kLineWidth, lineHeight));
    const LyricLabel *last = labels.back().get();
    const double height = lyrics::stripHeight(last->y() * tppY, last->height() * tppY,
                                              clientSurface->height() * tppY);
    strip->resize(width(), int(std::lround(height / tppY)));
}

void LyricWindow::tick(const QString &now)
{
    const double tppY = twipsPerPixelY();
    const double innerHeight = clientSurface->height() * tppY;
    LyricLabel *header = labels.front().get();
    if (!m_showsLyric) {
        setStripTop(
            twipsToPixels(lyrics::bannerStripTop(innerHeight, header->height() * tppY), tppY),
            false);
        const double tppX = twipsPerPixelX();
        const double next = lyrics::nextBannerLeft(m_headerLeftTwips, header->width() * tppX,
                                                   contentStrip->width() * tppX);
        // The banner glides on; its jump back to the right edge is immediate.
        setHeaderLeft(next, next < m_headerLeftTwips);
        return;
    }

    // The label of the last tick goes back to the header's look (the header itself takes
    // its own boldness here, so a highlighted header alternates).
    const bool headerFlipped = header->isFlipped();
    if (m_highlighted < int(labels.size())) {
        LyricLabel *previous = labels[std::size_t(m_highlighted)].get();
        previous->setColor(QColor());
        previous->setFlipped(headerFlipped);
    }
    const int k = lyrics::highlightIndex(timedLines, now);
    LyricLabel *current = labels[std::size_t(std::min<int>(k, int(labels.size()) - 1))].get();
    current->setColor(m_highlightColor);
    current->setFlipped(!header->isFlipped());
    if (k == 0)
        current->adjustSize();
    m_highlighted = k;
    const int top =
        lyrics::centredStripTop(innerHeight, current->height() * tppY, current->y() * tppY);
    setStripTop(twipsToPixels(top, tppY), true);
}

void LyricWindow::setStripTop(int topPixels, bool smooth)
{
    QWidget *strip = contentStrip;
    const QPoint target(0, topPixels);
    if (target == m_stripTarget && m_stripMotion->state() == QAbstractAnimation::Running)
        return;
    m_stripTarget = target;
    m_stripMotion->stop();
    if (!smooth || !isVisible() || strip->pos() == target) {
        strip->move(target);
        return;
    }
    m_stripMotion->setStartValue(strip->pos());
    m_stripMotion->setEndValue(target);
    m_stripMotion->start();
}

void LyricWindow::setHeaderLeft(double twips, bool smooth)
{
    m_headerLeftTwips = twips;
    m_headerMotion->stop();
    LyricLabel *header = labels.front().get();
    const int target = twipsToPixels(twips, twipsPerPixelX());
    if (!smooth || !isVisible()) {
        header->move(QPoint(target, header->y()));
        return;
    }
    m_headerMotion->setStartValue(header->x());
    m_headerMotion->setEndValue(target);
    m_headerMotion->start();
}

void LyricWindow::placeHeader()
{
    m_headerMotion->stop();
    LyricLabel *header = labels.front().get();
    header->move(QPoint(twipsToPixels(m_headerLeftTwips, twipsPerPixelX()), header->y()));
}

void LyricWindow::settle()
{
    if (m_stripMotion->state() == QAbstractAnimation::Running) {
        m_stripMotion->stop();
        contentStrip->move(m_stripTarget);
    }
    if (m_headerMotion->state() == QAbstractAnimation::Running)
        placeHeader();
}

void LyricWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

// The surface fills the window and the strip its width; the strip's top and height
// belong to the timer and the lyric rebuild. The header comes back to 300 twips.
void LyricWindow::layoutControls()
{
    QWidget *strip = contentStrip;
    clientSurface->setGeometry(rect());
    strip->setGeometry(0, strip->y(), width(), strip->height());
    m_headerLeftTwips = lyrics::kHeaderLeft;
    placeHeader();
}

void LyricWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    emit closeRequested();
}

Qt::Edges LyricWindow::edgesAt(QPoint p) const
{
    return edgesNear(size(), p, kResizeBorder);
}

bool LyricWindow::eventFilter(QObject *watched, QEvent *event)
{
    const bool onSquare = watched == menuSquare;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        if (onSquare) {
            emit mainPopupRequested();
            // The popup may have taken the release; only a button still held drags.
            if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
                return true;
        } else if (const Qt::Edges edges =
                       edgesAt(mapFromGlobal(mouse->globalPosition().toPoint()));
                   edges && windowHandle() && windowHandle()->startSystemResize(edges)) {
            return true;
        }
        m_drag->start(mouse, 0);
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_drag->follow(mouse))
            return true;
        if (!onSquare) {
            const Qt::Edges edges = edgesAt(mapFromGlobal(mouse->globalPosition().toPoint()));
            // The surface's own pointer says it drags; near the border it resizes.
            clientSurface->setCursor(resizeCursor(edges).value_or(Qt::SizeAllCursor));
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_drag->end(mouse))
            return true;
        if (mouse->button() == Qt::RightButton && !onSquare) {
            emit lyricMenuRequested();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            emit toggleMainWindowRequested();
            return true;
        }
        break;
    case QEvent::DragEnter: {
        auto *drag = static_cast<QDragEnterEvent *>(event);
        if (drag->mimeData()->hasUrls())
            drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (drop->mimeData()->hasUrls()) {
            drop->acceptProposedAction();
            emit filesDropped(drop->mimeData()->urls());
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zirbel
