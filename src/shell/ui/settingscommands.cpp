/*
 * Ties the settings dialog to the player. The dialog is built on its first showing and owned
 * through m_dialog, and its controls are wired so that presence buttons, icon sliders and skin
 * clicks act at once. applySettings copies the dialog into the settings model and then pushes
 * every setting to the windows, the stacking order and the option file. Closing the dialog only
 * hides it, so the same object serves every later showing.
 */
#include "shell/ui/settingscommands.h"

#include "menus/ui/menubuilder.h"
#include "settings/optionfile.h"
#include "settings/settingsmodel.h"
#include "shell/ui/presence.h"
#include "shell/ui/settingsdialog.h"
#include "skin/ui/bar.h"
#include "windowing/ui/stacking.h"

#include <QAction>
#include <QButtonGroup>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace zirbel::shell {

using settings::SettingsModel;

SettingsCommands::SettingsCommands(Needs needs)
    : m_needs(std::move(needs))
{}

SettingsCommands::~SettingsCommands() = default;

void SettingsCommands::makeDialog()
{
    // Made once only; showDialog makes it only while m_dialog is empty.
    m_dialog = std::make_unique<SettingsDialog>();
    SettingsDialog &dialog = *m_dialog;
    // OK also tells the desktop that associations changed; the close box applies the settings
    // without that step.
    connect(dialog.okButton, &QPushButton::clicked, this, [this] {
        applySettings();
        if (m_needs.associationsChanged)
            m_needs.associationsChanged();
    });
    connect(&dialog, &SettingsDialog::closeRequested, this, &SettingsCommands::applySettings);
    // A presence option is kept and applied at its click, OK or not.
    for (QButtonGroup *group : {dialog.mainPresenceGroup(), dialog.videoPresenceGroup()}) {
        // The ids of the buttons are the option numbers the dialog gave them, 0..3 for the main
        // window and 4..7 for the video window.
        connect(group, &QButtonGroup::idClicked, this, [this](int option) {
            m_needs.settings.choosePresence(option);
            m_needs.presence.applyPresence(option);
        });
    }
    // The icon follows the slider at once; the settings keep it on OK.
    for (int k = 0; k < SettingsModel::kIcons; ++k) {
        Bar *slider = dialog.iconSliders[size_t(k)];
        // A click and a mouse release both apply the slider's current value, so the icon follows
        // both clicks on the track and the end of a drag.
        const auto apply = [this, k, slider] {
            applyIcon(k, slider->value());
        };
        connect(slider, &Bar::clicked, this, apply);
        connect(slider, &Bar::mouseReleased, this, apply);
    }
    // row(item) turns the clicked item back into its index, because skinClicked stores both the
    // name and the position.
    connect(dialog.skinList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { skinClicked(m_dialog->skinList->row(item)); });
    // Keeps the dialog's controls in step with model changes made elsewhere, such as the
    // choosePresence calls in applyMainTaskbarButton.
    dialog.follow(m_needs.settings);
    // Emitted only on the first showing, after all the wiring is done.
    emit dialogMade(&dialog);
}

void SettingsCommands::connectItems(QWidget *videoWindow)
{
    menus::onItem(videoWindow, QStringLiteral("options"), this, [this] { showDialog(); });
}

SettingsDialog &SettingsCommands::showDialog()
{
    if (!m_dialog)
        makeDialog();
    SettingsDialog &dialog = *m_dialog;
    const SettingsModel &settings = m_needs.settings;
    // Filled again on every showing, so settings changed while the dialog was hidden show up.
    dialog.fillFrom(settings);
    // The previews show the stored icons, not whatever a slider last applied.
    for (int k = 0; k < SettingsModel::kIcons; ++k)
        showPreview(k, settings.icon(SettingsModel::Icon(k)));
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    return dialog;
}

void SettingsCommands::applySettings()
{
    SettingsModel &settings = m_needs.settings;
    // Without a dialog, the model is applied as it stands.
    if (m_dialog)
        m_dialog->writeTo(settings);
    const OptionFile &options = m_needs.options;
    const bool mainOnTop = settings.mainAlwaysOnTop();
    const bool videoOnTop = settings.videoAlwaysOnTop();
    windowing::setStaysOnTop(m_needs.mainWindow, mainOnTop);
    windowing::setStaysOnTop(m_needs.videoWindow, videoOnTop);
    if (m_needs.ontop)
        m_needs.ontop->setChecked(videoOnTop);
    // Runs after both windows' on-top flags have been set.
    m_needs.stacking.restoreTopmost();

    // Each switch is written as 1 or 0 under its own key, in Switch order.
    for (int i = 0; i < SettingsModel::kSwitches; ++i)
        options.writeInt(option::Check[size_t(i)], settings.isOn(SettingsModel::Switch(i)) ? 1 : 0);

    // Presence is replayed from the stored options. The dialog's presence buttons already stored
    // and applied themselves when clicked.
    m_needs.presence.reapplyAll();

    for (int k = 0; k < SettingsModel::kIcons; ++k)
        options.writeInt(option::Slider[size_t(k)], settings.icon(SettingsModel::Icon(k)));

    // Both scopes share the SearchTarget key, so only the active scope's drive or folder text is
    // kept.
    if (settings.searchScope() == SettingsModel::SearchScope::OneDrive) {
        options.write(option::SearchScope, QStringLiteral("8"));
        options.write(option::SearchTarget, settings.searchDrive());
    } else {
        options.write(option::SearchScope, QStringLiteral("9"));
        options.write(option::SearchTarget, settings.searchFolders());
    }
    options.write(option::MenuCount, settings.entriesPerColumnText());
    options.write(option::Seepix, settings.autoHideStripText());

    // An empty type selection passes 0, which removes every association; any selection passes 1.
    if (m_needs.registerTypes)
        m_needs.registerTypes(settings.fileTypes().isEmpty() ? 0 : 1);
    if (m_dialog)
        m_dialog->hide();
}

QIcon SettingsCommands::iconAt(int index) const
{
    const QStringList icons = m_needs.settings.icons();
    // An index outside the list gives a null icon, which the callers take as a reason to change
    // nothing.
    if (index < 0 || index >= icons.size())
        return {};
    return QIcon(m_needs.skinsEntry(icons[index]));
}

void SettingsCommands::showPreview(int k, int index)
{
    const QIcon icon = iconAt(index);
    // An icon that cannot be loaded leaves the previous preview in place rather than blanking it.
    if (m_dialog && !icon.isNull())
        m_dialog->iconPreviews[size_t(k)]->setPixmap(icon.pixmap(32, 32));
}

void SettingsCommands::applyIcon(int k, int index)
{
    const QIcon icon = iconAt(index);
    if (icon.isNull())
        return;
    showPreview(k, index);
    // For k 2, the file-type icon, only the preview changes.
    if (k == SettingsModel::MainIcon)
        m_needs.mainWindow.setWindowIcon(icon);
    else if (k == SettingsModel::VideoIcon)
        m_needs.videoWindow.setWindowIcon(icon);
}

void SettingsCommands::skinClicked(int row)
{
    // A row without an item, such as -1, does nothing.
    const QListWidgetItem *entry = m_dialog->skinList->item(row);
    if (!entry)
        return;
    // The name and the index are written before loadSkin runs.
    m_needs.options.write(option::SkinLogo, entry->text());
    m_needs.options.writeInt(option::SkinIndex, row);
    m_needs.loadSkin(entry->text());
}

} // namespace zirbel::shell
