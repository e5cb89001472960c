#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QWidget;

namespace zirbel::windowing {
class Stacking;
}

namespace zirbel::playlist {

class PlaylistModel;
class ScanFlag;
struct SearchScope;

// The search commands of the video window's "find" menu: listSearch (listfind) plays the
// next entry whose path matches what the user types; diskSearch (diskfind) scans drives or
// folders for media files whose names match, replaces the playlist with them and plays
// the first. A disk search runs while the windows stay responsive; the caption of
// diskfind is its running state (kDiskSearchRunning while it runs, which the main popup
// shows too), and diskfind asks whether to cancel it then.
class SearchCommands : public QObject
{
    Q_OBJECT
public:
    struct Needs
    {
        PlaylistModel &playlist;
        std::function<void(int)> playItem;
        // The window that owns the input and message boxes.
        QWidget &owner;
        windowing::Stacking &stacking;
        ScanFlag &scanFlag;
        // The item whose caption tells whether a disk search runs; may be null.
        QAction *diskfind;
        // The scope the settings dialog gives when a disk search starts.
        std::function<SearchScope()> scope;
        // The mount points of the real file systems, and of the kernel's own ones.
        std::function<QStringList()> drives;
        std::function<QStringList()> pseudoMounts;
        // Selects the display entry at the current index in the playlist window, when
        // there is one.
        std::function<void()> selectCurrent;
        // Called on the scan's thread on entering each folder, when given.
        std::function<void(const QString &)> enteredFolder;
    };

    static const QString kDiskSearchIdle;
    static const QString kDiskSearchRunning;

    explicit SearchCommands(Needs needs, QObject *parent = nullptr);

    // Connects "listfind" and "diskfind" of the video window's menu held by owner.
    void connectItems(const QObject *owner);

    void listSearch();
    // Starts a disk search, or while one runs asks whether to cancel it.
    void diskSearch();
    bool diskSearchRunning() const;

private:
    // The scan and what follows it, for a non-empty input.
    void search(QString input);

    Needs m_needs;
};

} // namespace zirbel::playlist
