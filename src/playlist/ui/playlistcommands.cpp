/*
 * Connects the video window's editlist item and, for each playlist window, its popup-menu items
 * and signals to the player actions handed in through Needs. Items are looked up by name, and one
 * not found is simply left unconnected. The items that read the caret or clear the list first
 * check that the list has entries, because the caret is 0 even when it is empty. Removing by mark
 * records the current path before the model edit and then acts on the edit's outcome.
 */
#include "playlist/ui/playlistcommands.h"

#include "menus/ui/menubuilder.h"
#include "playlist/listedits.h"
#include "playlist/playlistmodel.h"
#include "playlist/ui/addmediacommands.h"
#include "playlist/ui/displaylist.h"
#include "playlist/ui/playlistwindow.h"
#include "windowing/ui/stacking.h"

#include <QAction>
#include <QDropEvent>

namespace zirbel::playlist {

PlaylistCommands::PlaylistCommands(Needs needs, QObject *parent)
    : QObject(parent)
    , m_needs(std::move(needs))
{}

void PlaylistCommands::connectItems(const QObject *owner)
{
    // A menu without this item leaves nothing connected and no error.
    if (QAction *item = menus::findItem(owner, QStringLiteral("editlist")))
        connect(item, &QAction::triggered, this, &PlaylistCommands::editlist);
}

void PlaylistCommands::attach(PlaylistWindow &window)
{
    // command may be any callable; it is connected to the item's triggered signal as given.
    const auto onItem = [this, &window](const char *name, auto command) {
        if (QAction *item = menus::findItem(&window, QString::fromLatin1(name)))
            connect(item, &QAction::triggered, this, command);
    };
    onItem("playEntry", [this, &window] {
        // Without this check an empty list would play entry 0, the caret's value there.
        if (window.displayList->count() > 0)
            m_needs.playItem(window.caret());
    });
    onItem("entryTags", [this, &window] {
        if (window.displayList->count() > 0)
            emit mediaInfoRequested(m_needs.playlist.path(window.caret()));
    });
    onItem("addMedia", [this] {
        m_needs.addMedia.addMediaFiles(QStringLiteral("添加媒体文件"), AddFiles::AddQuietly);
    });
    onItem("addMediaFolder", [this] { m_needs.addMedia.addMediaFolder(AddFolder::Add); });
    onItem("saveListAs", [this] { m_needs.saveListAs(); });
    onItem("removeSelected", [this] { removeByMark(true); });
    onItem("removeUnselected", [this] { removeByMark(false); });
    onItem("clearList", [this, &window] {
        if (window.displayList->count() > 0)
            m_needs.clearPlaylist();
    });
    // Connected on its own because this handler needs the triggered signal's checked state.
    if (QAction *ontop = menus::findItem(&window, QStringLiteral("listOnTop"))) {
        // The item's check mark has already flipped when it triggers.
        connect(ontop, &QAction::triggered, this, [this, &window](bool checked) {
            windowing::setStaysOnTop(window, checked);
            m_needs.stacking.restoreTopmost();
        });
    }
    onItem("closeList", [&window] { window.hide(); });

    connect(&window, &PlaylistWindow::playRequested, this,
            [this](int entry) { m_needs.playItem(entry); });
    // The hover index, taken while the files were dragged, tells the add command where in the list
    // they go.
    connect(&window, &PlaylistWindow::droppedOnList, this, [this](QDropEvent *event, int hover) {
        m_needs.addMedia.dropOnPlaylist(*event->mimeData(), hover);
    });
    connect(&window, &PlaylistWindow::fileMenuRequested, this,
            [this](QPoint at) { m_needs.showFileMenu(at); });
    connect(&window, &PlaylistWindow::toggleMainWindowRequested, this,
            [this] { m_needs.toggleMainWindow(); });
}

void PlaylistCommands::editlist()
{
    PlaylistWindow &window = m_needs.window();
    window.show();
    // An empty playlist still shows the window, but there is nothing to rebuild or select.
    if (m_needs.playlist.isEmpty())
        return;
    // Rebuilt first so the current index names an entry that exists in the list when it is
    // selected.
    m_needs.playlist.rebuildDisplayList();
    window.selectEntry(m_needs.playlist.currentIndex());
}

void PlaylistCommands::removeByMark(bool mark)
{
    PlaylistWindow &window = m_needs.window();
    // Taken before the removal so the current entry can be found again once entries have shifted.
    window.rememberedPath = m_needs.playlist.currentPath();
    // The states come one per display entry, in display order, matching the model's display list.
    switch (playlist::removeByMark(m_needs.playlist, window.selectionStates(), mark)) {
    case RemoveOutcome::Nothing:
        return;
    case RemoveOutcome::Reset:
        m_needs.stopAndReset();
        return;
    // Entry 0 is played, then the case falls through to the selection step below like Kept.
    case RemoveOutcome::PlayFirst:
        m_needs.playItem(0);
        break;
    case RemoveOutcome::Kept:
        break;
    }
    // The entries left keep their selection: all of them carried the other mark.
    if (!mark)
        window.selectAll();
}

} // namespace zirbel::playlist
