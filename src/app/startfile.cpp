#include "app/startfile.h"

#include "platform/files.h"

#include <QDir>

namespace zirbel {
namespace {

// A relative name is the working folder's: the list keeps the whole path, which the title's
// name, the list saved at exit and the next start elsewhere rely on. Joined as text, so
// the name stays exactly as it was read.
QString absolute(const QString &path)
{
    if (QDir::isAbsolutePath(path))
        return path;
    return QDir::cleanPath(QDir::currentPath() + QLatin1Char('/') + path);
}

} // namespace

QString startFileFromCommandLine(const QString &commandLine)
{
    if (commandLine.isEmpty())
        return {};
    if (platform::isOrdinaryFile(commandLine))
        return absolute(commandLine);
    const QString unquoted = commandLine.mid(1, commandLine.size() - 2);
    return platform::isOrdinaryFile(unquoted) ? absolute(unquoted) : QString();
}

} // namespace zirbel
