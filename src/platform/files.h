#pragma once

#include <QString>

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

// The long form of a path that may be written in short form. Paths have no short form
// here: the path itself when it names an ordinary file, empty otherwise.
QString ExpandShortPath(const QString &path);

} // namespace zirbel::platform
