/*
 * Maps typed characters and Alt-key releases to the player's commands. Where a key's command can
 * be disabled, it checks the enabled state of the command item first.
 */
#include "menus/keys.h"

#include "menus/commanditems.h"

#include <QAction>

namespace zirbel::menus {
namespace {

QString whenEnabled(const QAction *item, const char *name)
{
    return item && item->isEnabled() ? QString::fromLatin1(name) : QString();
}

} // namespace

QString keyPressItem(QChar character, const CommandItems &items)
{
    switch (character.unicode()) {
    case 27:
        return whenEnabled(items.full, "full");
    case ' ':
        // Space plays when play is enabled, otherwise pauses when pause is enabled, and otherwise
        // runs nothing.
        return items.play && items.play->isEnabled() ? whenEnabled(items.play, "play")
                                                     : whenEnabled(items.pause, "pause");
    case 'b':
        return whenEnabled(items.down, "down");
    // The keys c, g, v and x are checked against no item and always name their command.
    case 'c':
        return QStringLiteral("add");
    case 'f':
        return whenEnabled(items.listfind, "listfind");
    case 'g':
        return QStringLiteral("diskfind");
    case 'v':
        return QStringLiteral("openonefile");
    case 'x':
        return QStringLiteral("open");
    case 'z':
        return whenEnabled(items.up, "up");
    default:
        return {};
    }
}

AltKey altKeyUp(int key, bool altAlone)
{
    // Any other modifier held with Alt cancels the key.
    if (!altAlone)
        return AltKey::None;
    switch (key) {
    case 81: // Q
        return AltKey::Quit;
    case 70: // F
        return AltKey::FileMenu;
    case 76: // L
        return AltKey::ListMenu;
    default:
        return AltKey::None;
    }
}

} // namespace zirbel::menus
