#include "app/filetypeassociation.h"

#include "app/optionfile.h"
#include "platform/associations.h"
#include "shell/filetypes.h"

namespace zirbel {

void RegisterTypes(int flag, const OptionFile &options, const platform::AssociationStore &store,
                   const TypeChoice &choice)
{
    const QStringList types = associableFileTypes();
    if (flag == 0) {
        if (options.read(option::FileTypes).isEmpty())
            return;
        store.dissociate(types);
        options.write(option::FileTypes, QString());
        return;
    }
    QStringList chosen;
    QStringList others;
    QStringList indexes;
    for (int i = 0; i < types.size(); ++i) {
        if (i < choice.selected.size() && choice.selected[i]) {
            chosen << types[i];
            indexes << QString::number(i);
        } else {
            others << types[i];
        }
    }
    store.associate(choice.programPath, choice.iconFile, chosen, others);
    options.write(option::FileTypes, indexes.join(u','));
}

} // namespace zirbel
