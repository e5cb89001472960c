// The writes of the files the player keeps, on a file system that runs out of space: each
// write reports the failure, the old files stay as they were and no half file is left. The
// tag editor shows its message. Each test mounts a small tmpfs of its own inside a private
// mount namespace, which the program enters before anything else runs (in a user
// namespace of its own, so no root is needed; as root without user namespaces, in a mount
// namespace alone). Where neither can be had, every test fails and says why.
#include "durability/storedwrites.h"
#include "playlist/mediafiles.h"
#include "support/application.h"
#include "support/modalanswer.h"
#include "support/testsupport.h"
#include "tags/id3write.h"
#include "tags/ui/tagcommands.h"
#include "tags/ui/tageditor.h"
#include "windowing/ui/stacking.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <map>

using namespace zirbel;
using namespace zirbel::test;

namespace {

// Why no private mount namespace could be had; empty when the program is in one.
QString &namespaceProblem()
{
    static QString problem;
    return problem;
}

QString lastError(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") +
           QString::fromLocal8Bit(std::strerror(errno));
}

bool writeProcFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

// Enters a mount namespace of the process's own; must run before any thread starts.
QString enterPrivateMounts()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
        // Root inside, the user outside.
        if (!writeProcFile("/proc/self/setgroups", "deny") ||
            !writeProcFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
            !writeProcFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return lastError("mapping the user into its namespace");
    } else if (const QString userNamespace = lastError("a user namespace");
               ::unshare(CLONE_NEWNS) != 0) {
        return userNamespace + QStringLiteral("; ") + lastError("a mount namespace");
    }
    // Mounts made here stay in this namespace.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return lastError("making the mounts private");
    return {};
}

// A tmpfs of a few hundred KiB (or of `bytes`) mounted on a temporary folder, and a filler file on
// it that takes up all of its room but what a test leaves free.
class SmallDisk
{
public:
    static constexpr qsizetype kBytes = 640 * 1024;
    static constexpr qsizetype kPage = 4096;

    explicit SmallDisk(qsizetype bytes = kBytes)
    {
        if (!namespaceProblem().isEmpty()) {
            m_problem = namespaceProblem();
            return;
        }
        const QByteArray at = QFile::encodeName(m_mountPoint.path());
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        if (!m_mountPoint.isValid() || ::mount("tmpfs", at.constData(), "tmpfs",
                                               MS_NOSUID | MS_NODEV, options.constData()) != 0) {
            m_problem = lastError("mounting a tmpfs");
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_filler >= 0)
            ::close(m_filler);
        if (m_mounted)
            ::umount2(QFile::encodeName(m_mountPoint.path()).constData(), MNT_DETACH);
    }

    // Empty when the disk is there, else why not.
    const QString &problem() const { return m_problem; }
    QString path() const { return m_mountPoint.path(); }

