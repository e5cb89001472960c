/*
 * Builds the frameless skinned player window and lays it out from a skin. The constructor creates
 * the image buttons, three labels, three Bar sliders, a drag handle and a hidden mask label at
 * their design places. loadSkin then places and paints them from the chosen skin's skin.ini, sizes
 * the window to the mask and gives it the outline from the region file. Mouse events on the child
 * parts pass through the event filter: buttons change look through showLook and setButton and emit
 * their action, labels report releases, and the drag handle and the background drive a WindowDrag.
 * Window places are computed in twips and converted to pixels only when the window moves.
 */
#include "skin/ui/mainwindow.h"

#include "platform/inifile.h"
#include "platform/objectnames.h"
#include "platform/units.h"
#include "skin/docking.h"
#include "skin/regionfile.h"
#include "skin/ui/applyregionfile.h"
#include "skin/ui/bar.h"
#include "skin/ui/windowdrag.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <climits>
#include <optional>
#include <utility>

namespace zirbel {

namespace {

// The buttons' design-time tooltips; the play-mode button's is its mode's caption.
constexpr const char *kButtonTips[12] = {
    "文件(&F)",  "列表(&L)",    "隐藏播放",    "最小化", "换脸",      "关闭(Alt+Q)",
    "上一首(Z)", "播放(Space)", "暂停(Space)", "停止",   "下一首(B)", "打开媒体文件(V)",
};

// Design values of each slider by index: its width in twips, given to twipsToPixels, and its
// tooltip.
struct BarDesign
{
    int width;
    const char *tip;
};
constexpr BarDesign kBars[3] = {{855, "播放进度"}, {975, "音量调节"}, {1215, "声道平衡"}};

// An image button shows its cell as it is, also while disabled: the disabled look is a
// cell of the skin, not the style's greyed picture.
class ImageButton : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    // Draws the pixmap unscaled at the top-left corner in place of QLabel's own painting;
    // setButton sizes the button to its picture, so nothing is cut off.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, pixmap());
    }
};

// Inclusive at the right and bottom edges, unlike QRect::contains: on a button 20 pixels wide, a
// release at x = 20 still counts as inside.
bool inside(const QWidget *button, QPoint at)
{
    return at.x() >= 0 && at.y() >= 0 && at.x() <= button->width() && at.y() <= button->height();
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Zirbel"));
    // The size an unskinned window shows until a skin gives it its own.
    resize(360, 120);
    setAutoFillBackground(true);
    setMouseTracking(true);
    setAcceptDrops(true);

    // Each button's mouse events reach eventFilter, and tracking delivers moves with no button
    // held, so hovering can light a button.
    for (int i = 0; i < int(buttons.size()); ++i) {
        QLabel *button = new ImageButton(this);
        button->setObjectName(platform::arrayName("button", i));
        button->setMouseTracking(true);
        button->installEventFilter(this);
        if (i < 12)
            button->setToolTip(QString::fromUtf8(kButtonTips[i]));
        buttons[size_t(i)] = button;
    }
    // Until a skin places them: time and count at the right, the title below the time.
    const QPoint places[3] = {{340, 10}, {20, 45}, {340, 85}};
    for (int i = 0; i < int(labels.size()); ++i) {
        labels[size_t(i)] = new QLabel(this);
        labels[size_t(i)]->setObjectName(platform::arrayName("label", i));
        labels[size_t(i)]->setAttribute(Qt::WA_TranslucentBackground);
        // Labels 0 and 2 are placed by their right edge: they start empty there.
        labels[size_t(i)]->installEventFilter(this);
        // Labels 0 and 2 get an empty rectangle whose right() lies one pixel left of their place,
        // 339 for x = 340, and fitLabel keeps that as the right edge.
        labels[size_t(i)]->setGeometry(QRect(places[i], i == 1 ? QSize(1, 1) : QSize(0, 0)));
    }
    for (int i = 0; i < int(sliders.size()); ++i) {
        Bar *slider = new Bar(this);
        slider->setObjectName(platform::arrayName("slider", i));
        slider->resize(platform::twipsToPixels(kBars[i].width), platform::twipsToPixels(255));
        slider->setThumbWidth(435);
        slider->setThumbHeight(270);
        slider->setThumbToolTip(QString::fromUtf8(kBars[i].tip));
        // Invisible until start-up has restored the playback state.
        slider->setVisible(false);
        connect(slider, &Bar::dropped, this, &MainWindow::droppedOnPlayer);
        sliders[size_t(i)] = slider;
    }
    dragHandle = new QLabel(this);
    dragHandle->setObjectName(QStringLiteral("dragHandle"));
    dragHandle->installEventFilter(this);
    maskPicture = new QLabel(this);
    maskPicture->setObjectName(QStringLiteral("maskPicture"));
    maskPicture->setVisible(false);

    m_drag = new WindowDrag(*this);
    // The tag passed to start tells background drags (1) from handle drags (0); only a finished
    // background drag completes the left press announced by backgroundPressed.
    connect(m_drag, &WindowDrag::finished, this, [this](int fromBackground) {
        if (fromBackground)
            emit backgroundPressDone(Qt::LeftButton);
    });
}

