/*
 * Parses mount tables in the /proc/self/mounts format. Each line is split into fields; the third,
 * the file system type, is checked against a fixed list of pseudo types, and the second, the mount
 * point, is unescaped and decoded into a path ending in "/". The same parse, with the test
 * reversed, gives either the real drives to offer or the pseudo mount points a disk search must
 * skip. It also supplies the settings dialog's design values for the drive box and the folder box.
 */
#include "settings/searchscope.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <string_view>

namespace zirbel {

namespace {

// File systems that hold no user files: kernel interfaces, memory, the automounter's
// placeholders and read-only package images (one squashfs per snap would flood the box).
// Network and FUSE disks, overlay roots of containers and every on-disk type stay in.
constexpr std::array<std::string_view, 28> pseudoFileSystems = {
    "autofs",
    "binfmt_misc",
    "bpf",
    "cgroup",
    "cgroup2",
    "configfs",
    "debugfs",
    "devpts",
    "devtmpfs",
    "efivarfs",
    "fuse.gvfsd-fuse",
    "fuse.portal",
    "fusectl",
    "hugetlbfs",
    "mqueue",
    "nfsd",
    "nsfs",
    "proc",
    "pstore",
    "ramfs",
    "rootfs",
    "rpc_pipefs",
    "securityfs",
    "selinuxfs",
    "squashfs",
    "sysfs",
    "tmpfs",
    "tracefs",
};

bool isPseudo(const QByteArray &type)
{
    // The match is exact and case-sensitive, so a type not in the table, such as "fuse.sshfs",
    // counts as a real file system.
    const std::string_view name(type.constData(), size_t(type.size()));
    return std::find(pseudoFileSystems.begin(), pseudoFileSystems.end(), name) !=
           pseudoFileSystems.end();
}

bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

// The table escapes space, tab, newline and backslash in a field as "\" and three octal
// digits (a space is "\040").
QByteArray unescapeField(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Example: "/media/my\040disk" gives 0*64 + 4*8 + 0 = 32, a space, and i then skips the
        // three digits. A backslash without three octal digits after it is copied as it is.
        if (field[i] == '\\' && i + 3 < field.size() && isOctalDigit(field[i + 1]) &&
            isOctalDigit(field[i + 2]) && isOctalDigit(field[i + 3])) {
            out.append(
                char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
        } else {
            out.append(field[i]);
        }
    }
    return out;
}

QString asFolder(QString path)
{
    // "/" stays "/"; "/mnt/a" becomes "/mnt/a/".
    if (!path.endsWith(QLatin1Char('/')))
        path.append(QLatin1Char('/'));
    return path;
}

} // namespace

QString allDrivesText()
{
    return QStringLiteral("所有硬盘");
}

namespace {

QStringList mountPointsWhere(const QByteArray &mountTable, bool pseudo)
{
    QStringList points;
    for (const QByteArray &line : mountTable.split('\n')) {
        // simplified collapses runs of blanks so the split yields single fields. A blank line
        // gives one empty field and is skipped by the size test.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3 || isPseudo(fields[2]) != pseudo)
            continue;
        const QString point = QFile::decodeName(unescapeField(fields[1]));
        // Only absolute paths are kept, so a source-like value in the point field never becomes a
        // drive.
        if (point.startsWith(QLatin1Char('/')))
            points.append(asFolder(point));
    }
    // Sorting first lets removeDuplicates keep one entry when the same point is mounted more than
    // once.
    points.sort();
    points.removeDuplicates();
    return points;
}

QByteArray readMountTable()
{
    QFile table(QStringLiteral("/proc/self/mounts"));
    // An unreadable table gives empty bytes, so both lists come out empty.
    return table.open(QIODevice::ReadOnly) ? table.readAll() : QByteArray();
}

} // namespace

QStringList mountPointsOf(const QByteArray &mountTable)
{
    return mountPointsWhere(mountTable, false);
}

QStringList pseudoMountPointsOf(const QByteArray &mountTable)
{
    return mountPointsWhere(mountTable, true);
}

QStringList pseudoMountPoints()
{
    return pseudoMountPointsOf(readMountTable());
}

QStringList localDrives()
{
    QStringList drives = mountPointsOf(readMountTable());
    // A bind-mounted single file passes the type test but is no folder, so it is dropped here.
    drives.removeIf([](const QString &point) { return !QFileInfo(point).isDir(); });
    return drives;
}

QString defaultSearchFolders()
{
    // Example result: "/home/u/Music/|/home/u/Videos/", the same "|" form as the folder list.
    return asFolder(QStandardPaths::writableLocation(QStandardPaths::MusicLocation)) +
           QLatin1Char('|') +
           asFolder(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation));
}

} // namespace zirbel
