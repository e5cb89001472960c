/*
 * Chooses commands from the player's menu with the keyboard. menuKeys turns the menu's design
 * table into key names. chooseCommand opens the menu with Alt+F, waits until a new visible window
 * of the player's process appears, and then sends those keys. Windows are found through xdotool by
 * the process that owns the main window.
 */
#include "support/commandmenu.h"

#include "menus/menutree.h"
#include "support/desktop.h"
#include "support/testsupport.h"

#include <algorithm>

namespace zirbel::test {
namespace {

bool isSeparator(const menus::MenuRow &row)
{
    return QLatin1String(row.caption) == QLatin1String("-");
}

} // namespace

QStringList menuKeys(std::span<const menus::MenuRow> menu, const QString &item,
                     const QStringList &grey)
{
    const auto found = std::find_if(menu.begin(), menu.end(), [&](const menus::MenuRow &row) {
        return menus::itemName(row) == item;
    });
    // An unknown item gives no keys, which chooseCommand treats as failure.
    if (found == menu.end())
        return {};
    // The row of the top level that holds the item (the item itself at depth 0).
    auto top = found;
    while (top->depth > 0)
        --top;
    const auto chosen = [&](const menus::MenuRow &row) {
        return !isSeparator(row) && !grey.contains(menus::itemName(row));
    };
    // Up is pressed once per chosen top-level row from the item's top row to the foot, that row
    // included. With top rows A, -, B, C and the item under B, rows B and C give two Ups.
    int ups = 0;
    for (auto row = top; row != menu.end(); ++row) {
        if (row->depth == 0 && chosen(*row))
            ++ups;
    }
    QStringList keys(ups, QStringLiteral("Up"));
    if (found != top) {
        keys << QStringLiteral("Right");
        // Inside the submenu only chosen rows at the item's own depth are passed with Down, so
        // rows of deeper submenus are not counted.
        for (auto row = top + 1; row != found; ++row) {
            if (row->depth == found->depth && chosen(*row))
                keys << QStringLiteral("Down");
        }
    }
    keys << QStringLiteral("Return");
    return keys;
}

QStringList visibleWindowsOf(const QString &window)
{
    QByteArray pid;
    if (!runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), window}, &pid))
        return {};
    QByteArray windows;
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
             QString::fromLatin1(pid.trimmed()), QString()},
            &windows);
    return QString::fromLatin1(windows).split(u'\n', Qt::SkipEmptyParts);
}

std::optional<QString> waitForNewWindow(const QString &window, const QStringList &before)
{
    std::optional<QString> found;
    // A window missing from `before` counts as new; if several are, the last one listed wins.
    waitUntil([&] {
        for (const QString &id : visibleWindowsOf(window)) {
            if (!before.contains(id))
                found = id;
        }
        return found.has_value();
    });
    return found;
}

bool chooseCommand(const QString &mainWindow, const QString &item, const QStringList &grey)
{
    const QStringList keys = menuKeys(menus::fileMenu(), item, grey);
    const QStringList before = visibleWindowsOf(mainWindow);
    // The conditions run in order and stop at the first failure, so no key is sent unless the item
    // is known, the player's windows are found and a new window opened after Alt+F.
    return !keys.isEmpty() && !before.isEmpty() && altKey(mainWindow, QStringLiteral("f")) &&
           waitForNewWindow(mainWindow, before) && pressKeys(keys);
}

} // namespace zirbel::test
