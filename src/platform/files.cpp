#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zirbel::platform {
namespace {

bool isOrdinary(const QFileInfo &info)
{
    return !info.fileName().startsWith(QLatin1Char('.')) && info.isFile();
}

} // namespace

QString programFolder()
{
    QString folder = QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool isOrdinaryFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?')))
        return isOrdinary(info);

    QDir folder = info.dir();
    folder.setNameFilters({name});
    folder.setFilter(QDir::Files | QDir::System);
    const QFileInfoList matches = folder.entryInfoList();
    for (const QFileInfo &match : matches) {
        if (isOrdinary(match))
            return true;
    }
    return false;
}

QString ExpandShortPath(const QString &path)
{
    return isOrdinaryFile(path) ? path : QString();
}

} // namespace zirbel::platform