    // Fills the disk to its last page, then gives back `room` bytes (whole pages).
    bool fill(qsizetype room)
    {
        m_filler = ::open(QFile::encodeName(path() + QStringLiteral("/filler")).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (m_filler < 0)
            return false;
        const QByteArray page(kPage, 'f');
        off_t size = 0;
        for (ssize_t n = 0; (n = ::write(m_filler, page.constData(), size_t(kPage))) > 0;)
            size += n;
        if (errno != ENOSPC)
            return false;
        const off_t freed = (room + kPage - 1) / kPage * kPage;
        return freed <= size && ::ftruncate(m_filler, size - freed) == 0;
    }

    // Frees the disk again.
    void empty()
    {
        ::close(m_filler);
        m_filler = -1;
        QFile::remove(path() + QStringLiteral("/filler"));
    }

private:
    QTemporaryDir m_mountPoint;
    bool m_mounted = false;
    int m_filler = -1;
    QString m_problem;
};

std::map<QString, QByteArray> contentsOf(const QString &folder, const QStringList &files)
{
    std::map<QString, QByteArray> contents;
    for (const QString &file : files)
        contents[file] = readFile(folder + u'/' + file);
    return contents;
}

// How full the disk is when a write starts, and how large the old files are: settings and
// lists of a few KiB, which a writer holds in its buffer until it closes the file, on a disk
// without any room; larger files, written straight through, on a disk without room or with
// room for half of them, so that the write fails part of the way through.
struct Fullness
{
    const char *name;
    qsizetype oldBytes;
    qsizetype room;
};

constexpr qsizetype kLargeBytes = 96 * 1024;
constexpr std::array<Fullness, 3> kFullness = {{
    {"SmallFileNoRoom", 2 * 1024, 0},
    {"LargeFileNoRoom", kLargeBytes, 0},
    {"LargeFileHalfRoom", kLargeBytes, kLargeBytes / 2},
}};

class FullDiskTest : public ::testing::TestWithParam<std::tuple<StoredWrite, Fullness>>
{};

TEST_P(FullDiskTest, AFailedWriteIsReportedAndLeavesTheOldFiles)
{
    const auto [write, fullness] = GetParam();
    SmallDisk disk;
    ASSERT_TRUE(disk.problem().isEmpty())
        << "no small file system for the full-disk test: " << disk.problem();
    const QString folder = disk.path() + QStringLiteral("/files");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(layOutOldFiles(write, folder, fullness.oldBytes));
    const QStringList written = writtenFiles(write);
    const auto old = contentsOf(folder, written);

    const auto run = prepareWrite(write, folder);
    ASSERT_TRUE(disk.fill(fullness.room));
    EXPECT_FALSE(run()) << "a write that did not fit was reported as done";
    const auto afterFailure = contentsOf(folder, written);
    EXPECT_EQ(filesUnder(folder), filesOfFolder(write)) << "a half file was left";

    // With room again, the same write on the old files goes through: it was the disk that
    // failed it.
    disk.empty();
    for (const auto &[file, bytes] : old)
        ASSERT_TRUE(writeFile(folder + u'/' + file, bytes)) << file;
    ASSERT_TRUE(prepareWrite(write, folder)());
    const auto fresh = contentsOf(folder, written);
    // Each file is whole, old or new; the one that did not fit is old.
    int olds = 0;
    for (const QString &file : written) {
        ASSERT_NE(fresh.at(file), old.at(file)) << file;
        const QByteArray &left = afterFailure.at(file);
        EXPECT_TRUE(left == old.at(file) || left == fresh.at(file))
            << file << " is neither the old nor the new file (" << left.size() << " bytes)";
        olds += left == old.at(file);
    }
    EXPECT_GT(olds, 0);
}

INSTANTIATE_TEST_SUITE_P(Writes, FullDiskTest,
                         ::testing::Combine(::testing::ValuesIn(kStoredWrites),
                                            ::testing::ValuesIn(kFullness)),
                         [](const auto &param) {
                             return storedWriteName(std::get<0>(param.param)).toStdString() + '_' +
                                    std::get<1>(param.param).name;
                         });

// The tag editor's Update on a full disk: the message of a failed rewrite, the file as it
// was and no temporary file beside it, the boxes as the user left them.
TEST(FullDiskTagEditor, UpdateShowsTheFailureMessage)
{
    ensureApplication<QApplication>();
    SmallDisk disk;
    ASSERT_TRUE(disk.problem().isEmpty())
        << "no small file system for the full-disk test: " << disk.problem();
    const QString folder = disk.path() + QStringLiteral("/files");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(layOutOldFiles(StoredWrite::Tags, folder, kLargeBytes));
    const QString song = folder + u'/' + writtenFiles(StoredWrite::Tags).first();
    const QByteArray old = readFile(song);

    windowing::Stacking stacking;
    QStringList calls;
    TagCommands commands(TagCommands::Needs{[] { return false; }, [&] { return song; },
                                            [&] { calls << QStringLiteral("release"); },
                                            [&] { calls << QStringLiteral("resume"); }, stacking});
    commands.openFor(song);
    TagEditor &form = commands.editor();
    form.setId3v2Text(1, QStringLiteral("typed title"));
    ASSERT_TRUE(disk.fill(old.size() / 2));

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenModal([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
        }
        modal->close();
    });
    form.updateButton->click();
    EXPECT_EQ(title, QStringLiteral("Zirbel"));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(text, QString::fromUtf8(tags::kWriteId3FailedMessage));
    EXPECT_EQ(readFile(song), old);
    EXPECT_EQ(filesUnder(folder), filesOfFolder(StoredWrite::Tags));
    EXPECT_EQ(form.id3v2Text(1), QStringLiteral("typed title"));
    // The playing file was let go for the rewrite and is taken up again after it failed.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("release"), QStringLiteral("resume")}));
}

// Save as on a full disk: a copy whose last piece does not fit fails, and leaves no copy.
TEST(FullDiskCopy, ACopyThatDoesNotFitFailsAndLeavesNothing)
{
    constexpr qsizetype kPiece = 1 << 20; // what the copy reads and writes at a time
    SmallDisk disk(2 * kPiece);
    ASSERT_TRUE(disk.problem().isEmpty())
        << "no small file system for the full-disk test: " << disk.problem();
    QTemporaryDir source;
    ASSERT_TRUE(source.isValid());
    // Pieces of the copy up to the last one fit; the last one, a few KiB, does not.
    const QString media = source.filePath(QStringLiteral("song.mp3"));
    ASSERT_TRUE(writeFile(media, QByteArray(kPiece + 5000, 'a')));
    const QString target = disk.path() + QStringLiteral("/copy.mp3");
    ASSERT_TRUE(disk.fill(kPiece));

    QString error;
    EXPECT_EQ(playlist::copyMediaFile(media, target, {}, &error), playlist::CopyOutcome::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(filesUnder(disk.path()), QStringList{QStringLiteral("filler")});
}

} // namespace

int main(int argc, char **argv)
{
    namespaceProblem() = enterPrivateMounts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
