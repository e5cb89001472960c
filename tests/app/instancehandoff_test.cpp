// The hand-off between a second start and the running player, over real local sockets in
// a temporary folder.
#include "app/instancehandoff.h"
#include "platform/instancelink.h"
#include "support/application.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace zirbel;
using platform::InstanceLink;

namespace {

// Runs the event loop for ms milliseconds.
void pump(int ms)
{
    // processEvents waits at most 20 ms and the sleep stops a busy loop, so the pump may overrun
    // ms by about 25 ms.
    const QDeadlineTimer until(ms);
    while (!until.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// Runs the event loop until condition holds, for up to three seconds.
bool eventually(const std::function<bool()> &condition)
{
    const QDeadlineTimer until(3000);
    // The condition is tested before the deadline, so one that already holds returns true at once.
    while (!condition()) {
        if (until.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

TEST(HandOffCommand, OnlyShowOrAnAbsolutePathOfAtMost4KiBIsACommand)
{
    // A slash and kHandOffBytes - 1 letters: exactly kHandOffBytes bytes, the longest accepted.
    const QByteArray longest = '/' + QByteArray(platform::kHandOffBytes - 1, 'a');
    // The NUL case gives its length, 8, since a bare literal would end the array at the NUL.
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool accepted;
    } cases[] = {
        {"show", "show", true},
        {"a path with spaces and Chinese", "/home/u/音乐/a b.mp3", true},
        {"a path of exactly 4 KiB", longest, true},
        {"a path one byte longer", longest + 'a', false},
        {"show in other letter case", "Show", false},
        {"show with a line end", "show\n", false},
        {"a relative path", "music/a.mp3", false},
        {"nothing", "", false},
        {"a NUL inside", QByteArray("/a\0b.mp3", 8), false},
        {"bytes that are not UTF-8", "/a\xff\xfe.mp3", false},
    };
    for (const auto &c : cases) {
        const std::optional<QString> command = platform::handOffCommand(c.bytes);
        EXPECT_EQ(command.has_value(), c.accepted) << c.name;
        if (command) {
            // An accepted command decodes to exactly the bytes sent.
            EXPECT_EQ(command->toUtf8(), c.bytes) << c.name;
        }
    }
}

class HandOffTest : public ::testing::Test
{
protected:
    // The links run on the event loop, which needs an application.
    static void SetUpTestSuite() { test::ensureApplication<QCoreApplication>(); }
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // The running player: serves the link and records what it is told.
    std::unique_ptr<InstanceLink> running()
    {
        // No player serves the fresh folder, so this link serves; commands it receives afterwards
        // are collected in m_received.
        auto link = std::make_unique<InstanceLink>(m_dir.path());
        EXPECT_EQ(link->handOffOrServe(QStringLiteral("show")), InstanceLink::Outcome::Serving);
        QObject::connect(link.get(), &InstanceLink::commandReceived,
                         [this](const QString &command) { m_received << command; });
        return link;
    }

    // A folder whose socket path is the longest a socket address holds, or one byte more
    // (the socket's path is the folder and "/zirbel-instance").
    QString folderForSocketPath(qsizetype beyondFit)
    {
        // The folder may take 107 bytes minus the 16 of "/zirbel-instance". For a temporary folder
        // of 8 bytes the filler is 91 - 8 - 1 = 82 letters (one byte is the slash before them),
        // the socket path is 107 bytes with beyondFit 0 and 108 with 1.
        const qsizetype fitting = 107 - qsizetype(sizeof "/zirbel-instance" - 1);
        const qsizetype filler = fitting - m_dir.path().toUtf8().size() - 1;
        EXPECT_GT(filler, 0) << "the temporary folder's path is too long for this test";
        const QString folder = m_dir.filePath(QString(filler + beyondFit, u'a'));
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder;
    }

    QTemporaryDir m_dir;
    QStringList m_received;
};

// A server on the link's socket that takes no more peers: its queue holds one waiting peer
// already.
class JammedServer
{
public:
    explicit JammedServer(const QString &folder)
    {
        const QByteArray path =
            QFile::encodeName(QDir(folder).filePath(QStringLiteral("zirbel-instance")));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // At most sizeof sun_path - 1 bytes are copied, so the zeroed address keeps a terminating
        // NUL.
        path.toStdString().copy(address.sun_path, sizeof address.sun_path - 1);
        const auto *where = reinterpret_cast<const sockaddr *>(&address);
        server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // The waiting peer does not block: with a full queue its connect fails instead, and jammed
        // stays false.
        waiting = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        // A backlog of 0 lets the one waiting peer queue and turns any further peer away.
        jammed = ::bind(server, where, sizeof address) == 0 && ::listen(server, 0) == 0 &&
                 ::connect(waiting, where, sizeof address) == 0;
    }
    JammedServer(const JammedServer &) = delete;
    JammedServer &operator=(const JammedServer &) = delete;
    ~JammedServer()
    {
        for (const int fd : {waiting, server})
            ::close(fd);
    }

    int server = -1;
    int waiting = -1;
    bool jammed = false;
};

TEST_F(HandOffTest, ASecondStartHandsItsCommandToTheFirst)
{
    const auto first = running();
    InstanceLink second(m_dir.path());
    const QString path = QStringLiteral("/tmp/歌 1.mp3");
    // A path with a space and non-ASCII letters arrives unchanged.
    EXPECT_EQ(second.handOffOrServe(path), InstanceLink::Outcome::HandedOver);
    EXPECT_TRUE(eventually([&] { return m_received == QStringList{path}; }))
        << m_received.join(u'|').toStdString();

    // The socket is this user's alone.
    const QFile::Permissions others = QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                                      QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup;
    // No group or other permission bit is set on the socket file.
    EXPECT_EQ(QFileInfo(first->socketPath()).permissions() & others, QFile::Permissions());

    // A command that comes in pieces, the link reading between them, arrives whole.
    m_received.clear();
    QLocalSocket peer;
    peer.connectToServer(first->socketPath());
    ASSERT_TRUE(peer.waitForConnected(1000));
    // Each piece is read on its own pump; the command counts as whole only once the peer
    // disconnects, as the slow peer in a later test shows.
    for (const char *piece : {"/tmp/", "b c", ".mp3"}) {
        peer.write(piece);
        peer.flush();
        pump(100);
    }
    peer.disconnectFromServer();
    EXPECT_TRUE(eventually([&] {
        return m_received == QStringList{QStringLiteral("/tmp/b c.mp3")};
    })) << m_received.join(u'|').toStdString();
}

TEST_F(HandOffTest, ASocketPathThatDoesNotFitASocketAddressLeavesTheStartWithoutALink)
{
    for (const qsizetype extra : {0, 1}) {
        // Extra 0 gives a socket path that fits and a serving link; extra 1 gives one byte too
        // many, Unavailable and no socket file.
        InstanceLink link(folderForSocketPath(extra));
        EXPECT_EQ(link.handOffOrServe(QStringLiteral("show")),
                  extra == 0 ? InstanceLink::Outcome::Serving : InstanceLink::Outcome::Unavailable)
            << extra;
        EXPECT_EQ(QFileInfo::exists(link.socketPath()), extra == 0) << extra;
    }
}

TEST_F(HandOffTest, ASocketThatIsThereButDoesNotAnswerIsKept)
{
    const JammedServer jammed(m_dir.path());
    ASSERT_TRUE(jammed.jammed);
    InstanceLink second(m_dir.path());
    // A peer that cannot get through reports Unanswered rather than taking the place of the
    // server.
    EXPECT_EQ(second.handOffOrServe(QStringLiteral("show")), InstanceLink::Outcome::Unanswered);
    // The server still holds its socket and its waiting peer.
    const int taken = ::accept(jammed.server, nullptr, nullptr);
    EXPECT_GE(taken, 0);
    ::close(taken);
    EXPECT_TRUE(QFileInfo::exists(second.socketPath()));
}

TEST_F(HandOffTest, RunningOutOfDescriptorsRestsTheLinkInsteadOfSpinning)
{
    const auto first = running();
    // The notifier the link listens with, found by its object name, counts each wake-up.
    auto *listening = first->findChild<QSocketNotifier *>(QStringLiteral("handOffListener"));
    ASSERT_NE(listening, nullptr);
    int wakeUps = 0;
    QObject::connect(listening, &QSocketNotifier::activated, [&wakeUps] { ++wakeUps; });
    // A peer that has said "show" and waits to be taken.
    const QByteArray path = QFile::encodeName(first->socketPath());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.toStdString().copy(address.sun_path, sizeof address.sun_path - 1);
    const int peer = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(peer, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    // MSG_NOSIGNAL keeps a closed link from raising SIGPIPE in the test; the shutdown after it
    // ends the command.
    ASSERT_EQ(::send(peer, "show", 4, MSG_NOSIGNAL), 4);
    ::shutdown(peer, SHUT_WR);

    // No descriptor left for the link to take the peer with, for a thousand turns of the
    // event loop.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // The lowest free descriptor number becomes the soft limit: with 7 free, only 0 to 6 may exist
    // and all are in use, so any accept fails.
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit none = limit;
    none.rlim_cur = rlim_t(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    // A thousand turns with a readable listener: one to three wake-ups show the notifier is
    // switched off after a failed accept, not fired on every turn.
    for (int turn = 0; turn < 1000; ++turn)
        QCoreApplication::processEvents();
    // Descriptors come back before any further check runs.
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    EXPECT_GE(wakeUps, 1);
    EXPECT_LE(wakeUps, 3) << "the link rests after a failed take, it does not spin";

    // Descriptors back: the peer is taken after the rest and its command heard.
    EXPECT_TRUE(eventually([&] { return m_received == QStringList{QStringLiteral("show")}; }));
    ::close(peer);
}

TEST_F(HandOffTest, ASocketNobodyServesIsReplacedAndTheLinkEndsWithItsPlayer)
{
    // Left behind by a player that was killed.
    ASSERT_TRUE(test::writeFile(m_dir.filePath(QStringLiteral("zirbel-instance")), "stale"));
    {
        const auto first = running();
        EXPECT_TRUE(QFileInfo::exists(first->socketPath()));
    }
    // The serving link removes its socket when it is destroyed.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("zirbel-instance"))));
    // The next start serves again.
    InstanceLink next(m_dir.path());
    EXPECT_EQ(next.handOffOrServe(QStringLiteral("show")), InstanceLink::Outcome::Serving);
}

TEST_F(HandOffTest, APeerThatSaysTooMuchTooSlowlyOrNothingValidChangesNothing)
{
    const auto first = running();
    const auto connectPeer = [&] {
        auto peer = std::make_unique<QLocalSocket>();
        peer->connectToServer(first->socketPath());
        EXPECT_TRUE(peer->waitForConnected(1000));
        return peer;
    };

    // Garbage, then a mebibyte: both are dropped.
    auto garbage = connectPeer();
    // Neither "show" exactly nor an absolute path, so it is no command.
    garbage->write("rm -rf ~; show");
    garbage->disconnectFromServer();
    auto flood = connectPeer();
    // A mebibyte, far past kHandOffBytes; this peer never disconnects by itself, so the link must
    // cut it.
    flood->write(QByteArray(1 << 20, '/'));
    // A peer that starts a path and never ends it, and one that says nothing and stays, are
    // cut off after a second.
    auto slow = connectPeer();
    slow->write("/tmp/a.mp3");
    slow->flush();
    auto silent = connectPeer();
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(eventually([&] {
        return slow->state() == QLocalSocket::UnconnectedState &&
               silent->state() == QLocalSocket::UnconnectedState &&
               flood->state() == QLocalSocket::UnconnectedState;
    }));
    // Slow and silent peers are kept for about a second before they are cut off.
    EXPECT_GE(clock.elapsed(), 900);
    pump(100);
    EXPECT_TRUE(m_received.isEmpty()) << m_received.join(u'|').toStdString();

    // The link still serves a proper command afterwards.
    InstanceLink second(m_dir.path());
    EXPECT_EQ(second.handOffOrServe(QStringLiteral("show")), InstanceLink::Outcome::HandedOver);
    EXPECT_TRUE(eventually([&] { return m_received == QStringList{QStringLiteral("show")}; }));
}

TEST_F(HandOffTest, WhetherASecondStartEndsAndWhatTheFirstDoes)
{
    QStringList done;
    const auto handOff = [&] {
        // The recorded words stand for showing the window, playing a path and removing the tray
        // icons.
        return std::make_unique<InstanceHandOff>(
            InstanceHandOff::Needs{
                [&] { done << QStringLiteral("shown"); },
                [&](const QString &path) { done << QStringLiteral("plays ") + path; },
                [&] {
                    done << QStringLiteral("icons removed");
                }},
            m_dir.path());
    };
    const auto settle = [&](int expected) {
        EXPECT_TRUE(eventually([&] { return done.size() >= expected; }));
        pump(50);
    };

    const auto first = handOff();
    // No player runs, so the first start goes on without calling anything.
    EXPECT_TRUE(first->start({}, false)) << "nobody runs: the first start goes on";
    EXPECT_TRUE(done.isEmpty());

    const QString song = m_dir.filePath(QStringLiteral("a.mp3"));
    const struct
    {
        const char *name;
        QString startFile;
        bool severalAllowed;
        bool goesOn;
        QStringList firstDoes;
    } cases[] = {
        {"no file", {}, false, false, {QStringLiteral("shown")}},
        {"no file, several allowed", {}, true, true, {QStringLiteral("shown")}},
        {"a file", song, false, false, {QStringLiteral("shown"), QStringLiteral("plays ") + song}},
        {"a file, several allowed",
         song,
         true,
         false,
         {QStringLiteral("shown"), QStringLiteral("plays ") + song}},
    };
    for (const auto &c : cases) {
        done.clear();
        InstanceHandOff second({[&] { done << QStringLiteral("second shown"); },
                                [&](const QString &) {},
                                [&] {
                                    done << QStringLiteral("icons removed");
                                }},
                               m_dir.path());
        // A second start that ends removes its icons before the first acts, so that entry comes
        // first; only several allowed with no file goes on, and the first is shown even then.
        EXPECT_EQ(second.start(c.startFile, c.severalAllowed), c.goesOn) << c.name;
        // Waits for the first's actions plus the removal when the start ends.
        settle(int(c.firstDoes.size()) + (c.goesOn ? 0 : 1));
        QStringList expected = c.firstDoes;
        if (!c.goesOn)
            expected.prepend(QStringLiteral("icons removed"));
        EXPECT_EQ(done, expected) << c.name << ": " << done.join(u'|').toStdString();
    }

    // A file named relative to the second start's folder reaches the first in full.
    done.clear();
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    // Empty needs: the second records nothing, so done holds only what the first does.
    InstanceHandOff relative({{}, {}, {}}, m_dir.path());
    // The relative name is resolved against the current folder here, so the first plays
    // m_dir/a.mp3.
    EXPECT_FALSE(relative.start(QStringLiteral("a.mp3"), false));
    QDir::setCurrent(before);
    settle(2);
    EXPECT_EQ(done, (QStringList{QStringLiteral("shown"), QStringLiteral("plays ") + song}));
}

TEST_F(HandOffTest, ALinkThatFailsDoesNotChangeWhetherTheStartEnds)
{
    int iconsRemoved = 0;
    const auto starts = [&](const QString &folder, bool playerRuns, const QString &startFile,
                            bool severalAllowed) {
        InstanceHandOff second({[] {}, [](const QString &) {},
                                [&] {
                                    ++iconsRemoved;
                                }},
                               folder);
        // The hook stands in for finding another process; it decides only where the link cannot
        // tell.
        second.anotherPlayerRuns = [playerRuns] {
            return playerRuns;
        };
        return second.start(startFile, severalAllowed);
    };
    const QString song = m_dir.filePath(QStringLiteral("a.mp3"));
    {
        // A player whose link takes no peers runs all the same.
        const JammedServer jammed(m_dir.path());
        ASSERT_TRUE(jammed.jammed);
        // A socket that does not answer counts as a running player: a file ends the start even
        // with several allowed, and no file with several allowed goes on.
        EXPECT_FALSE(starts(m_dir.path(), false, song, true)) << "a file, several allowed";
        EXPECT_TRUE(starts(m_dir.path(), false, {}, true)) << "no file, several allowed";
    }
    {
        // A start racing this one holds the lock past the wait: it is a player too.
        QLockFile racing(m_dir.filePath(QStringLiteral("zirbel-instance.lock")));
        // The start waits on this lock; a holder that keeps it counts as a running player.
        ASSERT_TRUE(racing.tryLock(0));
        EXPECT_FALSE(starts(m_dir.path(), false, {}, false)) << "no file, one player";
    }
    // Where the link cannot look, a player running this program file decides.
    const QString unusable = folderForSocketPath(1);
    EXPECT_FALSE(starts(unusable, true, {}, false)) << "no link, a player runs";
    EXPECT_TRUE(starts(unusable, false, {}, false)) << "no link, nobody runs";
    // The three starts that ended (jammed with a file, lock held, no link with a player) each
    // removed the icons once.
    EXPECT_EQ(iconsRemoved, 3) << "each start that ends gives up its tray icons";
}

TEST_F(HandOffTest, AnotherProcessRunsOnlyWhereAnotherProcessRunsTheSameProgramFile)
{
    EXPECT_FALSE(platform::anotherProcessRuns()) << "this process is not another one";
    // A program file of its own, started by two names.
    const QString program = m_dir.filePath(QStringLiteral("sleeper"));
    const QString alias = m_dir.filePath(QStringLiteral("another name"));
    // A copy of sleep, hard-linked under a second name with a space.
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), program));
    ASSERT_EQ(::link(QFile::encodeName(program).constData(), QFile::encodeName(alias).constData()),
              0);
    EXPECT_FALSE(platform::anotherProcessRuns(program));
    QProcess sleeper;
    sleeper.start(alias, {QStringLiteral("60")});
    ASSERT_TRUE(sleeper.waitForStarted());
    // Started under the other name it still counts, so the process is matched by its program file,
    // not by its name.
    EXPECT_TRUE(platform::anotherProcessRuns(program));
    sleeper.kill();
    ASSERT_TRUE(sleeper.waitForFinished());
    EXPECT_FALSE(platform::anotherProcessRuns(program)) << "it ended";
}

} // namespace
