#pragma once

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace zirbel {

class Bar;

// The settings dialog Form3. Created hidden at start-up and never unloaded: its controls
// are the live settings that every part of the player reads when it acts.
//
// On the left a picture, the five page labels and the OK button; on the right five pages
// at the same place, one visible at a time:
//   0 parameters:       Check1 0..6 and 8
//   1 display:          Option1 0..3, Slider1(0), Image1(0); Option1 4..7, Slider1(1), Image1(1)
//   2 file association: List1, Command1 0 and 1, Check1(7), Slider1(2), Image1(2)
//   3 other options:    Text3; Text2, Check1(9); Option1(8), Combo1, Option1(9), Text1
//   4 interface skin:   List2
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget *parent = nullptr);

    // Three exclusive sets of option buttons, each button's id its index in Option1:
    // the main window's presence (0..3), the video window's presence (4..7) and the disk
    // search's scope (8 one drive, 9 folders).
    QButtonGroup *mainPresenceOptions() const { return m_mainPresence; }
    QButtonGroup *videoPresenceOptions() const { return m_videoPresence; }
    QButtonGroup *searchScopeOptions() const { return m_searchScope; }

    QLabel *Image0 = nullptr;
    std::array<QLabel *, 5> Label0{};
    std::array<QGroupBox *, 5> Frame0{};

    std::array<QCheckBox *, 10> Check1{};
    std::array<QRadioButton *, 10> Option1{};
    // Icon pickers: each value indexes the icon list List3.
    std::array<Bar *, 3> Slider1{};
    // Previews of the icons the sliders pick.
    std::array<QLabel *, 3> Image1{};

    // Folders of the disk search joined by "|", entries per column of the list menu, and
    // the strip the auto-hidden main window leaves visible.
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    // The drive of the disk search: a mount point or "所有硬盘" (all of them).
    QComboBox *Combo1 = nullptr;

    // The 28 file types to associate (multi-select, a check box per entry), the skin list
    // and the hidden icon list; start-up fills the last two from the skins folder.
    QListWidget *List1 = nullptr;
    QListWidget *List2 = nullptr;
    QListWidget *List3 = nullptr;

    // Select all types, select no type, OK.
    std::array<QPushButton *, 3> Command1{};

    // Shows page i and highlights its label: a click on the page label Label0(i).
    void showPage(int i);
    int currentPage() const;

signals:
    // The dialog is never closed from its frame (nor by Esc): the attempt asks for the
    // settings to be applied, which hides it.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createLeftColumn();
    void createParametersPage(QWidget *page);
    void createDisplayPage(QWidget *page);
    void createAssociationPage(QWidget *page);
    void createOtherOptionsPage(QWidget *page);
    void createSkinPage(QWidget *page);
    // One presence group of the display page: the four options from index first, with
    // the icon slider and preview of the window concerned.
    void createPresenceGroup(QWidget *page, const QString &title, int top, int first, int slider,
                             QButtonGroup *options);

    QButtonGroup *m_mainPresence = nullptr;
    QButtonGroup *m_videoPresence = nullptr;
    QButtonGroup *m_searchScope = nullptr;
};

} // namespace zirbel
