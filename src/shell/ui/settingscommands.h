#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace zirbel {
class OptionFile;
class SettingsDialog;
} // namespace zirbel

namespace zirbel::windowing {
class Stacking;
} // namespace zirbel::windowing

namespace zirbel::shell {

class Presence;

// The settings dialog's commands unit: the options command that shows it, the icon
// sliders, the skin list, ApplySettings on OK and on the close box, and the presence
// option buttons.
class SettingsCommands : public QObject
{
    Q_OBJECT
public:
    struct Needs
    {
        SettingsDialog &dialog;
        const OptionFile &options;
        // The path of an entry (an icon) of the skins folders, by its name.
        std::function<QString(const QString &name)> skinsEntry;
        QWidget &mainWindow;
        QWidget &videoWindow;
        // The video window's ontop menu item, which carries Check1(1)'s mark.
        QAction *ontop;
        windowing::Stacking &stacking;
        Presence &presence;
        // Makes the named skin the current one and loads it.
        std::function<void(const QString &skin)> loadSkin;
        // Registers the selected file types (1) or removes every association (0).
        std::function<void(int flag)> RegisterTypes;
        // Tells the desktop that file associations changed.
        std::function<void()> associationsChanged;
    };

    explicit SettingsCommands(Needs needs);

    // The options item of the video window's menu shows the dialog.
    void connectItems(QWidget *videoWindow);

    // Applies and saves every setting of the dialog and hides it.
    void ApplySettings();
    // The icon slider k's icon shows in its preview and, for the first two, becomes the
    // main or the video window's icon.
    void applyIcon(int k);

private:
    void skinClicked(int row);

    Needs m_needs;
};

} // namespace zirbel::shell
