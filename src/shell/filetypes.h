#pragma once

#include <QStringList>

namespace zirbel {

// The media file types the player can associate with itself, in the order of the settings
// dialog's type list; the list's positions are what option.ini stores.
QStringList associableFileTypes();

} // namespace zirbel
