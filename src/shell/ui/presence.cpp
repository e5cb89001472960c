#include "shell/ui/presence.h"

#include "app/optionfile.h"
#include "shell/settingsrules.h"
#include "shell/ui/settingsdialog.h"
#include "shell/ui/windowstyle.h"
#include "windowing/ui/trayicons.h"

#include <QRadioButton>
#include <QWidget>

namespace zirbel::shell {
namespace {

const char *const kMainTip = "Zirbel";
const char *const kVideoTip = "Zirbel视频窗口";

} // namespace

Presence::Presence(Needs needs)
    : m_needs(std::move(needs))
{}

void Presence::ApplyPresence(int option)
{
    if (option < 0 || option > 7)
        return;
    const PresenceRule rule = presenceRule(option);
    QWidget &window = rule.videoWindow ? m_needs.videoWindow : m_needs.mainWindow;
    const bool trayAvailable = m_needs.trayAvailable();

    // A taskbar button can only be given or taken while the window is on show; AppButton
    // applies it again when the window comes back.
    const bool shown = rule.videoWindow ? !m_needs.videoHidden() && m_needs.videoHasPicture()
                                        : !m_needs.mainHidden();
    if (shown) {
        if (keepsTaskbarButton(rule, trayAvailable))
            ChangeWindowStyle(window, 0, AppWindow, true);
        else
            ChangeWindowStyle(window, AppWindow, 0, true);
    }

    if (!rule.trayIcon) {
        m_needs.trayIcons.SetTrayIcon(windowing::TrayIcons::Delete, &window, {}, {});
    } else if (trayAvailable && (!rule.videoWindow || m_needs.videoHasPicture())) {
        m_needs.trayIcons.SetTrayIcon(windowing::TrayIcons::Add, &window, window.windowIcon(),
                                      QString::fromUtf8(rule.videoWindow ? kVideoTip : kMainTip));
    }

    for (int i = 0; i < 8; ++i) {
        if (m_needs.dialog.Option1[size_t(i)]->isChecked())
            m_needs.options.writeInt(i > 3 ? option::VideoPresence : option::MainPresence, i);
    }
}

int Presence::storedOption(bool video) const
{
    // A value outside the window's own options (a missing key reads 0) is its first one.
    const int first = video ? 4 : 0;
    int option = first;
    m_needs.options.readInt(video ? option::VideoPresence : option::MainPresence, option);
    return option < first || option > first + 3 ? first : option;
}

void Presence::AppButton()
{
    for (const bool video : {false, true}) {
        const int option = storedOption(video);
        m_needs.dialog.Option1[size_t(option)]->setChecked(true);
        ApplyPresence(option);
    }
}

void Presence::reapplyAll()
{
    ApplyPresence(3);
    ApplyPresence(storedOption(false));
    ApplyPresence(7);
    ApplyPresence(storedOption(true));
}

bool Presence::minimiseKeepsWindowOnTaskbar() const
{
    const auto &options = m_needs.dialog.Option1;
    if (options[0]->isChecked())
        return true;
    // Without a notification area a window meant to live there keeps its taskbar button.
    return !m_needs.trayAvailable() && (options[1]->isChecked() || options[2]->isChecked());
}

} // namespace zirbel::shell
