/*
 * Implements the playback rules' view on top of the main and video windows. Most calls pass
 * straight to the main window's buttons, labels and sliders, or to the video window. The optional
 * callbacks in Windows carry the tray-icon, taskbar and lyric steps and are skipped when empty.
 * Sizes handed to or kept for the playback side are in twips.
 */
#include "app/windowview.h"

#include "platform/mcidevice.h"
#include "playback/destination.h"
#include "playback/ui/videowindow.h"
#include "settings/settingsmodel.h"
#include "skin/ui/bar.h"
#include "skin/ui/mainwindow.h"

#include <QAction>
#include <QLabel>

#include <cmath>

namespace zirbel {

WindowView::WindowView(Windows windows, platform::MediaCommands &mci, QAction *percentsize)
    : m_windows(windows)
    , m_mci(mci)
    , m_percentsize(percentsize)
{}

void WindowView::setButton(int button, bool enabled, int cell)
{
    m_windows.main.setButton(button, enabled, cell);
}

void WindowView::setPlayModeButton(int mode, const QString &toolTip)
{
    m_windows.main.setPlayMode(mode);
    m_windows.main.buttons[12]->setToolTip(toolTip);
}

void WindowView::setLabelText(int label, const QString &text)
{
    m_windows.main.setLabelText(label, text);
}

void WindowView::setLabelToolTip(int label, const QString &text)
{
    m_windows.main.labels[size_t(label)]->setToolTip(text);
}

void WindowView::setLabelVisible(int label, bool visible)
{
    m_windows.main.labels[size_t(label)]->setVisible(visible);
}

void WindowView::setSliderToolTip(int slider, const QString &text)
{
    m_windows.main.sliders[size_t(slider)]->setThumbToolTip(text);
}

quint64 WindowView::pictureHandle()
{
    return quint64(m_windows.video.videoSurface->winId());
}

QString WindowView::destinationSuffix()
{
    // Without the proportional menu item, or with it unchecked, the suffix is empty and the source
    // query is never sent.
    const bool proportional = m_percentsize && m_percentsize->isChecked();
    if (!proportional)
        return {};
    QString source;
    // The movie's source rectangle comes back as text and goes, with the frame's size in twips, to
    // playback::destinationSuffix.
    m_mci.mciSendString(QStringLiteral("Where Movie source"), &source);
    const VideoWindow &video = m_windows.video;
    // Twips per pixel from the window's logical DPI: at 96 dpi, 1440 / 96 = 15, so an 800 pixel
    // wide frame is 12000 twips.
    const double tppX = 1440.0 / video.logicalDpiX();
    const double tppY = 1440.0 / video.logicalDpiY();
    const QSize outer = video.frameGeometry().size();
    return playback::destinationSuffix(
        true, source, QSizeF(outer.width() * tppX, outer.height() * tppY), tppX, tppY);
}

void WindowView::showVideoWindow()
{
    m_windows.video.showAtRememberedGeometry();
    // Runs after the window is shown, and only when the callback is set.
    if (m_windows.videoShown)
        m_windows.videoShown();
}

void WindowView::hideVideoWindow()
{
    m_windows.video.hide();
    if (m_windows.videoGone)
        m_windows.videoGone();
}

void WindowView::addVideoTrayIcon()
{
    if (m_windows.videoTrayIcon)
        m_windows.videoTrayIcon();
}

void WindowView::setMainWindowText(const QString &text)
{
    m_windows.main.setWindowTitle(text);
}

void WindowView::setVideoWindowText(const QString &text)
{
    m_windows.video.setWindowTitle(text);
}

void WindowView::rememberVideoGeometry()
{
    VideoWindow &video = m_windows.video;
    const double tppX = 1440.0 / video.logicalDpiX();
    const double tppY = 1440.0 / video.logicalDpiY();
    const QRect frame = video.frameGeometry();
    // Kept in twips, rounded to the nearest: at 96 dpi a frame at x = 10 pixels is remembered as
    // 150.
    video.rememberedGeometry =
        QRect(int(std::lround(frame.x() * tppX)), int(std::lround(frame.y() * tppY)),
              int(std::lround(frame.width() * tppX)), int(std::lround(frame.height() * tppY)));
}

bool WindowView::lyricWindowShown() const
{
    // An empty callback counts as not shown.
    return m_windows.lyricShown && m_windows.lyricShown();
}

void WindowView::reloadLyric()
{
    if (m_windows.lyricReg)
        m_windows.lyricReg();
}

void WindowView::restoreMainWindowAfterReset()
{
    MainWindow &main = m_windows.main;
    // A window that lives in the notification area comes back from its icon instead.
    const int presence = m_windows.settings.mainPresence();
    const bool inTray = presence == 1 || presence == 2;
    // Only a main window whose hiddenFlag is "1" and that is not in the tray is shown again. The
    // flag then becomes "0", so a second call does nothing.
    if (main.hiddenFlag != QLatin1String("1") || inTray)
        return;
    main.showNormal();
    main.hiddenFlag = QStringLiteral("0");
    // Its taskbar button as its presence option says, which may have changed while it was
    // hidden.
    if (m_windows.mainShown)
        m_windows.mainShown();
}

} // namespace zirbel
