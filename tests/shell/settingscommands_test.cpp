// The settings dialog at work over the settings: made on its first show and filled from
// them, its control rules, applySettings, the presence options and the skin list, on the
// offscreen platform.
#include "platform/inifile.h"
#include "settings/optionfile.h"
#include "shell/ui/presence.h"
#include "shell/ui/settingscommands.h"
#include "shell/ui/settingsdialog.h"
#include "skin/ui/bar.h"
#include "support/testsupport.h"
#include "windowing/ui/stacking.h"
#include "windowing/ui/trayicons.h"
#include "windowing/ui/windowstyle.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel;
using settings::SettingsModel;
using shell::Presence;
using windowing::TrayIcons;

namespace {

// Sends a press and a release with the same key and text straight to the widget, so its key
// handling sees one whole keystroke.
void type(QWidget *box, Qt::Key key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &release);
}

// The key code is the upper-case character's code point, which is what Qt::Key uses for letters;
// digits and '-' map to themselves, and the text carries the character as typed.
void typeText(QWidget *box, const QString &text)
{
    for (const QChar c : text)
        type(box, Qt::Key(c.toUpper().unicode()), QString(c));
}

// A left press at (2, 2) and then a release with no button held, so widgets that act on release
// see a complete click.
void click(QWidget *widget)
{
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Presence and SettingsCommands share one settings model, one option file in a fresh folder, both
// windows, the tray and the stacking. The lambdas read the bool fields at call time, so tests flip
// them between calls, and the three desktop callbacks log lines to m_done.
class SettingsCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // The option file lives in the temporary folder, so each test starts without saved
        // options.
        m_options = std::make_unique<OptionFile>(m_folder.filePath(QStringLiteral("option.ini")));
        m_ontop.setCheckable(true);
        m_main.setWindowIcon(QIcon(QPixmap(16, 16)));
        m_video.setWindowIcon(QIcon(QPixmap(16, 16)));
        m_presence = std::make_unique<Presence>(Presence::Needs{
            m_settings, m_main, m_video, m_tray, *m_options, [this] { return m_mainHidden; },
            [this] { return m_videoHidden; }, [this] { return m_videoPicture; },
            [this] {
                return m_trayAvailable;
            }});
        // The second Need joins the folder and a name with '/'; the three callbacks log "skin
        // <name>", "register <flag>" and "associations changed".
        m_commands = std::make_unique<shell::SettingsCommands>(shell::SettingsCommands::Needs{
            m_settings, *m_options,
            [this](const QString &name) { return m_folder.path() + u'/' + name; }, m_main, m_video,
            &m_ontop, m_stacking, *m_presence,
            [this](const QString &skin) { m_done << QStringLiteral("skin ") + skin; },
            [this](int flag) { m_done << QStringLiteral("register %1").arg(flag); },
            [this] {
                m_done << QStringLiteral("associations changed");
            }});
    }

    // Reads one key back from the file on disk, so a check sees what was saved rather than what
    // the model holds.
    QString ini(const char *section, const char *key) const
    {
        return platform::readIni(m_options->path(), QLatin1String(section), QLatin1String(key));
    }

    // The tests treat the AppWindow bit of a window's style as that window having a taskbar
    // button.
    bool hasButton(const QWidget &window) const
    {
        return windowing::windowStyle(window) & windowing::AppWindow;
    }

    // showDialog makes the dialog on its first call and returns the same one after that, as the
    // first test checks.
    SettingsDialog &dialog() { return m_commands->showDialog(); }

    QTemporaryDir m_folder;
    std::unique_ptr<OptionFile> m_options;
    SettingsModel m_settings;
    QWidget m_main;
    QWidget m_video;
    QAction m_ontop{nullptr};
    windowing::TrayIcons m_tray;
    windowing::Stacking m_stacking;
    bool m_mainHidden = false;
    bool m_videoHidden = false;
    bool m_videoPicture = true;
    bool m_trayAvailable = true;
    QStringList m_done;
    std::unique_ptr<Presence> m_presence;
    std::unique_ptr<shell::SettingsCommands> m_commands;
};