QPointF MainWindow::twipsPerPixel() const
{
    return {1440.0 / logicalDpiX(), 1440.0 / logicalDpiY()};
}

namespace {

// A thumb field as the whole twips the slider takes, fractions cut toward zero; a number no
// int holds (infinity, NaN, 1e300) leaves the thumb as a field that is no number does.
std::optional<int> wholeTwips(const std::optional<double> &twips)
{
    // The bounds are widened by one so that values which truncate into the int range still pass:
    // 2147483647.5 gives INT_MAX.
    if (!twips || !(*twips > double(INT_MIN) - 1 && *twips < double(INT_MAX) + 1))
        return std::nullopt;
    return int(*twips);
}

} // namespace

void MainWindow::loadSkin(const SkinLoad &load)
{
    // Only a window whose hidden flag is "0" and which already carries a skin is hidden while its
    // parts are rearranged; it is shown again at the end.
    const bool reload = hiddenFlag == QLatin1String("0") && skinLoaded == QLatin1String("1");
    if (reload)
        hide();

    // A skin whose folder has no skin.ini falls back to the first listed skin, or to an empty name
    // when no skin is listed.
    if (!QFileInfo(load.files.skinFolder(skinName) + QStringLiteral("skin.ini")).isFile())
        skinName = load.skins.value(0);
    const QString folder = load.files.skinFolder(skinName);
    const QString ini = folder + QStringLiteral("skin.ini");
    const auto read = [&ini](const char *section, const QString &key) {
        return platform::readIni(ini, QString::fromLatin1(section), key);
    };
    const auto image = [&](const char *key) {
        return skin::readPicture(folder + read("skin", QString::fromLatin1(key)));
    };
    const QPointF tpp = twipsPerPixel();
    const auto px = [](double twips, double ratio) {
        return platform::twipsToPixels(twips, ratio);
    };

    // The pictures; one that does not load leaves its element as it was.
    if (const QImage main = image("main"); !main.isNull())
        m_background = QPixmap::fromImage(main);
    // Kept because the region file's freshness is judged against it below.
    const QString maskFile = folder + read("skin", QStringLiteral("mask"));
    if (const QImage mask = skin::readPicture(maskFile); !mask.isNull()) {
        // The mask gives the window its size and is the source scanned into the region file.
        m_mask = mask;
        maskPicture->setPixmap(QPixmap::fromImage(mask));
        maskPicture->adjustSize();
    }
    const std::pair<skin::SpriteSheet *, const char *> sheets[] = {
        {&firstButtonsSheet, "button1"}, {&secondButtonsSheet, "button2"},
        {&playModeSheet, "button3"},     {&thumbSheet, "bar"},
        {&trackSheet, "jdt2"},
    };
    // A sheet's image is replaced only when its picture loads; its cell layout stays as it is.
    for (const auto &[sheet, key] : sheets) {
        if (const QImage picture = image(key); !picture.isNull())
            sheet->setImage(picture);
    }

    // Buttons 0..11 in their normal or, when disabled, their pressed look; the play-mode
    // button shows its mode.
    for (int b = 0; b < 12; ++b)
        showLook(b, buttons[size_t(b)]->isEnabled() ? skin::ButtonLook::Normal
                                                    : skin::ButtonLook::Disabled);
    // The play-mode button's cell depends on the current mode, so that button is left to the
    // caller's showPlayMode, when one is given.
    if (load.showPlayMode)
        load.showPlayMode();

    // Covers all 13 buttons; x and y are applied separately, so a list with only an x field moves
    // a button sideways only.
    for (int b = 0; b < 13; ++b) {
        const QString list = read("button", QStringLiteral("button%1").arg(b));
        QLabel *button = buttons[size_t(b)];
        if (const auto x = skin::numberField(list, 0))
            button->move(px(*x, tpp.x()), button->y());
        if (const auto y = skin::numberField(list, 1))
            button->move(button->x(), px(*y, tpp.y()));
    }

    // For labels 0 and 2 the skin's x is the right edge: after adjustSize, the loop below moves
    // them left by their width, so a right edge at 340 pixels and a width of 60 leave the left at
    // 280.
    for (int i = 0; i < 3; ++i) {
        const skin::LabelStyle style =
            skin::labelStyle(read("label", QStringLiteral("label%1").arg(i)));
        QLabel *label = labels[size_t(i)];
        // std::exchange clears the deferred-fit flag on every load; a label whose text arrived
        // before the first skin load is fitted here only when the skin gives no x.
        if (std::exchange(m_unfitted[size_t(i)], false) && !style.x)
            fitLabel(i);
        if (style.x)
            label->move(px(*style.x, tpp.x()), label->y());
        if (style.y)
            label->move(label->x(), px(*style.y, tpp.y()));
        if (style.colour) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, *style.colour);
            label->setPalette(palette);
        }
        QFont font = label->font();
        if (style.size && *style.size > 0)
            font.setPointSizeF(*style.size);
        if (style.face)
            font.setFamily(*style.face);
        if (style.bold)
            font.setBold(*style.bold);
        label->setFont(font);
        // Sizing to the new font first means the right-edge move below uses the final width.
        label->adjustSize();
    }
    // Labels 0 and 2 are placed by their right edge.
    for (int i : {0, 2})
        labels[size_t(i)]->move(labels[size_t(i)]->x() - labels[size_t(i)]->width(),
                                labels[size_t(i)]->y());
    labels[2]->setToolTip(QStringLiteral("当前媒体文件/总媒体文件"));

    for (int i = 0; i < 3; ++i) {
        const skin::SliderPlace place =
            skin::sliderPlace(read("bar", QStringLiteral("bar%1").arg(i)));
        Bar *slider = sliders[size_t(i)];
        // Thumb values go in as whole twips; a field that is missing or outside the int range
        // keeps the slider's current value.
        if (const auto height = wholeTwips(place.thumbHeight))
            slider->setThumbHeight(*height);
        if (const auto width = wholeTwips(place.thumbWidth))
            slider->setThumbWidth(*width);
        if (const auto top = wholeTwips(place.thumbTop))
            slider->setThumbTop(*top);
        // Starting from the current geometry lets missing fields keep their old values; setHeight
        // and setWidth keep the top-left, while moveLeft and moveTop keep the size.
        QRect geometry = slider->geometry();
        if (place.height)
            geometry.setHeight(px(*place.height, tpp.y()));
        if (place.x)
            geometry.moveLeft(px(*place.x, tpp.x()));
        if (place.y)
            geometry.moveTop(px(*place.y, tpp.y()));
        if (place.width)
            geometry.setWidth(px(*place.width, tpp.x()));
        slider->setGeometry(geometry);
        // Slider i takes cells 2i and 2i+1 of the thumb sheet as its normal and active thumb, so
        // slider 1 uses cells 2 and 3.
        if (const QImage normal = thumbSheet.cell(2 * i); !normal.isNull())
            slider->setThumbPicture(QPixmap::fromImage(normal));
        if (const QImage active = thumbSheet.cell(2 * i + 1); !active.isNull())
            slider->setActiveThumbPicture(QPixmap::fromImage(active));
    }
    // The first slider's track has a picture of its own; sliders 1 and 2 take cells 0 and 1 of the
    // track sheet.
    if (const QImage track = image("jdt1"); !track.isNull())
        sliders[0]->setTrackPicture(QPixmap::fromImage(track));
    for (int i = 1; i < 3; ++i) {
        if (const QImage track = trackSheet.cell(i - 1); !track.isNull())
            sliders[size_t(i)]->setTrackPicture(QPixmap::fromImage(track));
    }

    // The handle's place comes from the [himage] section and its picture from the himage key of
    // the [skin] section.
    const QString handle = read("himage", QStringLiteral("himage"));
    if (const auto x = skin::numberField(handle, 0))
        dragHandle->move(px(*x, tpp.x()), dragHandle->y());
    if (const auto y = skin::numberField(handle, 1))
        dragHandle->move(dragHandle->x(), px(*y, tpp.y()));
    if (const QImage picture = image("himage"); !picture.isNull()) {
        dragHandle->setPixmap(QPixmap::fromImage(picture));
        dragHandle->adjustSize();
    }

    // The window takes the mask's size, then its outline: the region file is scanned from
    // the mask once per skin and read on every later load. (Sizing first lets the outline
    // be cut to the window it belongs to.)
    if (!m_mask.isNull())
        resize(m_mask.size());
    const QString regionFile = load.files.regionFile(skinName);
    // The region file is rebuilt only when a mask has loaded and the file counts as outdated
    // against it; mkpath creates the file's folder first.
    if (!m_mask.isNull() && load.files.regionFileOutdated(regionFile, maskFile)) {
        QDir().mkpath(QFileInfo(regionFile).path());
        skin::buildRegionFile(m_mask, regionFile);
    }
    // Applied on every load; a read failure is not reported and leaves the window's shape as it
    // was.
    applyRegionFile(this, regionFile);

    // The saved place is used only on the first load; it comes after the resize above, so the
    // clamp to the screen works with the skinned size.
    if (skinLoaded == QLatin1String("0") && load.savedPlace)
        moveToTwips(skin::clampToScreen(twipsGeometry(load.savedPlace()), screenTwips()));
    if (reload)
        show();
    skinLoaded = QStringLiteral("1");
    update();
}

