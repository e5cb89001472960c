#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zirbel {

// The choices of the disk search's scope on the settings dialog: one drive (a mount point,
// or all of them) or a list of folders joined by "|".

// The drive box's last entry, which stands for every drive at once.
QString allDrivesText();

// Mount points of the real file systems in a mount table given as /proc/self/mounts writes
// it: octal escapes decoded, each ending in "/", ascending, each once. Kernel interfaces,
// memory-backed file systems and package images are left out.
QStringList mountPointsOf(const QByteArray &mountTable);

// mountPointsOf(/proc/self/mounts), keeping only folders (containers bind-mount single
// files such as /etc/hosts); empty when the table cannot be read.
QStringList localDrives();

// The mount points of the file systems that mountPointsOf leaves out (/proc, /sys, /dev,
// memory-backed and package images), each ending in "/": a disk search never descends
// into them.
QStringList pseudoMountPointsOf(const QByteArray &mountTable);
QStringList pseudoMountPoints();

// The folder box's design text: the user's music and videos folders, each ending in "/",
// joined by "|".
QString defaultSearchFolders();

} // namespace zirbel
