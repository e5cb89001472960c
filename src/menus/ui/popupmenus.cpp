/*
 * Builds, shows and runs the two run-time menus. Each build first schedules the previous menu's
 * deletion, then creates it again from its layout; list-menu columns start empty and are filled on
 * their first aboutToShow. A choice comes back as the number stored in the chosen action's data.
 * run maps that number either to a named item of the command tree, triggered there, or to a
 * playlist entry to play.
 */
#include "menus/ui/popupmenus.h"

#include "menus/mainpopup.h"
#include "menus/ui/menubuilder.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace zirbel::menus {
namespace {

// The number an entry carries; 0 for links, separators and a dismissed menu.
int numberOf(const QAction *action)
{
    // exec returns nullptr for a dismissed menu, and actions without set data, such as links and
    // separators, convert to 0.
    return action ? action->data().toInt() : 0;
}

void addEntry(QMenu &menu, int number, const QString &caption, Mark mark)
{
    QAction *action = menu.addAction(caption);
    action->setData(number);
    if (mark == Mark::Grey) {
        action->setEnabled(false);
    } else if (mark == Mark::Checked) {
        action->setCheckable(true);
        action->setChecked(true);
    }
}

void dispose(QPointer<QMenu> &menu)
{
    // Later, not now: a command run from a menu may come back here while its menu unwinds.
    if (menu)
        menu->deleteLater();
    // Clearing the pointer at once means a following build or destroy sees no menu, even before
    // the deferred deletion runs.
    menu = nullptr;
}

} // namespace

PopupMenus::PopupMenus(Needs needs, QObject *parent)
    : QObject(parent)
    , m_needs(std::move(needs))
{}

PopupMenus::~PopupMenus()
{
    // data() is null for a menu already deleted, so each delete is then a no-op. Deleting menu 0
    // of the list menu also deletes its child columns.
    delete m_mainPopup.data();
    delete m_listMenu.data();
}

QString PopupMenus::listMenuCaption(int column, int number) const
{
    // Entry numbers start at kFirstEntryNumber, so subtracting it gives the playlist index passed
    // to entryCaption.
    if (number != 0)
        return m_needs.entryCaption(number - kFirstEntryNumber);
    return columnLinkCaption(column, m_needs.showColumnNumbers());
}

QMenu *PopupMenus::buildListMenu()
{
    const int count = m_needs.count();
    if (count <= 0)
        return m_listMenu;
    m_needs.setMenuShown();
    dispose(m_listMenu);
    m_columns.clear();

    m_layout = listMenuLayout(count, m_needs.perColumn());
    const size_t menus = m_layout.menus.size();
    auto *first = new QMenu;
    first->setObjectName(QStringLiteral("listMenu"));
    first->setTitle(QStringLiteral("媒体文件列表"));
    m_listMenu = first;
    m_columns.reserve(menus);
    m_columns.emplace_back(first);
    for (size_t k = 1; k < menus; ++k) {
        // Parented to menu 0, so the columns are deleted along with it.
        auto *column = new QMenu(first);
        column->setTitle(listMenuCaption(int(k), 0));
        m_columns.emplace_back(column);
    }
    m_filled.assign(menus, false);
    for (size_t k = 0; k < menus; ++k) {
        // Each lambda captures its own column index; the filled flag makes only the first showing
        // fill the column.
        connect(m_columns[k], &QMenu::aboutToShow, this, [this, k] { fillColumn(int(k)); });
    }
    return first;
}

QMenu *PopupMenus::listMenuColumn(int column) const
{
    return column >= 0 && size_t(column) < m_columns.size() ? m_columns[size_t(column)].data()
                                                            : nullptr;
}

void PopupMenus::fillColumn(int column)
{
    QMenu *menu = listMenuColumn(column);
    // Out-of-range columns, and columns whose QPointer went null after deletion, return here.
    if (!menu || m_filled[size_t(column)])
        return;
    m_filled[size_t(column)] = true;
    const int checked = m_needs.currentIndex();
    for (const ListMenuPiece &piece : m_layout.menus[size_t(column)]) {
        if (piece.kind == ListMenuPiece::Link) {
            menu->addMenu(m_columns[size_t(piece.target)]);
            continue;
        }
        // Layout indexes count from zero. With piece.first 20 and count 5 this adds numbers
        // kFirstEntryNumber+20 to kFirstEntryNumber+24, checking the one whose index equals
        // currentIndex.
        for (int i = piece.first; i < piece.first + piece.count; ++i) {
            const int number = kFirstEntryNumber + i;
            addEntry(*menu, number, listMenuCaption(column, number),
                     i == checked ? Mark::Checked : Mark::None);
        }
    }
}

QMenu *PopupMenus::buildMainPopup()
{
    m_needs.setMenuShown();
    dispose(m_mainPopup);
    const bool empty = m_needs.count() <= 0;
    const MainPopupLayout layout = mainPopupLayout(&m_needs.tree, empty);

    auto *top = new QMenu;
    top->setObjectName(QStringLiteral("mainPopup"));
    m_mainPopup = top;
    for (const PopupEntry &entry : layout.menus[0]) {
        switch (entry.kind) {
        case PopupEntry::Command:
            addEntry(*top, entry.number, entry.caption, entry.mark);
            break;
        case PopupEntry::Separator:
            top->addSeparator();
            break;
        case PopupEntry::ListMenu:
            // The list menu is built afresh here too, and its item shows the layout's caption
            // instead of the menu's own title.
            if (QMenu *list = buildListMenu())
                top->addMenu(list)->setText(entry.caption);
            break;
        case PopupEntry::Submenu: {
            QMenu *sub = top->addMenu(entry.caption);
            for (const PopupEntry &inner : layout.menus[size_t(entry.submenu)])
                addEntry(*sub, inner.number, inner.caption, inner.mark);
            break;
        }
        }
    }
    return top;
}

void PopupMenus::showMainPopup()
{
    // exec blocks until the menu closes.
    run(numberOf(buildMainPopup()->exec(QCursor::pos())));
}

void PopupMenus::showListMenu(QPoint at)
{
    if (m_needs.count() <= 0)
        return;
    QMenu *list = buildListMenu();
    const int number = numberOf(list->exec(at));
    if (const std::optional<int> entry = chosenEntry(number, m_needs.count()))
        m_needs.playItem(*entry);
}

void PopupMenus::run(int number)
{
    // A non-empty name means the number belongs to a command of the tree. If that item is not
    // found, nothing runs and the number is not tried as an entry.
    const QString name = mainPopupItem(number);
    if (!name.isEmpty()) {
        if (QAction *item = findItem(&m_needs.tree, name))
            item->trigger();
        return;
    }
    if (const std::optional<int> entry = chosenEntry(number, m_needs.count()))
        m_needs.playItem(*entry);
}

void PopupMenus::destroy()
{
    // Deleting menu 0 takes the columns with it; clearing the vectors leaves fillColumn and
    // listMenuColumn with no columns to reach.
    delete m_mainPopup.data();
    delete m_listMenu.data();
    m_columns.clear();
    m_filled.clear();
}

} // namespace zirbel::menus