const skin::SpriteSheet &MainWindow::sheetOf(int button) const
{
    switch (skin::buttonSheet(button)) {
    case 0:
        return firstButtonsSheet;
    case 1:
        return secondButtonsSheet;
    default:
        return playModeSheet;
    }
}

// The cell is stored even when the sheet has no picture for it; the button is resized to its
// picture, so the hit area tested by inside() matches what is drawn.
void MainWindow::setButton(int k, bool enabled, int cell)
{
    QLabel *button = buttons[size_t(k)];
    button->setEnabled(enabled);
    m_buttonCells[size_t(k)] = cell;
    if (const QImage picture = sheetOf(k).cell(cell); !picture.isNull()) {
        button->setPixmap(QPixmap::fromImage(picture));
        button->resize(picture.size());
    }
}

void MainWindow::setPlayMode(int mode)
{
    m_playMode = mode;
    // The play-mode button is always enabled and shown in its normal look for the new mode.
    setButton(12, true, skin::buttonCell(12, skin::ButtonLook::Normal, mode));
}

void MainWindow::showLook(int button, skin::ButtonLook look)
{
    setButton(button, buttons[size_t(button)]->isEnabled(),
              skin::buttonCell(button, look, m_playMode));
}

void MainWindow::setLabelText(int i, const QString &text)
{
    labels[size_t(i)]->setText(text);
    // Before the first skin load, label positions are only design places, so fitting is deferred
    // to loadSkin.
    if (skinLoaded != QLatin1String("1")) {
        m_unfitted[size_t(i)] = true;
        return;
    }
    fitLabel(i);
}

