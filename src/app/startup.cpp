#include "app/startup.h"

#include "app/optionfile.h"
#include "shell/ui/settingsdialog.h"

#include <QCheckBox>
#include <QLineEdit>

namespace zirbel {

void readCheckBoxesAndTexts(const OptionFile &options, SettingsDialog &settings)
{
    for (size_t k = 0; k < settings.Check1.size(); ++k) {
        int value = 0;
        // A check box takes 0 (cleared) or 1 (checked); anything else is not applied.
        if (options.readInt(option::Check[k], value) && (value == 0 || value == 1))
            settings.Check1[k]->setChecked(value == 1);
    }
    settings.Text3->setText(options.read(option::Seepix));
    settings.Text2->setText(options.read(option::MenuCount));
}

} // namespace zirbel
