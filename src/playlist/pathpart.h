#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zirbel::playlist {

// The name part (kind 1: file name without folder and extension) or the extension part
// (any other kind: from the last "." to the end, the "." included) of a path. Both are
// empty when the path names no ordinary file (platform::isOrdinaryFile; "*" and "?" are
// wildcards, a NUL ends the path). A name part that is only "." is empty, and so is one
// whose last "." lies in a folder name.
QString pathPart(const QString &path, int kind);

// Whether pathPart(path, 1) is not empty, for many paths at once, in their order: only the
// paths whose text has a name part are asked of the file system
// (platform::areOrdinaryFiles).
QList<bool> haveNameParts(const QStringList &paths);

// The file name as the file system reports it (name and extension), or empty when the
// path names no ordinary file.
QString fileNameOf(const QString &path);

// fileNameOf for many paths at once (platform::areOrdinaryFiles), each handed to take in
// the paths' order with its position, without a copy of its own. The paths from checkedFrom
// on are known to name ordinary files (found so a moment ago) and are not asked again.
void forEachFileName(const QStringList &paths, qsizetype checkedFrom,
                     const std::function<void(qsizetype i, QStringView name)> &take);

} // namespace zirbel::playlist
