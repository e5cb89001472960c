/*
 * Puts the main window and the video window on the taskbar, in the tray, in both or in neither.
 * applyPresence maps an option through presenceRule, changes the window's taskbar style while it
 * is on show, adds or deletes its tray icon, and then writes both windows' chosen options to the
 * option file. applyMainTaskbarButton and reapplyAll replay the stored options. addVideoTrayIcon
 * adds the video window's icon once a medium with a picture opens.
 */
#include "shell/ui/presence.h"

#include "settings/optionfile.h"
#include "settings/settingsmodel.h"
#include "shell/settingsrules.h"
#include "windowing/ui/trayicons.h"
#include "windowing/ui/windowstyle.h"

#include <QWidget>

namespace zirbel::shell {
namespace {

const char *const kMainTip = "Zirbel";
const char *const kVideoTip = "Zirbel视频窗口";

} // namespace

Presence::Presence(Needs needs)
    : m_needs(std::move(needs))
{}

void Presence::applyPresence(int option)
{
    // Anything outside 0..7 is ignored before any style, icon or file changes.
    if (option < 0 || option > 7)
        return;
    const PresenceRule rule = presenceRule(option);
    QWidget &window = rule.videoWindow ? m_needs.videoWindow : m_needs.mainWindow;
    const bool trayAvailable = m_needs.trayAvailable();

    // A taskbar button can only be given or taken while the window is on show;
    // applyMainTaskbarButton applies it again when the window comes back.
    const bool shown = rule.videoWindow ? !m_needs.videoHidden() && m_needs.videoHasPicture()
                                        : !m_needs.mainHidden();
    if (shown) {
        if (keepsTaskbarButton(rule, trayAvailable))
            windowing::changeWindowStyle(window, 0, windowing::AppWindow, true);
        else
            windowing::changeWindowStyle(window, windowing::AppWindow, 0, true);
    }

    applyTrayIcon(rule, window);

    const settings::SettingsModel &settings = m_needs.settings;
    // A window with no chosen option is not written, so the file keeps its earlier value for it.
    if (settings.mainPresence() != settings::SettingsModel::kNoPresence)
        m_needs.options.writeInt(option::MainPresence, settings.mainPresence());
    if (settings.videoPresence() != settings::SettingsModel::kNoPresence)
        m_needs.options.writeInt(option::VideoPresence, settings.videoPresence());
}

void Presence::applyTrayIcon(const PresenceRule &rule, QWidget &window)
{
    if (!rule.trayIcon) {
        // Deleting happens whether or not a tray exists, so an option without an icon always takes
        // one away.
        m_needs.trayIcons.setTrayIcon(windowing::TrayIcons::Delete, &window, {}, {});
    } else if (m_needs.trayAvailable() && (!rule.videoWindow || m_needs.videoHasPicture())) {
        // An icon is added only where a tray exists, and for the video window only while its
        // medium has a picture; otherwise the icon is left as it was.
        m_needs.trayIcons.setTrayIcon(windowing::TrayIcons::Add, &window, window.windowIcon(),
                                      QString::fromUtf8(rule.videoWindow ? kVideoTip : kMainTip));
    }
}

void Presence::addVideoTrayIcon()
{
    const int option = m_needs.settings.videoPresence();
    // Only video options (4..7) count here; anything else, a missing choice included, adds
    // nothing.
    if (option < 4 || option > 7)
        return;
    const PresenceRule rule = presenceRule(option);
    if (rule.trayIcon)
        applyTrayIcon(rule, m_needs.videoWindow);
}

void Presence::applyMainTaskbarButton()
{
    for (const bool video : {false, true}) {
        // choosePresence runs first, so the settings hold the stored option and the writes at the
        // end of applyPresence store the same value back.
        const int option = settings::SettingsModel::storedPresence(m_needs.options, video);
        m_needs.settings.choosePresence(option);
        applyPresence(option);
    }
}

void Presence::reapplyAll()
{
    using settings::SettingsModel;
    // Options 3 and 7 mean neither for each window. They strip buttons and icons first, so each
    // stored option is applied from a bare state and any icon is added again with the window's
    // current icon.
    applyPresence(3);
    applyPresence(SettingsModel::storedPresence(m_needs.options, false));
    applyPresence(7);
    applyPresence(SettingsModel::storedPresence(m_needs.options, true));
}

bool Presence::minimiseKeepsWindowOnTaskbar() const
{
    const int option = m_needs.settings.mainPresence();
    // Option 0 is taskbar only.
    if (option == 0)
        return true;
    // Without a notification area a window meant to live there keeps its taskbar button.
    return !m_needs.trayAvailable() && (option == 1 || option == 2);
}

} // namespace zirbel::shell
