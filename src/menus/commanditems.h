#pragma once

#include <QString>

#include <array>

class QAction;
class QObject;

namespace zirbel::menus {

// The items of the command tree that the playback rules enable, check, show and read.
// They are found by name in the window that owns the tree.
struct CommandItems
{
    QAction *play = nullptr;
    QAction *pause = nullptr;
    QAction *prew = nullptr;
    QAction *back = nullptr;
    QAction *up = nullptr;
    QAction *down = nullptr;
    QAction *pwindow = nullptr; // the submenu "视窗"
    QAction *full = nullptr;
    QAction *wsize = nullptr;
    QAction *hideplay = nullptr;
    QAction *percentsize = nullptr;
    QAction *ontop = nullptr;
    QAction *listfind = nullptr;
    QAction *diskfind = nullptr;
    QAction *showlyric = nullptr;
    std::array<QAction *, 4> lround{};

    // The items of the tree held by owner; true when every one was found.
    static CommandItems find(const QObject *owner, bool *complete = nullptr);
};

// The tag text an item carries ("0"/"1" flags); empty when none was set.
QString tag(const QAction *item);
void setTag(QAction *item, const QString &text);

} // namespace zirbel::menus
