/*
 * Binds the video window's menu items and window signals to the commands below, which act on the
 * window, on the device commands for Movie and on the settings. Two item states steer them. The
 * full item's text tells full screen (kRestoreCaption) from normal. The hideplay item's tag tells
 * shown ("0") from hidden (anything else). m_normalGeometry keeps the window's place across full
 * screen.
 */
#include "playback/ui/videocommands.h"

#include "menus/ui/menubuilder.h"
#include "platform/mcidevice.h"
#include "playback/destination.h"
#include "playback/playbackview.h"
#include "playback/ui/videowindow.h"
#include "settings/settingsmodel.h"
#include "windowing/ui/trayicons.h"

#include <QAction>
#include <QScreen>

namespace zirbel::playback {

const QString VideoCommands::kFullCaption = QStringLiteral("全屏        Esc");
const QString VideoCommands::kRestoreCaption = QStringLiteral("恢复        Esc");

namespace {

const QString kHideCaption = QStringLiteral("隐藏播放");
const QString kShowCaption = QStringLiteral("显示视窗");

void enable(QAction *item, bool enabled)
{
    if (item)
        item->setEnabled(enabled);
}

} // namespace

VideoCommands::VideoCommands(Needs needs, QObject *parent)
    : QObject(parent)
    , m_needs(std::move(needs))
{
    VideoWindow &window = m_needs.window;
    // Wraps a member pointer so that each named item runs that member on this object.
    const auto on = [this, &window](const char *name, void (VideoCommands::*command)()) {
        menus::onItem(&window, QString::fromLatin1(name), this,
                      [this, command] { (this->*command)(); });
    };
    on("full", &VideoCommands::full);
    on("wsize", &VideoCommands::wsize);
    on("hideplay", &VideoCommands::hideplay);
    on("percentsize", &VideoCommands::percentsize);
    on("ontop", &VideoCommands::ontop);
    // Closing the window from the window system hides it like the hide command.
    connect(&window, &VideoWindow::closeRequested, this, [this] {
        // Only a shown window (tag "0") gets hidden, so a close while it is already hidden does
        // nothing. The window refuses the close itself in either case.
        if (menus::tag(m_needs.items.hideplay) == QLatin1String("0"))
            hideplay();
    });
    connect(&window, &VideoWindow::resized, this, &VideoCommands::placePicture);
    connect(&window, &VideoWindow::pictureMenuRequested, this, [this] {
        if (m_needs.showMainPopup)
            m_needs.showMainPopup();
    });
    connect(&window, &VideoWindow::pictureDoubleClicked, this, [this] {
        if (m_needs.toggleMainWindow)
            m_needs.toggleMainWindow();
    });
    // The window joins the topmost band as its setting says.
    if (m_needs.restoreTopmost)
        m_needs.restoreTopmost();
}

void VideoCommands::full()
{
    QAction *item = m_needs.items.full;
    if (!item)
        return;
    VideoWindow &window = m_needs.window;
    // The caption is the only full-screen flag: changing kFullCaption's text, or setting the
    // item's text elsewhere, changes which branch runs.
    if (item->text() == kFullCaption) {
        // The whole screen, above any panel: the window has no frame to keep.
        window.movable = false;
        // Saved before the window grows, so that leaveFullScreen can put it back.
        m_normalGeometry = window.geometry();
        // Where no window manager takes the full-screen state the window covers the screen
        // by its own size (a change of size afterwards would end the state).
        window.setGeometry(window.screen()->geometry());
        window.showFullScreen();
        item->setText(kRestoreCaption);
    } else {
        leaveFullScreen();
    }
}

void VideoCommands::leaveFullScreen()
{
    m_needs.window.showNormal();
    // A default QRect is invalid, so a window that never filled the screen keeps whatever geometry
    // showNormal leaves it.
    if (m_normalGeometry.isValid())
        m_needs.window.setGeometry(m_normalGeometry);
    m_needs.window.movable = true;
    if (m_needs.items.full)
        m_needs.items.full->setText(kFullCaption);
}

void VideoCommands::wsize()
{
    // Leaves full screen first, so the window is normal and movable before it takes the video's
    // size.
    if (m_needs.items.full && m_needs.items.full->text() == kRestoreCaption)
        leaveFullScreen();
    m_needs.mci.mciSendString(QStringLiteral("Put Movie window"));
    // The picture box now has the video's own size; the window takes it as its outer size.
    QString source;
    // A nonzero reply is a device error. The window then keeps its size, as it also does when the
    // source size comes out empty.
    if (m_needs.mci.mciSendString(QStringLiteral("Where Movie source"), &source) != 0)
        return;
    const QSize own = sourceSize(source);
    if (own.isEmpty())
        return;
    VideoWindow &window = m_needs.window;
    // The resize reaches resizeEvent, which refits the picture box and emits resized, so
    // placePicture sends the new destination.
    window.resize(own);
    window.videoSurface->move(0, 0);
}

void VideoCommands::hideplay()
{
    const menus::CommandItems &items = m_needs.items;
    VideoWindow &window = m_needs.window;
    // Example: tag "0" hides the window, shows kShowCaption, disables full and wsize and sets tag
    // "1". Tag "1" shows the window normally, resets full's caption, enables both items, sets tag
    // "0" and reapplies the taskbar presence.
    const bool hidden = menus::tag(items.hideplay) != QLatin1String("0");
    if (hidden) {
        window.showNormal();
        window.movable = true;
        if (items.full)
            items.full->setText(kFullCaption);
    } else {
        window.hide();
    }
    const QString caption = hidden ? kHideCaption : kShowCaption;
    if (items.hideplay)
        items.hideplay->setText(caption);
    if (m_needs.setHidePlayTip)
        m_needs.setHidePlayTip(caption);
    enable(items.full, hidden);
    enable(items.wsize, hidden);
    menus::setTag(items.hideplay, hidden ? QStringLiteral("0") : QStringLiteral("1"));
    if (hidden && m_needs.applyMainTaskbarButton)
        m_needs.applyMainTaskbarButton();
}

void VideoCommands::percentsize()
{
    QAction *item = m_needs.items.percentsize;
    if (!item)
        return;
    // The choice has already flipped the check mark, so the picture is placed again and the new
    // checked state is saved.
    placePicture();
    if (m_needs.saveProportional)
        m_needs.saveProportional(item->isChecked());
}

void VideoCommands::ontop()
{
    settings::SettingsModel &settings = m_needs.settings;
    // The setting is turned over first, so restoreTopmost and saveOnTop both see the new value.
    settings.setVideoAlwaysOnTop(!settings.videoAlwaysOnTop());
    if (m_needs.restoreTopmost)
        m_needs.restoreTopmost();
    if (m_needs.saveOnTop)
        m_needs.saveOnTop(settings.videoAlwaysOnTop());
}

void VideoCommands::placePicture()
{
    // The picture box fills the window's client rectangle before the device is told where to draw.
    m_needs.window.videoSurface->setGeometry(m_needs.window.rect());
    m_needs.mci.mciSendString(QStringLiteral("put Movie destination") +
                              m_needs.view.destinationSuffix());
}

void VideoCommands::trayMessage(int message)
{
    switch (message) {
    case windowing::TrayIcons::LeftUp:
        // Shown again whatever the flag said.
        menus::setTag(m_needs.items.hideplay, QStringLiteral("1"));
        hideplay();
        break;
    case windowing::TrayIcons::RightUp:
        if (m_needs.showMainPopup)
            m_needs.showMainPopup();
        break;
    default:
        break;
    }
}

} // namespace zirbel::playback
