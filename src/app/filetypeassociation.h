#pragma once

#include <QList>
#include <QString>

namespace zirbel::platform {
class AssociationStore;
}

namespace zirbel {

class OptionFile;

// The file types the player opens from the desktop: the settings dialog's type list with a
// tick per type (selected, in the order of platform::associableExtensions()), the icon file chosen
// for them, the program that opens them.
struct TypeChoice
{
    QList<bool> selected;
    QString iconFile;
    QString programPath;
};

// registerTypes: flag 1 makes the player open the selected types and takes the others
// back where it holds them; flag 0 removes every association, and does nothing when
// nothing is registered. The selection registered is kept in option.ini: the positions of
// the old 28 types as list/list, those after them as list/list2 (written once used).
void registerTypes(int flag, const OptionFile &options, const platform::AssociationStore &store,
                   const TypeChoice &choice);

} // namespace zirbel
