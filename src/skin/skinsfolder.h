#pragma once

#include <QString>
#include <QStringList>

namespace zirbel::skin {

// The skins folder: one sub-folder per skin, plus the .ico files offered as icons.
struct SkinsFolder
{
    QStringList skins; // entries whose names hold no "."
    QStringList icons; // entries whose names end in ".ico", any case
};

// Lists the folder (hidden entries left out) and sorts both lists ascending without regard
// to case. An entry that is neither a skin nor an icon is ignored.
SkinsFolder listSkinsFolder(const QString &folder);
// The skins and icons of several folders as one list: a name in more than one folder is
// listed once.
SkinsFolder listSkinsFolders(const QStringList &folders);

// The exchange sort of the lists: ascending by the upper-cased texts, compared by
// character code; entries equal when upper-cased keep the order the exchanges give.
void sortUpperCased(QStringList &list);

} // namespace zirbel::skin
