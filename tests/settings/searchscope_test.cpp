/*
 * Checks how drive lists come from a mount table. mountPointsOf gives each real file system's
 * mount point, with octal escapes decoded and a trailing slash added. It drops kernel and virtual
 * file systems and malformed lines, and it returns the points sorted and unique.
 * pseudoMountPointsOf returns the kernel mounts that a disk search passes by. localDrives is
 * checked against the running system, and defaultSearchFolders against a user-dirs file placed
 * under a temporary XDG_CONFIG_HOME.
 */
#include "settings/searchscope.h"

#include "support/testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel;

TEST(SearchScope, MountTableLinesGiveTheMountPointsOfRealFileSystems)
{
    struct Case
    {
        const char *behaviour;
        const char *line;
        const char *mountPoint; // empty when the line gives no drive
    } cases[] = {
        {"on-disk root", "/dev/sda2 / ext4 rw,relatime 0 0", "/"},
        {"a folder gets its slash", "/dev/sda1 /boot/efi vfat rw 0 0", "/boot/efi/"},
        {"escaped space", "/dev/sdb1 /media/me/My\\040Disk fuseblk rw 0 0", "/media/me/My Disk/"},
        {"escape at the end", "/dev/sdb2 /mnt/usb\\040 ext4 rw 0 0", "/mnt/usb /"},
        {"escaped tab and backslash", "/dev/sdc1 /mnt/a\\011b\\134c ext4 rw 0 0", "/mnt/a\tb\\c/"},
        {"UTF-8 name", "/dev/sdd1 /media/用户/音乐盘 exfat rw 0 0", "/media/用户/音乐盘/"},
        {"backslash without three octal digits", "/dev/sde1 /mnt/x\\12y ext4 rw 0 0",
         "/mnt/x\\12y/"},
        {"network disk", "server:/export /mnt/nfs nfs4 rw 0 0", "/mnt/nfs/"},
        {"windows share", "//host/share /mnt/share cifs rw 0 0", "/mnt/share/"},
        {"container root", "overlay / overlay rw,lowerdir=/a 0 0", "/"},
        {"FUSE disk", "sshfs#me@host: /mnt/remote fuse.sshfs rw 0 0", "/mnt/remote/"},
        {"process table", "proc /proc proc rw 0 0", ""},
        {"kernel objects", "sysfs /sys sysfs rw 0 0", ""},
        {"device nodes", "devtmpfs /dev devtmpfs rw 0 0", ""},
        {"terminals", "devpts /dev/pts devpts rw 0 0", ""},
        {"memory", "tmpfs /run tmpfs rw 0 0", ""},
        {"control groups v1", "cgroup /sys/fs/cgroup/cpu cgroup rw 0 0", ""},
        {"control groups v2", "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0", ""},
        {"automounter placeholder", "systemd-1 /proc/sys/fs/binfmt_misc autofs rw 0 0", ""},
        {"snap package image", "/dev/loop3 /snap/core/123 squashfs ro 0 0", ""},
        {"desktop's virtual files", "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw 0 0", ""},
        {"too few fields", "/dev/sda3 /data", ""},
        {"empty line", "", ""},
    };
    // Each case line is parsed alone as a one-line table. An escape is a backslash and three octal
    // digits: \040 is a space, \011 a tab and \134 a backslash. A shorter run such as \12y is kept
    // as typed.
    for (const Case &c : cases) {
        const QStringList points = mountPointsOf(QByteArray(c.line));
        const QString expected = QString::fromUtf8(c.mountPoint);
        // An empty expected point stands for no result at all, not for an empty string.
        EXPECT_EQ(points, expected.isEmpty() ? QStringList() : QStringList{expected})
            << c.behaviour;
    }
}

TEST(SearchScope, MountPointsComeSortedAndOnceEach)
{
    // /media/usb is mounted twice and must come out once. The result is sorted, so / comes before
    // /boot/efi/ and proc is left out.
    const QByteArray table = "/dev/sdb1 /media/usb vfat rw 0 0\n"
                             "proc /proc proc rw 0 0\n"
                             "/dev/sda2 / ext4 rw 0 0\n"
                             "/dev/sda3 /home ext4 rw 0 0\n"
                             "/dev/sdc1 /media/usb ext4 rw 0 0\n"
                             "/dev/sda1 /boot/efi vfat rw 0 0\n";
    EXPECT_EQ(mountPointsOf(table),
              (QStringList{QStringLiteral("/"), QStringLiteral("/boot/efi/"),
                           QStringLiteral("/home/"), QStringLiteral("/media/usb/")}));
    // The kernel's own file systems are the ones a disk search passes by.
    EXPECT_EQ(pseudoMountPointsOf(table + "sysfs /sys sysfs rw 0 0\n"
                                          "tmpfs /run/user/1000 tmpfs rw 0 0\n"),
              (QStringList{QStringLiteral("/proc/"), QStringLiteral("/run/user/1000/"),
                           QStringLiteral("/sys/")}));
}

TEST(SearchScope, LocalDrivesAreFoldersOfThisSystem)
{
    // Read from the live system, so only properties that hold on any machine are checked.
    const QStringList drives = localDrives();
    // Every system has its root, on a disk or in a container's overlay.
    EXPECT_TRUE(drives.contains(QStringLiteral("/"))) << drives.join(u' ').toStdString();
    for (const QString &drive : drives) {
        EXPECT_TRUE(drive.endsWith(QLatin1Char('/'))) << drive.toStdString();
        EXPECT_TRUE(QFileInfo(drive).isDir()) << drive.toStdString();
    }
    // No duplicates: a set built from the list is exactly as large as the list.
    EXPECT_EQ(drives.size(), QSet<QString>(drives.begin(), drives.end()).size());
}

TEST(SearchScope, DefaultFoldersAreTheUsersMusicAndVideosFolders)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // One folder written without and one with its trailing slash.
    ASSERT_TRUE(test::writeFile(config.path() + QStringLiteral("/user-dirs.dirs"),
                                "XDG_MUSIC_DIR=\"/srv/媒体/音乐\"\n"
                                "XDG_VIDEOS_DIR=\"/srv/媒体/视频/\"\n"));
    // Saved and restored right after the call, so later tests see the environment unchanged.
    // isNull tells an unset variable from one set to an empty value.
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString folders = defaultSearchFolders();
    if (savedConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedConfig);

    // Both folders come out with exactly one trailing slash, music before videos, joined by '|'.
    EXPECT_EQ(folders, QStringLiteral("/srv/媒体/音乐/|/srv/媒体/视频/"));
}
