#include "app/filetypeassociation.h"

#include "platform/associations.h"
#include "platform/mediatypes.h"
#include "settings/optionfile.h"

#include <algorithm>

namespace zirbel {

namespace {

// The old types' positions in list/list, as they always were.
constexpr int kOldTypes = 28;

// Keeps the registered positions; list2 is written only once it has been used, so the
// file of a user of the old types alone keeps its one key.
void keep(const OptionFile &options, const QStringList &old, const QStringList &more)
{
    options.write(option::FileTypes, old.join(u','));
    if (!more.isEmpty() || options.contains(option::MoreFileTypes))
        options.write(option::MoreFileTypes, more.join(u','));
}

} // namespace

void registerTypes(int flag, const OptionFile &options, const platform::AssociationStore &store,
                   const TypeChoice &choice)
{
    const QStringList types = platform::associableExtensions();
    if (flag == 0) {
        // Nothing registered: list/list holds the empty value (a missing key reads "0") and
        // list2 nothing.
        const bool more = options.contains(option::MoreFileTypes) &&
                          !options.read(option::MoreFileTypes).isEmpty();
        if (options.read(option::FileTypes).isEmpty() && !more)
            return;
        store.dissociate(types);
        keep(options, {}, {});
        return;
    }
    QStringList chosen;
    QStringList others;
    QStringList old;
    QStringList more;
    for (int i = 0; i < types.size(); ++i) {
        if (i < choice.selected.size() && choice.selected[i]) {
            chosen << types[i];
            (i < kOldTypes ? old : more) << QString::number(i);
        } else {
            others << types[i];
        }
    }
    store.associate(choice.programPath, choice.iconFile, chosen, others);
    keep(options, old, more);
}

} // namespace zirbel
