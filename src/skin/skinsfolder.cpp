/*
 * Lists one or several skins folders into sorted lists of skin and icon names. listSkinsFolders
 * merges the result of each folder and then sorts again, because appending keeps folder order.
 */
#include "skin/skinsfolder.h"

#include <QDir>

namespace zirbel::skin {

SkinsFolder listSkinsFolder(const QString &folder)
{
    SkinsFolder found;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString &name : entries) {
        if (!name.contains(QLatin1Char('.')))
            found.skins << name;
        else if (name.toUpper().endsWith(QLatin1String(".ICO")))
            found.icons << name;
    }
    sortUpperCased(found.skins);
    sortUpperCased(found.icons);
    return found;
}

SkinsFolder listSkinsFolders(const QStringList &folders)
{
    SkinsFolder joined;
    for (const QString &folder : folders) {
        const SkinsFolder found = listSkinsFolder(folder);
        for (const QString &skin : found.skins) {
            // Duplicates are matched by exact, case-sensitive name, so "Blue" and "BLUE" from two
            // folders are both kept.
            if (!joined.skins.contains(skin))
                joined.skins << skin;
        }
        for (const QString &icon : found.icons) {
            if (!joined.icons.contains(icon))
                joined.icons << icon;
        }
    }
    sortUpperCased(joined.skins);
    sortUpperCased(joined.icons);
    return joined;
}

void sortUpperCased(QStringList &list)
{
    // Each pass moves the smallest remaining name to position i: ["b", "A", "a"] becomes ["A",
    // "b", "a"], then ["A", "a", "b"].
    for (qsizetype i = 0; i + 1 < list.size(); ++i) {
        for (qsizetype j = i + 1; j < list.size(); ++j) {
            if (list[j].toUpper() < list[i].toUpper())
                list.swapItemsAt(i, j);
        }
    }
}

} // namespace zirbel::skin