TEST_F(SettingsCommandsTest, TheDialogIsMadeOnItsFirstShowFilledFromTheSettings)
{
    EXPECT_EQ(m_commands->existingDialog(), nullptr);
    m_settings.setAutoHide(true);
    m_settings.setAutoHideStripText(QStringLiteral("40"));
    m_settings.setEntriesPerColumnText(QStringLiteral("12"));
    m_settings.setMainPresence(2);
    m_settings.setVideoPresence(5);
    m_settings.setSearchScope(SettingsModel::SearchScope::Folders);
    m_settings.setSearchFolders(QStringLiteral("/srv/音乐/"));
    m_settings.setIcons({QStringLiteral("a.ico"), QStringLiteral("b.ico")});
    m_settings.setVideoIcon(1);
    m_settings.setFileTypes({3, 13});
    m_settings.setSkins({QStringLiteral("Aqua"), QStringLiteral("Graphite")});

    SettingsDialog &shown = dialog();
    EXPECT_EQ(m_commands->existingDialog(), &shown);
    EXPECT_TRUE(shown.isVisible());
    // Only AutoHide was switched on, so every other switch box must be clear.
    for (int i = 0; i < SettingsModel::kSwitches; ++i)
        EXPECT_EQ(shown.switchBoxes[size_t(i)]->isChecked(), i == SettingsModel::AutoHide) << i;
    EXPECT_EQ(shown.autoHideStripEdit->text(), QStringLiteral("40"));
    EXPECT_EQ(shown.entriesPerColumnEdit->text(), QStringLiteral("12"));
    // Buttons 0 to 3 are the main window's presence and 4 to 7 the video window's, so main 2 and
    // video 5 are both checked.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(shown.presenceButtons[size_t(i)]->isChecked(), i == 2 || i == 5) << i;
    EXPECT_TRUE(shown.foldersButton->isChecked());
    EXPECT_EQ(shown.searchFoldersEdit->text(), QStringLiteral("/srv/音乐/"));
    // Two icons give a slider running 0 to 1, one below the number of icons.
    EXPECT_EQ(shown.iconSliders[SettingsModel::VideoIcon]->max(), 1);
    EXPECT_EQ(shown.iconSliders[SettingsModel::VideoIcon]->value(), 1);
    EXPECT_EQ(shown.fileTypeList->selectedItems().size(), 2);
    EXPECT_TRUE(shown.fileTypeList->item(13)->isSelected());
    ASSERT_EQ(shown.skinList->count(), 2);
    EXPECT_EQ(shown.skinList->item(1)->text(), QStringLiteral("Graphite"));

    // What the dialog shows is kept only by OK or the close box; the ontop command and a
    // window's presence applied again show at once.
    shown.switchBoxes[SettingsModel::ScrollTitle]->setChecked(true);
    shown.entriesPerColumnEdit->setText(QStringLiteral("9"));
    EXPECT_FALSE(m_settings.scrollTitle());
    EXPECT_EQ(m_settings.entriesPerColumnText(), QStringLiteral("12"));
    m_settings.setVideoAlwaysOnTop(true);
    m_settings.setMainPresence(0);
    EXPECT_TRUE(shown.switchBoxes[SettingsModel::VideoAlwaysOnTop]->isChecked());
    EXPECT_TRUE(shown.presenceButtons[0]->isChecked());
    EXPECT_TRUE(shown.switchBoxes[SettingsModel::ScrollTitle]->isChecked()) << "still pending";

    // Shown again, the one dialog shows the settings anew.
    shown.hide();
    m_settings.setAutoHide(false);
    EXPECT_EQ(&dialog(), &shown);
    EXPECT_FALSE(shown.switchBoxes[SettingsModel::AutoHide]->isChecked());
    EXPECT_FALSE(shown.switchBoxes[SettingsModel::ScrollTitle]->isChecked());
    EXPECT_EQ(shown.entriesPerColumnEdit->text(), QStringLiteral("12"));
}

