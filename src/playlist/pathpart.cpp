#include "playlist/pathpart.h"

#include "platform/files.h"

#include <QDir>
#include <QFileInfo>

namespace zirbel::playlist {
namespace {

QString upToNul(const QString &path)
{
    const qsizetype nul = path.indexOf(QChar(0));
    return nul < 0 ? path : path.left(nul);
}

} // namespace

QString pathPart(const QString &path, int kind)
{
    const QString tested = upToNul(path);
    if (!platform::isOrdinaryFile(tested))
        return {};
    const qsizetype dot = tested.lastIndexOf(QLatin1Char('.'));
    if (kind != 1)
        return dot < 0 ? QString() : tested.mid(dot);

    const qsizetype slash = tested.lastIndexOf(QLatin1Char('/'));
    // No folder, or the last "." in a folder name ("/my.dir/README"): no name part.
    if (slash < 0 || (dot >= 0 && dot < slash))
        return {};
    const qsizetype end = dot < 0 ? tested.size() : dot;
    const QString name = tested.mid(slash + 1, end - slash - 1);
    return name == QLatin1String(".") ? QString() : name;
}

QString fileNameOf(const QString &path)
{
    const QString tested = upToNul(path);
    if (!platform::isOrdinaryFile(tested))
        return {};
    const QString name = tested.mid(tested.lastIndexOf(QLatin1Char('/')) + 1);
    if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?')))
        return name;
    const QFileInfo info(tested);
    // A pattern reports the first ordinary file it matches.
    const QStringList matches = info.dir().entryList({name}, QDir::Files, QDir::NoSort);
    for (const QString &match : matches) {
        if (platform::isOrdinaryFile(info.dir().filePath(match)))
            return match;
    }
    return {};
}

} // namespace zirbel::playlist
