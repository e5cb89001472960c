#pragma once

#include "skinlayout.h"
#include "theme.h"

#include <QByteArray>
#include <QString>

namespace zirbel::skingen {

// skin.ini of a skin: ASCII, CR LF line ends, every place and size in twips (15 per
// pixel at 96 dots per inch).
QByteArray skinIni(const Theme &theme, const SkinLayout &layout);

// Writes the skin folder skinsFolder/<theme name>: skin.ini and the pictures it names.
// A region file left from an earlier mask is removed, since the player would keep using
// it. Returns false, with a message in *error, when a file cannot be written.
bool writeSkin(const QString &skinsFolder, const Theme &theme, const SkinLayout &layout,
               QString *error);

} // namespace zirbel::skingen