TEST_F(SettingsCommandsTest, TheNumberBoxesTakeDigitsOnlyAndApplyTheirRulesAsTyped)
{
    QLineEdit *count = dialog().entriesPerColumnEdit;
    count->clear();
    // An emptied count box falls back to 30 without any key being typed.
    EXPECT_EQ(count->text(), QStringLiteral("30")) << "emptied, it reads 30 at once";
    count->selectAll();
    // Only the digits 7, 0, 0, 0, 0 get in; 70000 is over 65535, so the box holds 65535.
    typeText(count, QStringLiteral("7a0x000"));
    EXPECT_EQ(count->text(), QStringLiteral("65535")) << "70000 ends as 65535, letters dropped";
    type(count, Qt::Key_Backspace);
    EXPECT_EQ(count->text(), QStringLiteral("65535")) << "Backspace is dropped";
    // From the start, five Deletes remove all five digits, and the emptied box shows 30 again.
    count->setCursorPosition(0);
    for (int i = 0; i < 5; ++i)
        type(count, Qt::Key_Delete);
    EXPECT_EQ(count->text(), QStringLiteral("30")) << "Delete works";

    QLineEdit *seepix = dialog().autoHideStripEdit;
    seepix->selectAll();
    // Only 6, 0 and 0 get in, and 600 is shown as 500.
    typeText(seepix, QStringLiteral("6-0 0"));
    EXPECT_EQ(seepix->text(), QStringLiteral("500"));
}

TEST_F(SettingsCommandsTest, APageLabelShowsItsPageAloneAndTheTypeButtonsSelectAllOrNone)
{
    SettingsDialog &view = dialog();
    // Clicking label 3 shows page 3 alone and colours only that label (0, 0, 192); the loop covers
    // all five pages.
    click(view.pageLabels[3]);
    EXPECT_EQ(view.currentPage(), 3);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(!view.pages[size_t(i)]->isHidden(), i == 3) << i;
        EXPECT_EQ(view.pageLabels[size_t(i)]->palette().color(QPalette::WindowText) ==
                      QColor(0, 0, 192),
                  i == 3)
            << i;
    }
    // Every type, the old 28 and today's after them.
    ASSERT_GT(view.fileTypeList->count(), 28);
    view.selectAllButton->click();
    EXPECT_EQ(view.fileTypeList->selectedItems().size(), view.fileTypeList->count());
    view.selectNoneButton->click();
    EXPECT_TRUE(view.fileTypeList->selectedItems().isEmpty());
}

