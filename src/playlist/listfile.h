#pragma once

#include <QString>
#include <QStringList>

// Playlists. The player writes M3U: one absolute path per line, CR LF, in the ANSI code
// page, no header. It reads what other programs write too: M3U (UTF-8, LF, relative paths,
// URLs), ".m3u8" (always UTF-8) and ".pls" (File1=, File2=, ...).
namespace zirbel::playlist {

// Removes every entry equal to an earlier one; the first occurrence of each stays where
// it was. Paths name the same file only when they are equal to the letter.
void removeDuplicates(QStringList &list);

// The lines of a list file as the list means them: the bytes decoded by
// platform::decodeText (UTF-8 always for ".m3u8"), lines ending at CR, LF or CR LF, a
// ".pls" list's FileN= values in the order of N, a file:// URL turned into its local path
// and a relative path taken from the list's own folder. identity gets the
// file's canonical path. False when the file cannot be opened or read; lines read before
// a failed read stay.
bool readListLines(const QString &file, QStringList &lines, QString *identity = nullptr);

// Appends the entries of the list file to target, its lines read by readListLines. A line
// naming a list (platform::isListPath) is read as a nested list in its
// place; other lines are taken, without their NUL characters, when they name an ordinary
// file with a name part; the rest (empty lines, "#" directives, folders, missing files) is
// skipped. A list that names itself, directly or through others, is read once: the cycle
// is cut where it closes. False when the file cannot be read; entries appended before
// stay.
bool readListFile(const QString &file, QStringList &target);

// The file text of a list: every path followed by CR LF, in the code page (with its
// byte-order mark where the bytes would otherwise read back as UTF-8).
QByteArray renderListFile(const QStringList &paths);

// Writes the list to the file (created or emptied). With `atomically`, the text goes to a
// temporary file in the same folder that is renamed over the old one, so a crash never
// leaves a half-written list. False when the file could not be written.
bool writeListFile(const QString &file, const QStringList &paths, bool atomically);

} // namespace zirbel::playlist
