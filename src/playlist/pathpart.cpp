#include "playlist/pathpart.h"

#include "platform/files.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace zirbel::playlist {
namespace {

QString upToNul(const QString &path)
{
    const qsizetype nul = path.indexOf(QChar(0));
    return nul < 0 ? path : path.left(nul);
}

// The name part of a path by its text alone: the file name without its extension; empty
// without a folder, when the last "." lies in a folder name ("/my.dir/README") and when it
// is only ".".
QStringView namePartOf(QStringView tested)
{
    const qsizetype dot = tested.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = tested.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || (dot >= 0 && dot < slash))
        return {};
    const qsizetype end = dot < 0 ? tested.size() : dot;
    const QStringView name = tested.sliced(slash + 1, end - slash - 1);
    return name == QLatin1String(".") ? QStringView() : name;
}

bool hasWildcard(QStringView name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// The file name of a path that names an ordinary file, as the file system reports it.
QString reportedName(const QString &tested)
{
    const QString name = tested.mid(tested.lastIndexOf(QLatin1Char('/')) + 1);
    if (!hasWildcard(name))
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

} // namespace

QString pathPart(const QString &path, int kind)
{
    const QString tested = upToNul(path);
    if (!platform::isOrdinaryFile(tested))
        return {};
    if (kind == 1)
        return namePartOf(tested).toString();
    const qsizetype dot = tested.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : tested.mid(dot);
}

QList<bool> haveNameParts(const QStringList &paths)
{
    QList<bool> answers(paths.size(), false);
    // Only the paths whose text has a name part are asked of the file system.
    QStringList asked;
    QList<qsizetype> at;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QString tested = upToNul(paths[i]);
        if (namePartOf(tested).isEmpty())
            continue;
        asked.append(std::move(tested));
        at.append(i);
    }
    const QList<bool> ordinary = platform::areOrdinaryFiles(asked);
    for (qsizetype k = 0; k < at.size(); ++k)
        answers[at[k]] = ordinary[k];
    return answers;
}

QString fileNameOf(const QString &path)
{
    const QString tested = upToNul(path);
    return platform::isOrdinaryFile(tested) ? reportedName(tested) : QString();
}

void forEachFileName(const QStringList &paths, qsizetype checkedFrom,
                     const std::function<void(qsizetype i, QStringView name)> &take)
{
    const qsizetype asked = checkedFrom < 0 ? paths.size() : std::min(checkedFrom, paths.size());
    QStringList tested;
    tested.reserve(paths.size());
    for (const QString &path : paths)
        tested.append(upToNul(path));
    QList<bool> ordinary = platform::areOrdinaryFiles(tested.first(asked));
    ordinary.resize(paths.size(), true);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QStringView name =
            QStringView(tested[i]).sliced(tested[i].lastIndexOf(QLatin1Char('/')) + 1);
        if (!ordinary[i])
            take(i, {});
        else if (hasWildcard(name))
            take(i, reportedName(tested[i]));
        else
            take(i, name);
    }
}

} // namespace zirbel::playlist