TEST_F(SettingsCommandsTest, OkAndTheCloseBoxKeepApplyAndSaveEverythingAndOnlyOkTellsTheDesktop)
{
    // Three icons let the third slider take the value 2.
    m_settings.setIcons(
        {QStringLiteral("a.ico"), QStringLiteral("b.ico"), QStringLiteral("c.ico")});
    SettingsDialog &view = dialog();
    for (int i : {0, 1, 3, 9})
        view.switchBoxes[size_t(i)]->setChecked(true);
    view.iconSliders[2]->setValue(2);
    view.foldersButton->setChecked(true);
    view.searchFoldersEdit->setText(QStringLiteral("/srv/音乐/|/srv/视频/"));
    view.entriesPerColumnEdit->setText(QStringLiteral("12"));
    view.autoHideStripEdit->setText(QStringLiteral("40"));
    view.fileTypeList->item(13)->setSelected(true);
    // Before OK neither the model nor the saved file has changed.
    EXPECT_FALSE(m_settings.mainAlwaysOnTop()) << "nothing is kept before OK";
    EXPECT_EQ(m_settings.fileTypeIcon(), 0);
    EXPECT_EQ(ini("check", "Check0"), QStringLiteral("0"));

    // OK logs the register call and then the associations change, in that order, and hides the
    // dialog.
    view.okButton->click();
    EXPECT_EQ(m_done,
              (QStringList{QStringLiteral("register 1"), QStringLiteral("associations changed")}));
    EXPECT_TRUE(view.isHidden());
    EXPECT_TRUE(m_ontop.isChecked()) << "the ontop item carries the video window's setting";
    // Each of the ten switches is kept in the model and saved as Check0 to Check9, with "1" for
    // ticked.
    for (int i = 0; i < 10; ++i) {
        const bool ticked = i == 0 || i == 1 || i == 3 || i == 9;
        EXPECT_EQ(m_settings.isOn(SettingsModel::Switch(i)), ticked) << i;
        EXPECT_EQ(ini("check", QStringLiteral("Check%1").arg(i).toLatin1().constData()),
                  ticked ? QStringLiteral("1") : QStringLiteral("0"))
            << i;
    }
    EXPECT_EQ(m_settings.fileTypeIcon(), 2);
    EXPECT_EQ(m_settings.fileTypes(), QList<int>{13});
    EXPECT_EQ(m_settings.searchScope(), SettingsModel::SearchScope::Folders);
    EXPECT_EQ(m_settings.autoHideStrip(), 40);
    EXPECT_EQ(m_settings.entriesPerColumn(), 12);
    // The 2 set on iconSliders[2] is saved under slider3.
    EXPECT_EQ(ini("slider", "slider3"), QStringLiteral("2"));
    // The folders scope is saved as option3 = 9, and the drive scope below as 8.
    EXPECT_EQ(ini("options", "option3"), QStringLiteral("9"));
    EXPECT_EQ(ini("options", "text"), QStringLiteral("/srv/音乐/|/srv/视频/"));
    EXPECT_EQ(ini("menu", "count"), QStringLiteral("12"));
    EXPECT_EQ(ini("window", "seepix"), QStringLiteral("40"));

    // The close box: refused, the same is kept, applied and saved, no word to the desktop.
    m_done.clear();
    // The dialog is shown again before the close so the changes below are made in a visible
    // dialog.
    dialog();
    view.switchBoxes[9]->setChecked(false);
    view.oneDriveButton->setChecked(true);
    view.fileTypeList->clearSelection();
    QCloseEvent close;
    QApplication::sendEvent(&view, &close);
    // The close event is refused, yet the dialog is hidden; the changes are kept and saved, and
    // only the register call is logged, without the associations change.
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(view.isHidden());
    EXPECT_EQ(m_done, QStringList{QStringLiteral("register 0")});
    EXPECT_FALSE(m_settings.numberListMenuColumns());
    EXPECT_EQ(ini("check", "Check9"), QStringLiteral("0"));
    EXPECT_EQ(ini("options", "option3"), QStringLiteral("8"));
    EXPECT_EQ(ini("options", "text"), view.searchDriveBox->currentText());
    EXPECT_EQ(m_settings.searchDrive(), view.searchDriveBox->currentText());
}

TEST_F(SettingsCommandsTest, EachPresenceOptionGivesItsWindowItsButtonAndIcon)
{
    const struct
    {
        // Options 0 to 3 set the main window and 4 to 7 the video window, with the same pattern in
        // each group: button only, icon only, both, neither.
        int option;
        bool button;
        bool icon;
    } cases[] = {
        {0, true, false}, {1, false, true}, {2, true, true}, {3, false, false},
        {4, true, false}, {5, false, true}, {6, true, true}, {7, false, false},
    };
    for (const auto &c : cases) {
        QWidget &window = c.option > 3 ? m_video : m_main;
        QWidget &other = c.option > 3 ? m_main : m_video;
        // The other window's state is taken before the click and must come through unchanged.
        const bool otherButton = hasButton(other);
        const bool otherIcon = m_tray.hasIcon(&other);
        dialog().presenceButtons[size_t(c.option)]->click();
        EXPECT_EQ(hasButton(window), c.button) << c.option;
        EXPECT_EQ(m_tray.hasIcon(&window), c.icon) << c.option;
        EXPECT_EQ(hasButton(other), otherButton) << c.option << ": the other window stays";
        EXPECT_EQ(m_tray.hasIcon(&other), otherIcon) << c.option;
        // A presence click is saved and kept at once, without OK.
        EXPECT_EQ(ini("options", c.option > 3 ? "option2" : "option1"), QString::number(c.option))
            << "written at once";
        EXPECT_EQ(c.option > 3 ? m_settings.videoPresence() : m_settings.mainPresence(), c.option)
            << "kept at once";
    }
}

