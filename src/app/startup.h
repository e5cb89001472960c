#pragma once

namespace zirbel {

class OptionFile;
class SettingsDialog;

// Copies the live settings of the check boxes and the two text boxes from option.ini into
// the settings dialog's controls (start-up steps 3 and 4). Each control is set on its
// own; a value that cannot be applied leaves its control as it was.
void readCheckBoxesAndTexts(const OptionFile &options, SettingsDialog &settings);

} // namespace zirbel
