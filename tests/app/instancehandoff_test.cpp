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
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace zirbel;
using platform::InstanceLink;

namespace {

// Runs the event loop for ms milliseconds.
void pump(int ms)
{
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
    const QByteArray longest = '/' + QByteArray(platform::kHandOffBytes - 1, 'a');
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
            EXPECT_EQ(command->toUtf8(), c.bytes) << c.name;
        }
    }
}

class HandOffTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { test::ensureApplication<QCoreApplication>(); }
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // The running player: serves the link and records what it is told.
    std::unique_ptr<InstanceLink> running()
    {
        auto link = std::make_unique<InstanceLink>(m_dir.path());
        EXPECT_EQ(link->handOffOrServe(QStringLiteral("show")), InstanceLink::Outcome::Serving);
        QObject::connect(link.get(), &InstanceLink::commandReceived,
                         [this](const QString &command) { m_received << command; });
        return link;
    }

    QTemporaryDir m_dir;
    QStringList m_received;
};

TEST_F(HandOffTest, ASecondStartHandsItsCommandToTheFirst)
{
    const auto first = running();
    InstanceLink second(m_dir.path());
    const QString path = QStringLiteral("/tmp/歌 1.mp3");
    EXPECT_EQ(second.handOffOrServe(path), InstanceLink::Outcome::HandedOver);
    EXPECT_TRUE(eventually([&] { return m_received == QStringList{path}; }))
        << m_received.join(u'|').toStdString();

    // The socket is this user's alone.
    const QFile::Permissions others = QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                                      QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup;
    EXPECT_EQ(QFileInfo(first->socketPath()).permissions() & others, QFile::Permissions());

    // A command that comes in pieces, the link reading between them, arrives whole.
    m_received.clear();
    QLocalSocket peer;
    peer.connectToServer(first->socketPath());
    ASSERT_TRUE(peer.waitForConnected(1000));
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
    // The socket's path is the folder and "/zirbel-instance": 107 bytes fit the address,
    // 108 would be cut.
    const qsizetype fitting = 107 - qsizetype(sizeof "/zirbel-instance" - 1);
    const qsizetype filler = fitting - m_dir.path().toUtf8().size() - 1;
    ASSERT_GT(filler, 0) << "the temporary folder's path is too long for this test";
    for (const qsizetype extra : {0, 1}) {
        const QString folder = m_dir.filePath(QString(filler + extra, u'a'));
        ASSERT_TRUE(QDir().mkpath(folder));
        InstanceLink link(folder);
        EXPECT_EQ(link.handOffOrServe(QStringLiteral("show")),
                  extra == 0 ? InstanceLink::Outcome::Serving : InstanceLink::Outcome::Unavailable)
            << extra;
        EXPECT_EQ(QFileInfo::exists(link.socketPath()), extra == 0) << extra;
    }
}

TEST_F(HandOffTest, ASocketThatIsThereButDoesNotAnswerIsKept)
{
    // A server that takes no more peers: its queue holds one waiting peer already.
    const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("zirbel-instance")));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.toStdString().copy(address.sun_path, sizeof address.sun_path - 1);
    const auto *where = reinterpret_cast<const sockaddr *>(&address);
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const int waiting = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_EQ(::bind(server, where, sizeof address), 0);
    ASSERT_EQ(::listen(server, 0), 0);
    ASSERT_EQ(::connect(waiting, where, sizeof address), 0);

    InstanceLink second(m_dir.path());
    EXPECT_EQ(second.handOffOrServe(QStringLiteral("show")), InstanceLink::Outcome::Unavailable);
    // The server still holds its socket and its waiting peer.
    const int taken = ::accept(server, nullptr, nullptr);
    EXPECT_GE(taken, 0);
    EXPECT_TRUE(QFileInfo(QFile::decodeName(path)).exists());
    for (const int fd : {taken, waiting, server})
        ::close(fd);
}

TEST_F(HandOffTest, ASocketNobodyServesIsReplacedAndTheLinkEndsWithItsPlayer)
{
    // Left behind by a player that was killed.
    ASSERT_TRUE(test::writeFile(m_dir.filePath(QStringLiteral("zirbel-instance")), "stale"));
    {
        const auto first = running();
        EXPECT_TRUE(QFileInfo::exists(first->socketPath()));
    }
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
    garbage->write("rm -rf ~; show");
    garbage->disconnectFromServer();
    auto flood = connectPeer();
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
        EXPECT_EQ(second.start(c.startFile, c.severalAllowed), c.goesOn) << c.name;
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
    InstanceHandOff relative({{}, {}, {}}, m_dir.path());
    EXPECT_FALSE(relative.start(QStringLiteral("a.mp3"), false));
    QDir::setCurrent(before);
    settle(2);
    EXPECT_EQ(done, (QStringList{QStringLiteral("shown"), QStringLiteral("plays ") + song}));
}

} // namespace