void MainWindow::fitLabel(int i)
{
    QLabel *label = labels[size_t(i)];
    // Labels 0 and 2 keep their right edge: a label at 280 that is 60 wide ends at 339, and grown
    // to 80 it moves to 260 and still ends at 339. Label 1 keeps its left edge.
    const int right = label->geometry().right();
    label->adjustSize();
    if (i != 1)
        label->move(right - label->width() + 1, label->y());
}

void MainWindow::buttonEvent(int b, QEvent *event)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseMove:
        // Only the first button entered after the background lights up.
        if (hover != QLatin1String("1")) {
            showLook(b, skin::ButtonLook::Hover);
            hover = QStringLiteral("1");
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (mouse->button() == Qt::LeftButton)
            showLook(b, skin::ButtonLook::Pressed);
        break;
    case QEvent::MouseButtonRelease: {
        const bool within = inside(buttons[size_t(b)], mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton) {
            if (within)
                emit buttonAction(b);
            // A button its own action disabled keeps the look the action gave it.
            if (buttons[size_t(b)]->isEnabled())
                showLook(b, skin::ButtonLook::Normal);
        } else if (mouse->button() == Qt::RightButton && within && (b == 11 || b == 12)) {
            // Only buttons 11 and 12 offer a menu, and only when the right button is released over
            // them.
            emit buttonMenu(b);
        }
        // Every release clears the hover flag, so the next button the pointer enters lights up
        // again.
        hover = QStringLiteral("0");
        break;
    }
    default:
        break;
    }
}

