/*
 * Turns a flat table of rows, each with a depth, into nested QMenus and QActions named after their
 * items. It then finds those actions again by object name, so command code can connect to their
 * clicks without holding pointers.
 */
#include "menus/ui/menubuilder.h"

#include <QAction>
#include <QMenu>

#include <vector>

namespace zirbel::menus {

void buildMenu(QMenu *menu, std::span<const MenuRow> rows)
{
    // parents[d] is the menu that rows of depth d go into.
    std::vector<QMenu *> parents{menu};
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuRow &row = rows[i];
        // Resizing drops the submenus of deeper rows once the depth falls back. With rows File
        // (0), Open (1), Help (0), parents is {menu, File} at Open and shrinks to {menu} at Help.
        parents.resize(size_t(row.depth) + 1);
        QMenu *parent = parents.back();
        const QString name = itemName(row);
        const QString caption = QString::fromUtf8(row.caption);

        // Only the next row decides, so a last row is never a submenu.
        const bool opensSubmenu = i + 1 < rows.size() && rows[i + 1].depth > row.depth;
        if (opensSubmenu) {
            QMenu *submenu = parent->addMenu(caption);
            submenu->setObjectName(name);
            submenu->menuAction()->setObjectName(name);
            parents.push_back(submenu);
            continue;
        }
        QAction *action =
            caption == QLatin1String("-") ? parent->addSeparator() : parent->addAction(caption);
        action->setObjectName(name);
        action->setCheckable(row.checkable);
    }
}

QAction *findItem(const QObject *owner, const QString &name)
{
    return owner->findChild<QAction *>(name);
}

void onItem(const QObject *owner, const QString &name, const QObject *context,
            std::function<void()> command)
{
    if (QAction *item = findItem(owner, name))
        QObject::connect(item, &QAction::triggered, context, std::move(command));
}

} // namespace zirbel::menus
