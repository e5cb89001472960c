// The settings dialog at work: its control rules, ApplySettings, the presence options
// and the skin list, on the offscreen platform.
#include "app/optionfile.h"
#include "platform/inifile.h"
#include "shell/settingsrules.h"
#include "shell/ui/presence.h"
#include "shell/ui/settingscommands.h"
#include "shell/ui/settingsdialog.h"
#include "shell/ui/windowstyle.h"
#include "skin/ui/bar.h"
#include "support/testsupport.h"
#include "windowing/ui/stacking.h"
#include "windowing/ui/trayicons.h"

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
using shell::Presence;
using windowing::TrayIcons;

namespace {

TEST(SettingsRules, TheNumberBoxesEndWithinTheirRanges)
{
    const struct
    {
        const char *typed;
        const char *count;
        const char *seepix;
    } cases[] = {
        {"", "30", ""},
        {"0", "30", "0"},
        {"00", "30", "00"},
        {"7", "7", "7"},
        {"65535", "65535", "500"},
        {"65536", "65535", "500"},
        {"70000", "65535", "500"},
        {"500", "500", "500"},
        {"501", "501", "500"},
        {"600", "600", "500"},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_EQ(shell::menuCountText(typed), QString::fromLatin1(c.count)) << c.typed;
        EXPECT_EQ(shell::seepixText(typed), QString::fromLatin1(c.seepix)) << c.typed;
    }
}

void type(QWidget *box, Qt::Key key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &release);
}

void typeText(QWidget *box, const QString &text)
{
    for (const QChar c : text)
        type(box, Qt::Key(c.toUpper().unicode()), QString(c));
}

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

class SettingsCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_options = std::make_unique<OptionFile>(m_folder.filePath(QStringLiteral("option.ini")));
        m_ontop.setCheckable(true);
        m_main.setWindowIcon(QIcon(QPixmap(16, 16)));
        m_video.setWindowIcon(QIcon(QPixmap(16, 16)));
        m_presence = std::make_unique<Presence>(Presence::Needs{
            m_dialog, m_main, m_video, m_tray, *m_options, [this] { return m_mainHidden; },
            [this] { return m_videoHidden; }, [this] { return m_videoPicture; },
            [this] {
                return m_trayAvailable;
            }});
        m_commands = std::make_unique<shell::SettingsCommands>(shell::SettingsCommands::Needs{
            m_dialog, *m_options,
            [this](const QString &name) { return m_folder.path() + u'/' + name; }, m_main, m_video,
            &m_ontop, m_stacking, *m_presence,
            [this](const QString &skin) { m_done << QStringLiteral("skin ") + skin; },
            [this](int flag) { m_done << QStringLiteral("register %1").arg(flag); },
            [this] {
                m_done << QStringLiteral("associations changed");
            }});
    }

    QString ini(const char *section, const char *key) const
    {
        return platform::ReadIni(m_options->path(), QLatin1String(section), QLatin1String(key));
    }

    bool hasButton(const QWidget &window) const
    {
        return shell::windowStyle(window) & shell::AppWindow;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<OptionFile> m_options;
    SettingsDialog m_dialog;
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

TEST_F(SettingsCommandsTest, TheNumberBoxesTakeDigitsOnlyAndApplyTheirRulesAsTyped)
{
    QLineEdit *count = m_dialog.Text2;
    count->clear();
    EXPECT_EQ(count->text(), QStringLiteral("30")) << "emptied, it reads 30 at once";
    count->selectAll();
    typeText(count, QStringLiteral("7a0x000"));
    EXPECT_EQ(count->text(), QStringLiteral("65535")) << "70000 ends as 65535, letters dropped";
    type(count, Qt::Key_Backspace);
    EXPECT_EQ(count->text(), QStringLiteral("65535")) << "Backspace is dropped";
    count->setCursorPosition(0);
    for (int i = 0; i < 5; ++i)
        type(count, Qt::Key_Delete);
    EXPECT_EQ(count->text(), QStringLiteral("30")) << "Delete works";

    QLineEdit *seepix = m_dialog.Text3;
    seepix->selectAll();
    typeText(seepix, QStringLiteral("6-0 0"));
    EXPECT_EQ(seepix->text(), QStringLiteral("500"));
}

TEST_F(SettingsCommandsTest, APageLabelShowsItsPageAloneAndTheTypeButtonsSelectAllOrNone)
{
    click(m_dialog.Label0[3]);
    EXPECT_EQ(m_dialog.currentPage(), 3);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(!m_dialog.Frame0[size_t(i)]->isHidden(), i == 3) << i;
        EXPECT_EQ(m_dialog.Label0[size_t(i)]->palette().color(QPalette::WindowText) ==
                      QColor(0, 0, 192),
                  i == 3)
            << i;
    }
    // Every type, the old 28 and today's after them.
    ASSERT_GT(m_dialog.List1->count(), 28);
    m_dialog.Command1[0]->click();
    EXPECT_EQ(m_dialog.List1->selectedItems().size(), m_dialog.List1->count());
    m_dialog.Command1[1]->click();
    EXPECT_TRUE(m_dialog.List1->selectedItems().isEmpty());
}

