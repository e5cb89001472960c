#include "app/startfile.h"

#include "platform/files.h"

namespace zirbel {

QString startFileFromCommandLine(const QString &commandLine)
{
    if (commandLine.isEmpty())
        return {};
    if (platform::isOrdinaryFile(commandLine))
        return commandLine;
    const QString unquoted = commandLine.mid(1, commandLine.size() - 2);
    return platform::isOrdinaryFile(unquoted) ? unquoted : QString();
}

} // namespace zirbel
