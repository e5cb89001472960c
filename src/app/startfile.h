#pragma once

#include <QString>

namespace zirbel {

// The start file named by the command-line text: the text itself when it names an
// ordinary file, else the text without its first and last character (a path in double
// quotes) when that names one, else nothing. A relative name is made absolute against the
// working folder.
QString startFileFromCommandLine(const QString &commandLine);

} // namespace zirbel
