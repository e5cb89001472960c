#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// The file-system questions the player asks, with the meanings it relies on.
namespace zirbel::platform {

// The program folder: the folder of the executable, links resolved, ending in "/".
// Valid once the application object exists.
QString programFolder();

// An ordinary file: a regular file (links followed) whose name does not begin with "."
// (hidden). Folders, devices, sockets and dot-files are not ordinary. "*" and "?" in the
// file name are wildcards matched case-blind against the names of its folder, and the
// path is ordinary when any match is.
bool isOrdinaryFile(const QString &path);

// isOrdinaryFile's answers for many paths at once, in their order. The paths that share a
// folder with many others are looked up in one listing of it, the entries with the types
// it gives, instead of one stat() each; a name the listing does not settle (a link, an
// entry of unknown type, a name it does not hold as it stands, as on a file system that
// ignores letter case) is asked as isOrdinaryFile asks it.
QList<bool> areOrdinaryFiles(const QStringList &paths);

// The bytes of the file-system path that path names. Qt reads a name that is not valid
// UTF-8 with a replacement character (U+FFFD) for each byte it cannot read, and
// QFile::encodeName makes that character's own bytes of it, which name another file or
// none: a path holding the character that names nothing as it stands is looked up again,
// folder by folder, among the entries whose names Qt reads the same, a run of unreadable
// bytes counting as one character (the first of them in byte order where several do).
// Every other path is QFile::encodeName's.
QByteArray fileSystemPath(const QString &path);

// The long form of a path that may be written in short form. Paths have no short form
// here: the path itself when it names an ordinary file, empty otherwise.
QString expandShortPath(const QString &path);

// Replaces the file at path with bytes in one step, so that it is always the whole old or
// the whole new file: the bytes go to a temporary file in the same folder, are synced to
// the disk and the temporary file is renamed over path; a file that holds the bytes
// already is left as it is. True only when the file holds every byte; on any failure (a
// full disk, no rights) path stays as it was and the temporary file is gone.
bool replaceFile(const QString &path, QByteArrayView bytes);

// Moves a file to a new path without ever replacing what is there: the test and the move
// are one step (renameat2 with RENAME_NOREPLACE, or a hard link and an unlink on file
// systems without it). False, with errno's text in *error, when anything exists at the
// target or the move fails; nothing has changed then.
bool renameNoReplace(const QString &from, const QString &to, QString *error = nullptr);

// Moves a file to the user's freedesktop trash (QFile::moveToTrash, which writes the
// .trashinfo the trash specification asks for). The home trash is made first when missing:
// where it cannot be made, Qt would file the file under the working folder instead, so
// nothing is moved then and the answer is false.
bool moveToTrash(const QString &path);

} // namespace zirbel::platform
