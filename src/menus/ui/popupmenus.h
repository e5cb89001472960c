#pragma once

#include "menus/listmenulayout.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <vector>

class QMenu;

namespace zirbel::menus {

// The two menus built at run time: the main popup (the command tree with the playlist's
// entries) and the list menu (the playlist's entries in columns). Each is rebuilt every
// time it is shown and lives until the next build; a chosen number runs its command.
class PopupMenus : public QObject
{
    Q_OBJECT
public:
    struct Needs
    {
        // The window that holds the command tree; its items are found there by name.
        const QObject &tree;
        std::function<int()> count;
        std::function<int()> currentIndex;
        // The caption of playlist entry i: its number, ". " and its file name.
        std::function<QString(int)> entryCaption;
        // The entries per column and whether column links show their numbers (the
        // settings' entriesPerColumn and numberListMenuColumns).
        std::function<int()> perColumn;
        std::function<bool()> showColumnNumbers;
        // Writes "1" into the menu-shown flag.
        std::function<void()> setMenuShown;
        // Makes entry i current, sets the seek slider to 0 and plays it.
        std::function<void(int)> playItem;
    };

    explicit PopupMenus(Needs needs, QObject *parent = nullptr);
    ~PopupMenus() override;

    // Builds the list menu and returns its menu 0; with an empty playlist nothing happens
    // and the menu of an earlier build (or nullptr) is returned.
    QMenu *buildListMenu();
    // An entry's caption for a command number, a column link's for 0.
    QString listMenuCaption(int column, int number) const;
    // Builds the main popup and returns its popup 0.
    QMenu *buildMainPopup();

    // Builds the main popup, shows it at the pointer and runs the chosen command.
    void showMainPopup();
    // Builds the list menu and shows it alone at a screen position; the chosen entry
    // plays. An empty playlist shows nothing.
    void showListMenu(QPoint at);
    // What a number chosen in either menu does: a command of the tree, an entry of the
    // playlist, or nothing.
    void run(int number);

    // Fills a column of the list menu now. Columns are filled when first shown, so a long
    // playlist opens its menu at once; filling gives the same entries at any time.
    void fillColumn(int column);
    int listMenuColumns() const { return int(m_columns.size()); }
    QMenu *listMenuColumn(int column) const;

    // Destroys both menus (the exit procedure).
    void destroy();

private:
    Needs m_needs;
    QPointer<QMenu> m_mainPopup;
    // The list menu's menu 0 owns the other columns.
    QPointer<QMenu> m_listMenu;
    ListMenuLayout m_layout;
    std::vector<QPointer<QMenu>> m_columns;
    std::vector<bool> m_filled;
};

} // namespace zirbel::menus
