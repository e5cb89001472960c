#include "shell/ui/settingscommands.h"

#include "app/optionfile.h"
#include "menus/ui/menubuilder.h"
#include "shell/ui/presence.h"
#include "shell/ui/settingsdialog.h"
#include "skin/ui/bar.h"
#include "windowing/ui/stacking.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace zirbel::shell {

SettingsCommands::SettingsCommands(Needs needs)
    : m_needs(std::move(needs))
{
    SettingsDialog &dialog = m_needs.dialog;
    connect(dialog.Command1[2], &QPushButton::clicked, this, [this] {
        ApplySettings();
        if (m_needs.associationsChanged)
            m_needs.associationsChanged();
    });
    connect(&dialog, &SettingsDialog::closeRequested, this, &SettingsCommands::ApplySettings);
    for (QButtonGroup *group : {dialog.mainPresenceOptions(), dialog.videoPresenceOptions()})
        connect(group, &QButtonGroup::idClicked, &m_needs.presence, &Presence::ApplyPresence);
    for (int k = 0; k < 3; ++k) {
        Bar *slider = dialog.Slider1[size_t(k)];
        connect(slider, &Bar::clicked, this, [this, k] { applyIcon(k); });
        connect(slider, &Bar::mouseReleased, this, [this, k] { applyIcon(k); });
    }
    connect(dialog.List2, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { skinClicked(m_needs.dialog.List2->row(item)); });
}

void SettingsCommands::connectItems(QWidget *videoWindow)
{
    menus::onItem(videoWindow, QStringLiteral("options"), this, [this] {
        SettingsDialog &dialog = m_needs.dialog;
        dialog.show();
        dialog.raise();
        dialog.activateWindow();
    });
}

void SettingsCommands::ApplySettings()
{
    SettingsDialog &dialog = m_needs.dialog;
    const OptionFile &options = m_needs.options;
    const bool mainOnTop = dialog.Check1[0]->isChecked();
    const bool videoOnTop = dialog.Check1[1]->isChecked();
    windowing::setStaysOnTop(m_needs.mainWindow, mainOnTop);
    windowing::setStaysOnTop(m_needs.videoWindow, videoOnTop);
    if (m_needs.ontop)
        m_needs.ontop->setChecked(videoOnTop);
    m_needs.stacking.RestoreTopmost();

    for (size_t i = 0; i < dialog.Check1.size(); ++i)
        options.writeInt(option::Check[i], dialog.Check1[i]->isChecked() ? 1 : 0);

    m_needs.presence.reapplyAll();

    for (size_t k = 0; k < dialog.Slider1.size(); ++k)
        options.writeInt(option::Slider[k], dialog.Slider1[k]->value());

    if (dialog.Option1[8]->isChecked()) {
        options.write(option::SearchScope, QStringLiteral("8"));
        options.write(option::SearchTarget, dialog.Combo1->currentText());
    } else {
        options.write(option::SearchScope, QStringLiteral("9"));
        options.write(option::SearchTarget, dialog.Text1->text());
    }
    options.write(option::MenuCount, dialog.Text2->text());
    options.write(option::Seepix, dialog.Text3->text());

    if (m_needs.RegisterTypes)
        m_needs.RegisterTypes(dialog.List1->selectedItems().isEmpty() ? 0 : 1);
    dialog.hide();
}

void SettingsCommands::applyIcon(int k)
{
    SettingsDialog &dialog = m_needs.dialog;
    const QListWidgetItem *entry = dialog.List3->item(dialog.Slider1[size_t(k)]->value());
    if (!entry)
        return;
    const QIcon icon(m_needs.skinsEntry(entry->text()));
    if (icon.isNull())
        return;
    dialog.Image1[size_t(k)]->setPixmap(icon.pixmap(32, 32));
    if (k == 0)
        m_needs.mainWindow.setWindowIcon(icon);
    else if (k == 1)
        m_needs.videoWindow.setWindowIcon(icon);
}

void SettingsCommands::skinClicked(int row)
{
    const QListWidgetItem *entry = m_needs.dialog.List2->item(row);
    if (!entry)
        return;
    m_needs.options.write(option::SkinLogo, entry->text());
    m_needs.options.writeInt(option::SkinIndex, row);
    m_needs.loadSkin(entry->text());
}

} // namespace zirbel::shell