TEST_F(SettingsCommandsTest, PresenceWaitsForAHiddenWindowAndNeedsAPictureAndATray)
{
    // A hidden main window: the icon changes now, the button when it is shown again.
    SettingsDialog &view = dialog();
    // The main window starts with a button and no icon.
    view.presenceButtons[0]->click();
    m_mainHidden = true;
    // While the main window is hidden, option 1 adds the icon now but leaves the button until
    // applyMainTaskbarButton runs with the window shown again.
    view.presenceButtons[1]->click();
    EXPECT_TRUE(hasButton(m_main));
    EXPECT_TRUE(m_tray.hasIcon(&m_main));
    m_mainHidden = false;
    m_presence->applyMainTaskbarButton();
    EXPECT_FALSE(hasButton(m_main));
    EXPECT_TRUE(view.presenceButtons[1]->isChecked());

    // Without a picture the video window gets no icon; the next video adds it.
    m_videoPicture = false;
    // With no picture, option 5 gives the video window no icon; applyMainTaskbarButton, once a
    // picture exists, adds it without a button.
    view.presenceButtons[5]->click();
    EXPECT_FALSE(m_tray.hasIcon(&m_video));
    m_videoPicture = true;
    m_presence->applyMainTaskbarButton();
    EXPECT_TRUE(m_tray.hasIcon(&m_video));
    EXPECT_FALSE(hasButton(m_video));

    // Without a tray a window meant for it keeps its taskbar button, and minimising it
    // does not hide it.
    m_trayAvailable = false;
    m_tray.removeAll();
    view.presenceButtons[1]->click();
    EXPECT_TRUE(hasButton(m_main));
    EXPECT_FALSE(m_tray.hasIcon(&m_main));
    EXPECT_TRUE(m_presence->minimiseKeepsWindowOnTaskbar());
    m_trayAvailable = true;
    EXPECT_FALSE(m_presence->minimiseKeepsWindowOnTaskbar());
    view.presenceButtons[3]->click();
    EXPECT_FALSE(m_presence->minimiseKeepsWindowOnTaskbar());
}

TEST_F(SettingsCommandsTest, AVideoOpeningWhileItsWindowIsHiddenGetsTheIconItsOptionAsksFor)
{
    const struct
    {
        int option;
        bool trayAvailable;
        bool icon;
    } cases[] = {
        {4, true, false}, {5, true, true}, {6, true, true}, {7, true, false}, {5, false, false},
    };
    // The video window stays hidden throughout; each case removes every icon first, so only
    // addVideoTrayIcon's result is seen.
    m_videoHidden = true;
    for (const auto &c : cases) {
        m_tray.removeAll();
        m_trayAvailable = c.trayAvailable;
        m_settings.setVideoPresence(c.option);
        m_presence->addVideoTrayIcon();
        EXPECT_EQ(m_tray.hasIcon(&m_video), c.icon) << c.option;
        EXPECT_FALSE(m_tray.hasIcon(&m_main)) << c.option;
    }
}

TEST_F(SettingsCommandsTest, AClickInTheSkinListLoadsThatSkinAtOnce)
{
    m_settings.setSkins({QStringLiteral("Aqua"), QStringLiteral("Graphite")});
    SettingsDialog &view = dialog();
    QListWidgetItem *item = view.skinList->item(1);
    ASSERT_NE(item, nullptr);
    // The signal is emitted directly, with no mouse event: the skin loads at once, its name and
    // its index 1 are saved, and the dialog stays open.
    emit view.skinList->itemClicked(item);
    EXPECT_EQ(m_done, QStringList{QStringLiteral("skin Graphite")});
    EXPECT_EQ(ini("skin", "logo"), QStringLiteral("Graphite"));
    EXPECT_EQ(ini("skin", "index"), QStringLiteral("1"));
    EXPECT_TRUE(view.isVisible()) << "without OK";
}

} // namespace
