#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace zirbel::playlist {

// Where a disk search looks, as the settings dialog's other options give it: every drive,
// one drive (a mount point), the folders of a "|"-separated text, or nowhere.
struct SearchScope
{
    enum class Kind { Nowhere, AllDrives, Drive, Folders };
    Kind kind = Kind::Nowhere;
    // The drive for Drive, the folders text for Folders.
    QString text;
};

// One scanFolder run of a disk search: the folder, the pattern, and the folders it must
// not descend into (other drives that get their own pass, file systems of the kernel).
struct ScanPass
{
    QString folder;
    QString pattern;
    QStringList skipped;

    bool operator==(const ScanPass &) const = default;
};

// The passes of a disk search for the user's input, in order: the input is split at every
// "|" (empty parts count, and their pattern "**" takes every media file), and each part's
// pattern "*part*" goes over the scope's folders in order. drives are the mount points of
// the real file systems ("/" first, each ending in "/"), pseudoMounts those of the
// kernel's own file systems (/proc, /sys, /dev ...), which no pass ever enters. With every
// drive, each drive's pass leaves out the other drives mounted inside it, so every tree is
// scanned once. A folder of the folders text gets a "/" appended when it lacks one, so an
// empty one becomes "/", the root.
std::vector<ScanPass> diskSearchPasses(const QString &input, const SearchScope &scope,
                                       const QStringList &drives, const QStringList &pseudoMounts);

} // namespace zirbel::playlist
