#pragma once

#include "playlist/addmedia.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QFileDialog;
class QMimeData;
class QWidget;

namespace zirbel::windowing {
class Stacking;
}

namespace zirbel::playlist {

class PlaylistModel;
class ScanFlag;

// The commands that add media: the file dialog (addMediaFiles), the folder chooser and
// its scan (addMediaFolder), and drops on the player's windows. Each runs its dialog
// outside the topmost band and then starts, rebuilds and selects as the edit says.
class AddMediaCommands : public QObject
{
    Q_OBJECT
public:
    struct Needs
    {
        PlaylistModel &playlist;
        std::function<void(int)> playItem;
        // The shared file dialog, made the first time it is needed.
        std::function<QFileDialog &()> dialog;
        // The window that owns the folder chooser.
        QWidget &owner;
        windowing::Stacking &stacking;
        ScanFlag &scanFlag;
        // Selects the display entry at the current index in the playlist window, when
        // there is one.
        std::function<void()> selectCurrent;
    };

    explicit AddMediaCommands(Needs needs, QObject *parent = nullptr);

    // The file dialog command, titled `title`, in one of its three modes.
    void addMediaFiles(const QString &title, AddFiles mode);
    // The folder chooser and a scan of the chosen folder.
    void addMediaFolder(AddFolder mode);
    // Something dropped on the main, video or lyric window.
    void dropOnPlayer(const QMimeData &data);
    // Something dropped on the playlist window's list, with its hover index.
    void dropOnPlaylist(const QMimeData &data, int hover);

    // Connects the adding items of the video window's menus ("add", "open",
    // "openonefile", "opendirfile", "addonefile", "adddirfile") held by owner.
    void connectItems(const QObject *owner);

private:
    void finish(const AddOutcome &outcome, bool select = true);
    QStringList scan(const QString &folder);

    Needs m_needs;
};

// The local files a drop carries (text/uri-list as file managers send it), each without a
// trailing "/"; nothing when the data carries no local file.
std::optional<QStringList> droppedFiles(const QMimeData &data);

// The dialog filter of the media commands in Qt's form.
QStringList mediaFileFilters();

} // namespace zirbel::playlist
