#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace zirbel {
class PlaylistWindow;
}
namespace zirbel::windowing {
class Stacking;
}

namespace zirbel::playlist {

class PlaylistModel;

// The commands on the media file behind a playlist entry: saveMediaAs (the video window's
// savemusic for the current entry, the playlist window's saveMediaAs for the caret entry),
// deleteMediaFile (deleteMedia: to the trash after a question) and renameMediaFile
// (renameMedia). Deleting and renaming keep the lists and the current index in step.
class MediaFileCommands : public QObject
{
    Q_OBJECT
public:
    struct Needs
    {
        PlaylistModel &playlist;
        // The playlist window, made on first use: its caret names the entry.
        std::function<PlaylistWindow &()> window;
        // The shared file dialog.
        std::function<QFileDialog &()> dialog;
        // The window that owns the message and input boxes.
        QWidget &owner;
        windowing::Stacking &stacking;
        std::function<void()> stopAndReset;
        std::function<void()> next; // the down command
        std::function<void()> play;
        // The current medium was renamed: the titles' texts show the new name in place of
        // the old one (names without folder and extension).
        std::function<void(const QString &, const QString &)> renameInTitles;
    };

    explicit MediaFileCommands(Needs needs, QObject *parent = nullptr);

    // Connects "savemusic" of the video window's menu held by owner.
    void connectItems(const QObject *owner);
    // Connects the playlist window's saveMediaAs, deleteMedia and renameMedia.
    void attach(PlaylistWindow &window);

    void saveMediaAs(int i);
    void deleteMediaFile();
    void renameMediaFile();

private:
    void copy(const QString &source, const QString &target);
    void error(const QString &text);

    Needs m_needs;
};

} // namespace zirbel::playlist
