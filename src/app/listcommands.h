#pragma once

#include <QObject>

#include <functional>

class QFileDialog;
class QWidget;

namespace zirbel {

namespace playlist {
class PlaylistModel;
}
namespace windowing {
class Stacking;
}

// The list commands that belong to the playlist itself: saving it as an M3U file and
// clearing it, each behind its dialog; and the about box. Every dialog runs outside the
// topmost band.
class ListCommands : public QObject
{
    Q_OBJECT
public:
    // dialog gives the shared file dialog, made the first time it is needed; stopAndReset
    // is the media channel's.
    ListCommands(playlist::PlaylistModel &playlist, std::function<void()> stopAndReset,
                 std::function<QFileDialog &()> dialog, QWidget &owner,
                 windowing::Stacking &stacking);

    // Connects the items savelist, clearlist and about of the command tree held by tree.
    void connectItems(const QObject &tree);

    // Asks for a file name (offering "MusicList.m3u"), asks before overwriting a file,
    // and writes every path of the list to it.
    void saveListAs();
    // Asks, then stops and closes the medium and empties the list.
    void clearPlaylist();
    void about();

private:
    playlist::PlaylistModel &m_playlist;
    std::function<void()> m_stopAndReset;
    std::function<QFileDialog &()> m_dialog;
    QWidget &m_owner;
    windowing::Stacking &m_stacking;
};

} // namespace zirbel
