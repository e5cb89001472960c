#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

namespace zirbel {
class PlaylistWindow;
}
namespace zirbel::windowing {
class Stacking;
}

namespace zirbel::playlist {

class AddMediaCommands;
class PlaylistModel;

// The playlist window's commands: showing it (editlist), its popup menu (play the
// caret entry, add media, save and clear the list, remove by selection mark, always on
// top, close) and what its list and strip ask for. The window is made the first time a
// command needs it.
class PlaylistCommands : public QObject
{
    Q_OBJECT
public:
    struct Needs
    {
        PlaylistModel &playlist;
        // The playlist window, made on first use.
        std::function<PlaylistWindow &()> window;
        AddMediaCommands &addMedia;
        std::function<void(int)> playItem;
        std::function<void()> stopAndReset;
        std::function<void()> saveListAs;
        std::function<void()> clearPlaylist;
        windowing::Stacking &stacking;
        // The video window's command menu at a point of the screen.
        std::function<void(QPoint)> showFileMenu;
        std::function<void()> toggleMainWindow;
    };

    explicit PlaylistCommands(Needs needs, QObject *parent = nullptr);

    // Connects "editlist" of the video window's menu held by owner.
    void connectItems(const QObject *owner);
    // Connects a newly made playlist window's menu items and requests.
    void attach(PlaylistWindow &window);

    // Shows the window with the display list rebuilt and the current entry selected.
    void editlist();
    // Removes the entries whose selection state is `mark`.
    void removeByMark(bool mark);

signals:
    // entryTags: the tag editor for the caret entry's path.
    void mediaInfoRequested(const QString &path);

private:
    Needs m_needs;
};

} // namespace zirbel::playlist
