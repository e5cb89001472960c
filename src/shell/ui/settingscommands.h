#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QWidget;

namespace zirbel {
class OptionFile;
class SettingsDialog;
} // namespace zirbel
namespace zirbel::settings {
class SettingsModel;
}

namespace zirbel::windowing {
class Stacking;
} // namespace zirbel::windowing

namespace zirbel::shell {

class Presence;

// The settings dialog's commands unit: the options command that makes the dialog on its
// first use and shows it filled from the settings, the icon sliders, the skin list,
// applySettings on OK and on the close box, and the presence option buttons.
class SettingsCommands : public QObject
{
    Q_OBJECT
public:
    struct Needs
    {
        settings::SettingsModel &settings;
        const OptionFile &options;
        // The path of an entry (an icon) of the skins folders, by its name.
        std::function<QString(const QString &name)> skinsEntry;
        QWidget &mainWindow;
        QWidget &videoWindow;
        // The video window's ontop menu item, which carries the video window's on-top mark.
        QAction *ontop;
        windowing::Stacking &stacking;
        Presence &presence;
        // Makes the named skin the current one and loads it.
        std::function<void(const QString &skin)> loadSkin;
        // Registers the selected file types (1) or removes every association (0).
        std::function<void(int flag)> registerTypes;
        // Tells the desktop that file associations changed.
        std::function<void()> associationsChanged;
    };

    explicit SettingsCommands(Needs needs);
    ~SettingsCommands() override;

    // The options item of the video window's menu shows the dialog.
    void connectItems(QWidget *videoWindow);
    // What the options item does: the dialog, made on the first call, filled from the
    // settings and shown.
    SettingsDialog &showDialog();
    // The dialog once made, else null.
    SettingsDialog *existingDialog() const { return m_dialog.get(); }

    // Keeps what the dialog shows in the settings, applies and saves every setting and
    // hides the dialog.
    void applySettings();
    // The icon at position index of the icon list becomes the main window's icon (k 0) or
    // the video window's (k 1) and shows in the dialog's preview k; an icon that cannot
    // be loaded changes nothing.
    void applyIcon(int k, int index);

signals:
    // The dialog was made (once): the player names its window.
    void dialogMade(QWidget *dialog);

private:
    void makeDialog();
    // The icon at a position of the icon list; a null icon where there is none.
    QIcon iconAt(int index) const;
    void showPreview(int k, int index);
    void skinClicked(int row);

    Needs m_needs;
    std::unique_ptr<SettingsDialog> m_dialog;
};

} // namespace zirbel::shell
