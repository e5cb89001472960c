/*
 * Builds the main popup as plain data from the live command tree and maps popup numbers back to
 * tree items. mainPopupLayout asks a Builder for each entry. The Builder finds the tree item named
 * by the number's fileMenu row, copies its current caption and sets a grey or check mark through
 * menuItemFlags. The popup is rebuilt on each call, so captions and enabled, checked and visible
 * states are those of that moment.
 */
#include "menus/mainpopup.h"

#include "menus/menutree.h"

#include <QAction>

namespace zirbel::menus {

Mark menuItemFlags(const QAction *item, Selector selector)
{
    if (!item)
        return Mark::None;
    // A missing item gets no mark. With Checked only the check state counts; with any other
    // selector only a disabled item turns grey.
    if (selector == Selector::Checked)
        return item->isChecked() ? Mark::Checked : Mark::None;
    return item->isEnabled() ? Mark::None : Mark::Grey;
}

QString mainPopupItem(int number)
{
    for (const MenuRow &row : fileMenu()) {
        // Rows without a popup number hold 0, and this test keeps number 0 from matching them. For
        // example, 1020 finds the lround row with index 1.
        if (row.popupNumber != 0 && row.popupNumber == number)
            return itemName(row);
    }
    return {};
}

namespace {

// How an entry takes its mark from its item.
enum class MarkBy { Nothing, Disabled, Check };

class Builder
{
public:
    explicit Builder(const QObject *tree)
        : m_tree(tree)
    {}

    const QAction *item(const QString &name) const { return m_tree->findChild<QAction *>(name); }

    // The entry of the tree row with that popup number, its caption read now.
    void command(std::vector<PopupEntry> &menu, int number, MarkBy by) const
    {
        const QAction *design = item(mainPopupItem(number));
        PopupEntry entry;
        entry.number = number;
        // The caption is read at build time, so a caption changed at run time, such as the disk
        // search's, shows in the next popup.
        entry.caption = design ? design->text() : QString();
        if (by == MarkBy::Disabled)
            entry.mark = menuItemFlags(design, Selector::Enabled);
        else if (by == MarkBy::Check)
            entry.mark = menuItemFlags(design, Selector::Checked);
        menu.push_back(entry);
    }

    void submenu(std::vector<PopupEntry> &menu, const char *name, int which) const
    {
        const QAction *design = item(QString::fromLatin1(name));
        PopupEntry entry;
        // A submenu entry keeps number 0; only its submenu index says which of popups 1 to 4 it
        // opens.
        entry.kind = PopupEntry::Submenu;
        entry.caption = design ? design->text() : QString();
        entry.submenu = which;
        menu.push_back(entry);
    }

private:
    const QObject *m_tree;
};

void separator(std::vector<PopupEntry> &menu)
{
    menu.push_back({PopupEntry::Separator, 0, {}, Mark::None, 0});
}

} // namespace

MainPopupLayout mainPopupLayout(const QObject *tree, bool listEmpty)
{
    MainPopupLayout popup;
    const Builder b(tree);
    auto &top = popup.menus[0];
    b.command(top, 1001, MarkBy::Nothing);
    b.command(top, 1002, MarkBy::Nothing);
    separator(top);
    if (!listEmpty) {
        top.push_back({PopupEntry::ListMenu, 0, QStringLiteral("媒体文件列表"), Mark::None, 0});
        separator(top);
    }
    for (int number = 1003; number <= 1008; ++number)
        b.command(top, number, MarkBy::Disabled);
    separator(top);

    const QAction *pwindow = b.item(QStringLiteral("pwindow"));
    // When the pwindow item is hidden, the video submenu is dropped and popup 1 stays empty.
    if (pwindow && pwindow->isVisible()) {
        b.submenu(top, "pwindow", 1);
        auto &video = popup.menus[1];
        b.command(video, 1009, MarkBy::Disabled);
        b.command(video, 1010, MarkBy::Disabled);
        b.command(video, 1011, MarkBy::Nothing);
        b.command(video, 1012, MarkBy::Check);
        b.command(video, 1013, MarkBy::Check);
    }
    b.submenu(top, "plist", 2);
    for (int number = 1014; number <= 1018; ++number)
        b.command(popup.menus[2], number, MarkBy::Nothing);
    b.submenu(top, "round", 3);
    for (int number = 1019; number <= 1022; ++number)
        b.command(popup.menus[3], number, MarkBy::Check);
    b.submenu(top, "find", 4);
    b.command(popup.menus[4], 1023, MarkBy::Disabled);
    // The disk search entry is never grey: while a search runs its caption says so, and
    // choosing it offers to cancel.
    b.command(popup.menus[4], 1024, MarkBy::Nothing);
    separator(top);

    const QAction *showlyric = b.item(QStringLiteral("showlyric"));
    // The lyric entry appears only while the showlyric item is visible; options, about and quit
    // always follow it.
    if (showlyric && showlyric->isVisible())
        b.command(top, 1025, MarkBy::Nothing);
    for (int number = 1026; number <= 1028; ++number)
        b.command(top, number, MarkBy::Nothing);
    return popup;
}

} // namespace zirbel::menus