TEST_F(SettingsCommandsTest, OkAndTheCloseBoxApplyAndSaveEverythingAndOnlyOkTellsTheDesktop)
{
    const auto setUp = [this] {
        m_dialog.show();
        for (int i : {0, 1, 3, 9})
            m_dialog.Check1[size_t(i)]->setChecked(true);
        m_dialog.Slider1[2]->setMax(3);
        m_dialog.Slider1[2]->setValue(2);
        m_dialog.Option1[9]->setChecked(true);
        m_dialog.Text1->setText(QStringLiteral("/srv/音乐/|/srv/视频/"));
        m_dialog.Text2->setText(QStringLiteral("12"));
        m_dialog.Text3->setText(QStringLiteral("40"));
        m_dialog.List1->item(13)->setSelected(true);
    };
    setUp();
    m_dialog.Command1[2]->click();
    EXPECT_EQ(m_done,
              (QStringList{QStringLiteral("register 1"), QStringLiteral("associations changed")}));
    EXPECT_TRUE(m_dialog.isHidden());
    EXPECT_TRUE(m_ontop.isChecked()) << "the ontop item carries Check1(1)";
    for (int i = 0; i < 10; ++i) {
        const bool ticked = i == 0 || i == 1 || i == 3 || i == 9;
        EXPECT_EQ(ini("check", QStringLiteral("Check%1").arg(i).toLatin1().constData()),
                  ticked ? QStringLiteral("1") : QStringLiteral("0"))
            << i;
    }
    EXPECT_EQ(ini("slider", "slider3"), QStringLiteral("2"));
    EXPECT_EQ(ini("options", "option3"), QStringLiteral("9"));
    EXPECT_EQ(ini("options", "text"), QStringLiteral("/srv/音乐/|/srv/视频/"));
    EXPECT_EQ(ini("menu", "count"), QStringLiteral("12"));
    EXPECT_EQ(ini("window", "seepix"), QStringLiteral("40"));

    // The close box: refused, the same is applied and saved, no word to the desktop.
    m_done.clear();
    m_dialog.show();
    m_dialog.Check1[9]->setChecked(false);
    m_dialog.Option1[8]->setChecked(true);
    m_dialog.List1->clearSelection();
    QCloseEvent close;
    QApplication::sendEvent(&m_dialog, &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(m_dialog.isHidden());
    EXPECT_EQ(m_done, QStringList{QStringLiteral("register 0")});
    EXPECT_EQ(ini("check", "Check9"), QStringLiteral("0"));
    EXPECT_EQ(ini("options", "option3"), QStringLiteral("8"));
    EXPECT_EQ(ini("options", "text"), m_dialog.Combo1->currentText());
}

TEST_F(SettingsCommandsTest, EachPresenceOptionGivesItsWindowItsButtonAndIcon)
{
    const struct
    {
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
        const bool otherButton = hasButton(other);
        const bool otherIcon = m_tray.hasIcon(&other);
        m_dialog.Option1[size_t(c.option)]->click();
        EXPECT_EQ(hasButton(window), c.button) << c.option;
        EXPECT_EQ(m_tray.hasIcon(&window), c.icon) << c.option;
        EXPECT_EQ(hasButton(other), otherButton) << c.option << ": the other window stays";
        EXPECT_EQ(m_tray.hasIcon(&other), otherIcon) << c.option;
        EXPECT_EQ(ini("options", c.option > 3 ? "option2" : "option1"), QString::number(c.option))
            << "written at once";
    }
}

TEST_F(SettingsCommandsTest, PresenceWaitsForAHiddenWindowAndNeedsAPictureAndATray)
{
    // A hidden main window: the icon changes now, the button when it is shown again.
    m_dialog.Option1[0]->click();
    m_mainHidden = true;
    m_dialog.Option1[1]->click();
    EXPECT_TRUE(hasButton(m_main));
    EXPECT_TRUE(m_tray.hasIcon(&m_main));
    m_mainHidden = false;
    m_presence->AppButton();
    EXPECT_FALSE(hasButton(m_main));
    EXPECT_TRUE(m_dialog.Option1[1]->isChecked());

    // Without a picture the video window gets no icon; the next video adds it.
    m_videoPicture = false;
    m_dialog.Option1[5]->click();
    EXPECT_FALSE(m_tray.hasIcon(&m_video));
    m_videoPicture = true;
    m_presence->AppButton();
    EXPECT_TRUE(m_tray.hasIcon(&m_video));
    EXPECT_FALSE(hasButton(m_video));

    // Without a tray a window meant for it keeps its taskbar button, and minimising it
    // does not hide it.
    m_trayAvailable = false;
    m_tray.removeAll();
    m_dialog.Option1[1]->click();
    EXPECT_TRUE(hasButton(m_main));
    EXPECT_FALSE(m_tray.hasIcon(&m_main));
    EXPECT_TRUE(m_presence->minimiseKeepsWindowOnTaskbar());
    m_trayAvailable = true;
    EXPECT_FALSE(m_presence->minimiseKeepsWindowOnTaskbar());
    m_dialog.Option1[3]->click();
    EXPECT_FALSE(m_presence->minimiseKeepsWindowOnTaskbar());
}

TEST_F(SettingsCommandsTest, AClickInTheSkinListLoadsThatSkinAtOnce)
{
    m_dialog.List2->addItems({QStringLiteral("Aqua"), QStringLiteral("Graphite")});
    m_dialog.show();
    QListWidgetItem *item = m_dialog.List2->item(1);
    emit m_dialog.List2->itemClicked(item);
    EXPECT_EQ(m_done, QStringList{QStringLiteral("skin Graphite")});
    EXPECT_EQ(ini("skin", "logo"), QStringLiteral("Graphite"));
    EXPECT_EQ(ini("skin", "index"), QStringLiteral("1"));
    EXPECT_TRUE(m_dialog.isVisible()) << "without OK";
}

} // namespace
