#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace zirbel::playlist {

// The flag shared by every scan of the player: kGoOn lets a scan go on, kStop stops it
// at the next folder it enters. Each caller sets kGoOn right before its scan and kStop
// right after; a cancel sets kStop while a scan runs, from any thread.
class ScanFlag
{
public:
    static constexpr qint16 kGoOn = -1;
    static constexpr qint16 kStop = 0;

    void set(qint16 value) { m_value.store(value); }
    qint16 value() const { return m_value.load(); }

private:
    std::atomic<qint16> m_value{kStop};
};

// Appends to results the media files under folder (a path ending in "/") whose names
// match pattern ("*" and "?" as wildcards, every other character itself, letter case
// ignored), in this order: the
// folder's own files in the file system's order, then each subfolder, depth first in
// listing order. A folder whose name begins with "." is never entered; a file is taken
// when it is ordinary (platform::isOrdinaryFile), has a name part and its extension is a
// media type's (platform::isMediaExtension, any case; a path without any "." is taken). Every
// folder checks the flag once it has listed its subfolders: when it reads kStop, neither its files
// nor its subfolders are looked at. A folder reached a second time (through a link to a folder
// above it, say) is skipped. enteredFolder, when given, is called on entering each folder, before
// its listing. Needs no event loop and may run on any thread.
void scanFolder(const QString &folder, const QString &pattern, const ScanFlag &flag,
                QStringList &results,
                const std::function<void(const QString &)> &enteredFolder = {});

// As above, and never entering the folders of `skipped` (each ending in "/"), whatever
// path reaches them: the mount points a disk search must pass by. The starting folder
// itself is always entered.
void scanFolder(const QString &folder, const QString &pattern, const ScanFlag &flag,
                QStringList &results, const QStringList &skipped,
                const std::function<void(const QString &)> &enteredFolder = {});

} // namespace zirbel::playlist
