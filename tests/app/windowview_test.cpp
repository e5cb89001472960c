// The playback rules' view of the real windows, with the presence they are shown under.
#include "app/windowview.h"
#include "playback/ui/videowindow.h"
#include "settings/optionfile.h"
#include "settings/settingsmodel.h"
#include "shell/ui/presence.h"
#include "skin/ui/mainwindow.h"
#include "windowing/ui/trayicons.h"
#include "windowing/ui/windowstyle.h"

#include "support/application.h"
#include "support/scriptedmci.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace zirbel;

namespace {

class WindowViewTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { zirbel::test::ensureApplication<QApplication>(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_presence = std::make_unique<shell::Presence>(
            shell::Presence::Needs{m_settings, m_main, m_video, m_trays, m_options,
                                   [this] { return m_main.hiddenFlag == QLatin1String("1"); },
                                   [] { return false; }, [] { return false; },
                                   [] {
                                       return true;
                                   }});
        m_view = std::make_unique<WindowView>(
            WindowView::Windows{m_main,
                                m_video,
                                m_settings,
                                {},
                                {},
                                {},
                                {},
                                {},
                                [this] {
                                    m_presence->applyMainTaskbarButton();
                                }},
            m_mci, nullptr);
    }

    bool hasButton() const { return windowing::windowStyle(m_main) & windowing::AppWindow; }

    QTemporaryDir m_dir;
    OptionFile m_options{m_dir.filePath(QStringLiteral("option.ini"))};
    MainWindow m_main;
    VideoWindow m_video;
    settings::SettingsModel m_settings;
    windowing::TrayIcons m_trays;
    test::ScriptedMci m_mci;
    std::unique_ptr<shell::Presence> m_presence;
    std::unique_ptr<WindowView> m_view;
};

// The list emptied while the user had hidden the main window: it comes back with the
// taskbar button its presence option gives, also when the option changed meanwhile;
// a window that lives in the notification area stays hidden.
TEST_F(WindowViewTest, AfterStopAndResetTheMainWindowComesBackAsItsPresenceSays)
{
    const struct
    {
        int option;
        bool shown;
        bool button;
    } cases[] = {{0, true, true}, {3, true, false}, {1, false, true}, {2, false, true}};
    for (const auto &c : cases) {
        m_main.show();
        windowing::changeWindowStyle(m_main, 0, windowing::AppWindow, true);
        m_main.hide();
        m_main.hiddenFlag = QStringLiteral("1");
        // Chosen while the window was hidden: its button waits for the next show.
        m_settings.setMainPresence(c.option);
        m_presence->applyPresence(c.option);
        ASSERT_TRUE(hasButton());

        m_view->restoreMainWindowAfterReset();
        EXPECT_EQ(m_main.isVisible(), c.shown) << c.option;
        EXPECT_EQ(m_main.hiddenFlag, c.shown ? QStringLiteral("0") : QStringLiteral("1"))
            << c.option;
        EXPECT_EQ(hasButton(), c.button) << c.option;
    }
}

} // namespace
