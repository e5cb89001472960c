// Each write of a file the player keeps, killed with SIGKILL at random moments of its run:
// every time, each file it writes is the complete old or the complete new file, and what
// a kill leaves beside them is taken up by the next write.
#include "durability/storedwrites.h"
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <random>
#include <thread>
#include <vector>

extern char **environ;

using namespace zirbel::test;

namespace {

constexpr int kKills = 200;
// The size of the old files: large enough that a write takes several milliseconds, so that
// most kills land inside it.
constexpr qsizetype kFileBytes = qsizetype(1) << 20;

// The files live in memory (/dev/shm) where there is such a folder: a kill ends the process
// the same way on any file system, and no disk slows the two hundred runs down.
QString killFolder()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.filePath() + QStringLiteral("/zirbel-kill-XXXXXX")
                                           : QString();
}

// The writes whose temporary file gets its name only once it is finished, one system call
// before it is renamed over the old file (QSaveFile's unnamed temporary file); the tag
// writer's temporary file has its name from the start and is taken up by the next write.
bool hasNamingWindow(StoredWrite write)
{
    return write != StoredWrite::Tags;
}
// Of the kills, how many may land in that system call.
constexpr int kMostNamedLeftovers = 5;

using Contents = std::map<QString, QByteArray>;

Contents contentsOf(const QString &folder, const QStringList &files)
{
    Contents contents;
    for (const QString &file : files)
        contents[file] = readFile(folder + u'/' + file);
    return contents;
}

// The driver: it forks one writer process per write asked of it (see write_once.cpp).
class Driver
{
public:
    Driver() = default;
    Driver(const Driver &) = delete;
    Driver &operator=(const Driver &) = delete;
    ~Driver()
    {
        if (m_pid <= 0)
            return;
        // Its input closed, it reaps its last writer and ends.
        ::close(m_in);
        ::close(m_out);
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }

