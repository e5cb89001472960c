#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace zirbel::platform {
class InstanceLink;
}

namespace zirbel {

// Only one player normally runs: a second start hands its start file, or "show", to the
// running player and ends. The running player brings its main window back and, for a
// file, replaces its list with it and plays it.
class InstanceHandOff : public QObject
{
    Q_OBJECT
public:
    struct Needs
    {
        // The main window in its normal state, its hidden flag "0", its taskbar and tray
        // presence put back as configured.
        std::function<void()> showMainWindow;
        // The list becomes the file (or the entries of an M3U list) and its first entry
        // plays from the start.
        std::function<void(const QString &path)> replaceListAndPlay;
        // The start's own windows give up their tray icons before it ends.
        std::function<void()> removeOwnTrayIcons;
    };

    // linkFolder: where the link lives; empty for the user's runtime folder.
    explicit InstanceHandOff(Needs needs, QString linkFolder = {});
    ~InstanceHandOff() override;

    // The hand-off step of start-up: true when this start goes on, false when it has
    // handed over and must end now. startFile is this start's file or empty; several
    // players may run at once when severalAllowed.
    bool start(const QString &startFile, bool severalAllowed);

    // What the running player does with a command handed to it.
    void receive(const QString &command);

    // Whether another player runs, asked only when the link could not look; by default
    // whether another process of this user runs this program file.
    std::function<bool()> anotherPlayerRuns;

private:
    Needs m_needs;
    std::unique_ptr<platform::InstanceLink> m_link;
};

} // namespace zirbel
