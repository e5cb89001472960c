#pragma once

#include "settings/settingsmodel.h"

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

// The settings dialog: a view of the settings model, made when it is first shown and
// hidden, never closed, afterwards. Showing it fills it from the model; OK and the close
// box write it back (writeTo); a presence option and the skin list act at once.
//
// On the left a picture, the five page labels and the OK button; on the right five pages
// at the same place, one visible at a time:
//   0 parameters:       the switches but the type registration and the column numbers
//   1 display:          the main window's presence, icon slider and preview; the video
//                       window's
//   2 file association: the type list, select all and none, the type registration at
//                       start, the file types' icon slider and preview
//   3 other options:    the auto-hide strip; entries per column, the column numbers; the
//                       disk search's drive and folders
//   4 interface skin:   the skin list
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    using Model = settings::SettingsModel;

    explicit SettingsDialog(QWidget *parent = nullptr);

    // Three exclusive sets of option buttons: the main window's presence (ids 0..3), the
    // video window's (4..7), each id the presence option it stores, and the disk search's
    // scope (the ids of Model::SearchScope).
    QButtonGroup *mainPresenceGroup() const { return m_mainPresence; }
    QButtonGroup *videoPresenceGroup() const { return m_videoPresence; }
    QButtonGroup *searchScopeGroup() const { return m_searchScope; }

    QLabel *picture = nullptr;
    std::array<QLabel *, 5> pageLabels{};
    std::array<QGroupBox *, 5> pages{};

    // One check box per switch of the model, in the order of Model::Switch.
    std::array<QCheckBox *, Model::kSwitches> switchBoxes{};
    // The eight presence options, each at the index it stores.
    std::array<QRadioButton *, 8> presenceButtons{};
    QRadioButton *oneDriveButton = nullptr;
    QRadioButton *foldersButton = nullptr;
    // Icon pickers, in the order of Model::Icon: each value is a position in the icon list.
    std::array<Bar *, Model::kIcons> iconSliders{};
    // Previews of the icons the sliders pick.
    std::array<QLabel *, Model::kIcons> iconPreviews{};

    QLineEdit *searchFoldersEdit = nullptr;
    QLineEdit *entriesPerColumnEdit = nullptr;
    QLineEdit *autoHideStripEdit = nullptr;
    // The drive of the disk search: a mount point or "所有硬盘" (all of them).
    QComboBox *searchDriveBox = nullptr;

    // The file types to associate (multi-select, a check box per entry) and the skins.
    QListWidget *fileTypeList = nullptr;
    QListWidget *skinList = nullptr;

    QPushButton *selectAllButton = nullptr;
    QPushButton *selectNoneButton = nullptr;
    QPushButton *okButton = nullptr;

    // Shows page i and highlights its label: a click on its page label.
    void showPage(int i);
    int currentPage() const;

    // Every control takes the model's value; the skin list the model's skins, the icon
    // sliders the icon list's range.
    void fillFrom(const Model &model);
    // What OK and the close box keep: every control but the presence options and the skin
    // list, which act at once.
    void writeTo(Model &model) const;
    // While the dialog lives, the settings that change without it (the ontop command, a
    // window's presence applied again) show at once.
    void follow(const Model &model);

signals:
    // The dialog is never closed from its frame (nor by Esc): the attempt asks for the
    // settings to be applied, which hides it.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Selects a presence option of a group, or none (Model::kNoPresence).
    static void selectPresence(QButtonGroup *group, int option);
    void createLeftColumn();
    void createParametersPage(QWidget *page);
    void createDisplayPage(QWidget *page);
    void createAssociationPage(QWidget *page);
    void createOtherOptionsPage(QWidget *page);
    void createSkinPage(QWidget *page);
    // One presence group of the display page: the four options from the presence option
    // first, with the icon slider and preview of the window concerned.
    void createPresenceGroup(QWidget *page, const QString &title, int top, int first,
                             Model::Icon icon, QButtonGroup *options);

    QButtonGroup *m_mainPresence = nullptr;
    QButtonGroup *m_videoPresence = nullptr;
    QButtonGroup *m_searchScope = nullptr;
};

} // namespace zirbel