    // Starts the driver on the files of folder; false when it did not become ready.
    bool start(StoredWrite write, const QString &folder)
    {
        int input[2];
        int output[2];
        if (::pipe2(input, O_CLOEXEC) != 0)
            return false;
        if (::pipe2(output, O_CLOEXEC) != 0) {
            ::close(input[0]);
            ::close(input[1]);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        const QByteArray name = storedWriteName(write).toLocal8Bit();
        const QByteArray path = QFile::encodeName(folder);
        char program[] = DURABILITY_WRITE_ONCE;
        char *argv[] = {program, const_cast<char *>(name.constData()),
                        const_cast<char *>(path.constData()), nullptr};
        const int spawned = posix_spawn(&m_pid, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        m_in = input[1];
        m_out = output[0];
        if (spawned != 0) {
            m_pid = -1;
            return false;
        }
        return readLine() == "ready";
    }

    // Has a writer started and returns its process once it is writing; -1 when none started.
    pid_t startWriter()
    {
        if (::write(m_in, "\n", 1) != 1)
            return -1;
        const QByteArray said = readLine();
        return said.startsWith("writing ") ? pid_t(said.mid(8).toInt()) : -1;
    }

    // How the writer ended: "exited 0", "exited 1" or "killed".
    QByteArray writerEnd() { return readLine(); }

private:
    QByteArray readLine()
    {
        QByteArray line;
        char c = 0;
        while (::read(m_out, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
};

class KillTest : public ::testing::TestWithParam<StoredWrite>
{};

TEST_P(KillTest, EveryKillLeavesTheOldOrTheNewFiles)
{
    const StoredWrite write = GetParam();
    const QStringList written = writtenFiles(write);
    const QString in = killFolder();
    QTemporaryDir dir = in.isEmpty() ? QTemporaryDir() : QTemporaryDir(in);
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("files"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(layOutOldFiles(write, folder, kFileBytes));
    ASSERT_EQ(filesUnder(folder), filesOfFolder(write));
    const Contents old = contentsOf(folder, filesOfFolder(write));
    const auto restore = [&] {
        QDir(folder).removeRecursively();
        for (const auto &[file, bytes] : old) {
            QDir().mkpath(QFileInfo(folder + u'/' + file).absolutePath());
            ASSERT_TRUE(writeFile(folder + u'/' + file, bytes)) << file;
        }
    };

    Driver driver;
    ASSERT_TRUE(driver.start(write, folder));

    // The new files, and how long a write takes from the writer's call to the end of its
    // process, from complete runs.
    std::vector<qint64> durations;
    for (int i = 0; i < 3; ++i) {
        restore();
        ASSERT_GT(driver.startWriter(), 0);
        QElapsedTimer timer;
        timer.start();
        ASSERT_EQ(driver.writerEnd(), "exited 0");
        durations.push_back(timer.nsecsElapsed());
    }
    const Contents fresh = contentsOf(folder, written);
    ASSERT_EQ(filesUnder(folder), filesOfFolder(write));
    for (const QString &file : written) {
        ASSERT_FALSE(fresh.at(file).isEmpty()) << file;
        ASSERT_NE(fresh.at(file), old.at(file)) << file;
    }
    std::sort(durations.begin(), durations.end());
    const qint64 duration = durations[1];

    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    std::uniform_int_distribution<qint64> moments(0, duration * 5 / 4);
    int allOld = 0;
    int allNew = 0;
    int mixed = 0;
    int killed = 0;
    QStringList leftBehind;
    int namedLeftovers = 0;
    for (int k = 0; k < kKills; ++k) {
        restore();
        const qint64 moment = moments(random);
        const pid_t writer = driver.startWriter();
        ASSERT_GT(writer, 0);
        std::this_thread::sleep_for(std::chrono::nanoseconds(moment));
        ::kill(writer, SIGKILL);
        const QByteArray end = driver.writerEnd();
        ASSERT_TRUE(end == "killed" || end == "exited 0") << end.constData();
        killed += end == "killed";

        const auto where = [&] {
            return QStringLiteral("kill %1 at %2 ms of %3 ms (seed %4)")
                .arg(k)
                .arg(double(moment) / 1e6)
                .arg(double(duration) / 1e6)
                .arg(seed);
        };
        int olds = 0;
        int news = 0;
        for (const QString &file : written) {
            const QByteArray bytes = readFile(folder + u'/' + file);
            if (bytes == old.at(file))
                ++olds;
            else if (bytes == fresh.at(file))
                ++news;
            else
                ADD_FAILURE() << file << " is neither the old nor the new file (" << bytes.size()
                              << " bytes) after " << where();
        }
        allOld += olds == written.size();
        allNew += news == written.size();
        mixed += olds > 0 && news > 0;

        QStringList extra = filesUnder(folder);
        for (const QString &file : filesOfFolder(write))
            extra.removeOne(file);
        // A kill in the one system call between naming the finished temporary file and
        // renaming it over the old one leaves it under NAME.XXXXXX: harmless (the old file is
        // whole), and no write removes it, since a name of that form may be the user's. Only
        // the writes through QSaveFile have that window (their temporary file has no name
        // until it is finished), and it is so short that few kills land in it.
        int named = 0;
        for (const QString &file : written) {
            const QRegularExpression form(QRegularExpression::anchoredPattern(
                QRegularExpression::escape(file) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
            for (qsizetype i = extra.size() - 1; i >= 0; --i) {
                if (!form.match(extra[i]).hasMatch())
                    continue;
                ++named;
                EXPECT_TRUE(hasNamingWindow(write))
                    << extra[i] << " left by a write that names no finished file, after "
                    << where();
                leftBehind << extra[i];
                QFile::remove(folder + u'/' + extra.takeAt(i));
            }
        }
        namedLeftovers += named > 0;
        if (!extra.isEmpty()) {
            leftBehind += extra;
            // The next write takes up what the kill left: afterwards the folder holds its
            // files alone, each the new one.
            ASSERT_GT(driver.startWriter(), 0);
            ASSERT_EQ(driver.writerEnd(), "exited 0");
            EXPECT_EQ(filesUnder(folder), filesOfFolder(write))
                << "left: " << extra.join(u' ') << " after " << where();
            EXPECT_EQ(contentsOf(folder, written), fresh) << where();
        }
        if (HasFailure())
            return;
    }
    leftBehind.removeDuplicates();
    std::cout << storedWriteName(write) << ": write " << double(duration) / 1e6 << " ms, " << kKills
              << " kills (" << killed << " ended the process): " << allOld << " old, " << allNew
              << " new, " << mixed << " old and new files; left behind: "
              << (leftBehind.isEmpty() ? QStringLiteral("nothing") : leftBehind.join(u' ')) << '\n';
    // The kills fell before and after the files were replaced, and so on the moment too.
    EXPECT_GT(allOld, 0);
    EXPECT_GT(allNew, 0);
    EXPECT_LE(namedLeftovers, kMostNamedLeftovers)
        << "finished temporary files were left by more kills than the one system call explains";
}

INSTANTIATE_TEST_SUITE_P(Writes, KillTest, ::testing::ValuesIn(kStoredWrites),
                         [](const auto &param) {
                             return storedWriteName(param.param).toStdString();
                         });

} // namespace