void MainWindow::moveOverBackground()
{
    // Moving over the background re-arms hover lighting and returns the buttons to their normal
    // look.
    hover = QStringLiteral("0");
    for (int b = 0; b < 13; ++b) {
        // Buttons that can be disabled are reset only while enabled.
        const bool mayBeDisabled = b == 1 || b == 2 || (b >= 6 && b <= 10);
        // The other buttons get the normal look unconditionally; showLook keeps their enabled
        // state.
        if (!mayBeDisabled || buttons[size_t(b)]->isEnabled())
            showLook(b, skin::ButtonLook::Normal);
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseMove || type == QEvent::MouseButtonPress ||
                       type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease;
    if (!mouse)
        return QWidget::eventFilter(watched, event);
    auto *mouseEvent = static_cast<QMouseEvent *>(event);

    // Mouse events are matched against the buttons, then the labels, then the drag handle;
    // anything else goes to the base filter.
    for (int b = 0; b < int(buttons.size()); ++b) {
        if (watched == buttons[size_t(b)]) {
            // A disabled button's mouse events reach the background instead.
            if (!buttons[size_t(b)]->isEnabled())
                return false;
            buttonEvent(b, event);
            return true;
        }
    }
    for (int i = 0; i < int(labels.size()); ++i) {
        if (watched == labels[size_t(i)]) {
            if (type == QEvent::MouseButtonRelease)
                emit labelReleased(i, mouseEvent->button());
            // Every mouse event on a label is consumed; only a release is reported, with its
            // button.
            return true;
        }
    }
    if (watched == dragHandle) {
        // The handle starts a drag tagged 0, so its end raises no backgroundPressDone; moves and
        // releases go to the drag whatever button is held.
        if (type == QEvent::MouseButtonPress && mouseEvent->button() == Qt::LeftButton)
            m_drag->start(mouseEvent, 0);
        else if (type == QEvent::MouseMove)
            m_drag->follow(mouseEvent);
        else if (type == QEvent::MouseButtonRelease)
            m_drag->end(mouseEvent);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    // The window has mouse tracking, so this runs on every move; when follow returns false, the
    // move counts as hovering over the background.
    if (!m_drag->follow(event))
        moveOverBackground();
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    // backgroundPressed goes out first. A left press starts a background drag, and its
    // backgroundPressDone waits until the drag finishes; other buttons complete at once.
    emit backgroundPressed(event->button());
    if (event->button() == Qt::LeftButton)
        m_drag->start(event, 1);
    else
        emit backgroundPressDone(event->button());
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    // A left release first ends a drag by the background, then counts as its release.
    m_drag->end(event);
    emit backgroundReleased(event->button());
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    m_drag->windowMoved();
    QWidget::moveEvent(event);
}

QRectF MainWindow::twipsGeometry(QPointF topLeft) const
{
    const QPointF tpp = twipsPerPixel();
    return {topLeft, QSizeF(width() * tpp.x(), height() * tpp.y())};
}

QSizeF MainWindow::screenTwips() const
{
    const QPointF tpp = twipsPerPixel();
    const QRect area = screen()->geometry();
    return {area.width() * tpp.x(), area.height() * tpp.y()};
}

void MainWindow::moveToTwips(QPointF topLeft)
{
    const QPointF tpp = twipsPerPixel();
    const QPoint target(platform::twipsToPixels(topLeft.x(), tpp.x()),
                        platform::twipsToPixels(topLeft.y(), tpp.y()));
    // The window moves only when the converted pixel position differs, so a round trip through
    // twips that lands on the same pixel moves nothing.
    if (target != pos())
        move(target);
}

QPointF MainWindow::placeTwips() const
{
    const QPointF tpp = twipsPerPixel();
    return {pos().x() * tpp.x(), pos().y() * tpp.y()};
}

void MainWindow::keepOnScreen()
{
    moveToTwips(skin::clampToScreen(twipsGeometry(placeTwips()), screenTwips()));
}

void MainWindow::autoHideStep(double seepix)
{
    // Skipped while minimised. Otherwise autoHidePosition picks the place from the pointer's
    // global position and seepix, and reports whether the pointer is inside.
    if (isMinimized())
        return;
    const skin::AutoHide step = skin::autoHidePosition(twipsGeometry(placeTwips()), screenTwips(),
                                                       QCursor::pos(), twipsPerPixel(), seepix);
    pointerInside = step.inside ? QStringLiteral("1") : QStringLiteral("0");
    moveToTwips(step.topLeft);
}

QPoint MainWindow::fileMenuPlace() const
{
    const QRect button = buttons[0]->geometry();
    // The menu goes 7 pixels above the button but not above the window's top, then is mapped to
    // the screen: a button whose top is at 5 gives window y 0.
    return mapToGlobal(QPoint(button.left(), std::max(button.top() - 7, 0)));
}

QPoint MainWindow::listMenuPlace(bool keepLeftOnScreen) const
{
    const QRect button = buttons[1]->geometry();
    const QPoint window = pos();
    // The position is the window's place plus the button's, in global coordinates. With
    // keepLeftOnScreen, a window at x -50 puts the menu at x 0, and y never goes below 0.
    const int x = keepLeftOnScreen && window.x() < 0 ? 0 : window.x() + button.left();
    return {x, std::max(window.y() + button.top() - 7, 0)};
}

// The hidden flag follows the window into and out of the minimised state.
void MainWindow::changeEvent(QEvent *event)
{
    // A state change of a window that is neither minimised nor visible leaves the flag as it was.
    if (event->type() == QEvent::WindowStateChange) {
        if (isMinimized())
            hiddenFlag = QStringLiteral("1");
        else if (isVisible())
            hiddenFlag = QStringLiteral("0");
    }
    QWidget::changeEvent(event);
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    // The base paint runs first; the background picture then goes on unscaled at 0,0, beneath the
    // child parts.
    QWidget::paintEvent(event);
    if (!m_background.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_background);
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    emit droppedOnPlayer(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing is refused here; the handler of exitRequested decides whether and how to quit.
    event->ignore();
    emit exitRequested();
}

} // namespace zirbel
