/*
 * Looks up the command items of a menu tree by object name under an owner, so the playback rules
 * can hold direct pointers to them. It also reads and writes the "0"/"1" flag text an item carries
 * in its data. Items that are not found stay null, and both tag helpers accept a null item.
 */
#include "menus/commanditems.h"

#include "platform/objectnames.h"

#include <QAction>

namespace zirbel::menus {

CommandItems CommandItems::find(const QObject *owner, bool *complete)
{
    const auto item = [owner](const QString &name) {
        return owner->findChild<QAction *>(name);
    };
    CommandItems items;
    items.play = item(QStringLiteral("play"));
    items.pause = item(QStringLiteral("pause"));
    items.prew = item(QStringLiteral("prew"));
    items.back = item(QStringLiteral("back"));
    items.up = item(QStringLiteral("up"));
    items.down = item(QStringLiteral("down"));
    items.pwindow = item(QStringLiteral("pwindow"));
    items.full = item(QStringLiteral("full"));
    items.wsize = item(QStringLiteral("wsize"));
    items.hideplay = item(QStringLiteral("hideplay"));
    items.percentsize = item(QStringLiteral("percentsize"));
    items.ontop = item(QStringLiteral("ontop"));
    items.listfind = item(QStringLiteral("listfind"));
    items.diskfind = item(QStringLiteral("diskfind"));
    items.showlyric = item(QStringLiteral("showlyric"));
    // The four lround items get array-style names from platform::arrayName, one for each index
    // from 0 to 3.
    for (int i = 0; i < 4; ++i)
        items.lround[size_t(i)] = item(platform::arrayName("lround", i));
    // complete is true only when all nineteen pointers are non-null; a caller that passes null
    // skips this check.
    if (complete) {
        *complete = items.play && items.pause && items.prew && items.back && items.up &&
                    items.down && items.pwindow && items.full && items.wsize && items.hideplay &&
                    items.percentsize && items.ontop && items.listfind && items.diskfind &&
                    items.showlyric && items.lround[0] && items.lround[1] && items.lround[2] &&
                    items.lround[3];
    }
    return items;
}

QString tag(const QAction *item)
{
    return item ? item->data().toString() : QString();
}

void setTag(QAction *item, const QString &text)
{
    if (item)
        item->setData(text);
}

} // namespace zirbel::menus
