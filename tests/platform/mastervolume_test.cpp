// The master volume against the private sound server of the test session (a null sink
// named zirbel_null is its default), checked from outside with pactl.
#include "platform/mastervolume.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

using namespace zirbel::platform;
using namespace std::chrono_literals;

namespace {

// The test session's server, wherever a ServerOverride points new connections.
const QByteArray &sessionServer()
{
    static const QByteArray server = qgetenv("PULSE_SERVER");
    return server;
}

QByteArray pactl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"),
                  QStringList{QStringLiteral("--server=") + QString::fromUtf8(sessionServer())} +
                      arguments);
    const bool done = process.waitForFinished(30000) &&
                      process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    EXPECT_TRUE(done) << "pactl " << arguments.join(QLatin1Char(' ')).toStdString() << ": "
                      << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().trimmed();
}

// The raw volumes of a sink's channels, as "front-left: 32769 / 50% / …".
std::vector<long> channelVolumes(const QString &sink)
{
    const QString text = QString::fromUtf8(pactl({QStringLiteral("get-sink-volume"), sink}));
    std::vector<long> volumes;
    static const QRegularExpression channel(QStringLiteral(R"(:\s*(\d+)\s*/)"));
    for (const QRegularExpressionMatch &m : channel.globalMatch(text))
        volumes.push_back(m.captured(1).toLong());
    return volumes;
}

struct Cleanup
{
    std::function<void()> run;
    ~Cleanup() { run(); }
};

// Points the connections made from now on at another server; the session's server comes
// back at the end of the scope.
class ServerOverride
{
public:
    explicit ServerOverride(const QString &socket)
    {
        sessionServer();
        qputenv("PULSE_SERVER", QByteArray("unix:") + socket.toUtf8());
    }
    ~ServerOverride() { restore(); }
    void restore() { qputenv("PULSE_SERVER", sessionServer()); }
};

// A socket that takes connections and never answers: a hung server. It counts the
// connections made to it.
class SilentServer
{
public:
    explicit SilentServer(const QString &path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toUtf8();
        if (name.size() >= qsizetype(sizeof address.sun_path))
            return;
        std::copy(name.begin(), name.end(), address.sun_path);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (m_fd >= 0 &&
            (::fcntl(m_fd, F_SETFL, O_NONBLOCK) != 0 ||
             ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
             ::listen(m_fd, 16) != 0)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~SilentServer()
    {
        for (const int fd : m_taken)
            ::close(fd);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool listening() const { return m_fd >= 0; }

    // The connections made so far, each taken from the backlog and held open unanswered.
    int connections()
    {
        for (int fd; (fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;)
            m_taken.push_back(fd);
        return int(m_taken.size());
    }

private:
    int m_fd = -1;
    std::vector<int> m_taken;
};

QString binaryName()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).fileName();
}

// The server's client indices of this test program.
QStringList ourClients()
{
    QStringList clients;
    const QString text = QString::fromUtf8(
        pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("clients")}));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QStringList columns = line.split(QLatin1Char('\t'));
        if (columns.size() >= 3 && columns.last() == binaryName())
            clients << columns.first();
    }
    return clients;
}

} // namespace

TEST(MasterVolumeScale, EveryValueComesBackFromTheServerScale)
{
    EXPECT_EQ(toPulseVolume(0), 0u);
    EXPECT_EQ(toPulseVolume(65535), 65536u);
    for (int value = 0; value <= 65535; ++value)
        ASSERT_EQ(fromPulseVolume(toPulseVolume(value)), value) << value;
    EXPECT_EQ(fromPulseVolume(65536), 65535) << "a fresh sink";
    EXPECT_EQ(fromPulseVolume(98304), 65535) << "150 %";
    EXPECT_EQ(toPulseVolume(-5), 0u);
    EXPECT_EQ(toPulseVolume(70000), 65536u);
}

TEST(MasterVolume, RoundTripsThroughTheDefaultSink)
{
    const struct
    {
        int value;
        long onServer;
    } cases[] = {{0, 0}, {1, 1}, {32768, 32769}, {65535, 65536}, {20000, 20000}};
    for (const auto &c : cases) {
        ASSERT_TRUE(setMasterVolume(c.value)) << c.value;
        EXPECT_EQ(readMasterVolume(), c.value);
        EXPECT_EQ(masterVolume(), c.value);
        const std::vector<long> channels = channelVolumes(QStringLiteral("@DEFAULT_SINK@"));
        EXPECT_EQ(channels, std::vector<long>(2, c.onServer)) << c.value;
    }
}

TEST(MasterVolume, FollowsTheLoudestChannelAndSetsThemAllAlike)
{
    const QString oldDefault = QString::fromUtf8(pactl({QStringLiteral("get-default-sink")}));
    const QString module =
        QString::fromUtf8(pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                 QStringLiteral("sink_name=zirbel_fresh"),
                                 QStringLiteral("channels=6"), QStringLiteral("norewinds=1")}));
    ASSERT_FALSE(module.isEmpty());
    Cleanup cleanup{[&] {
        pactl({QStringLiteral("set-default-sink"), oldDefault});
        pactl({QStringLiteral("unload-module"), module});
    }};
    pactl({QStringLiteral("set-default-sink"), QStringLiteral("zirbel_fresh")});

    EXPECT_EQ(readMasterVolume(), 65535) << "a fresh sink stands at 100 %";

    pactl({QStringLiteral("set-sink-volume"), QStringLiteral("zirbel_fresh"),
           QStringLiteral("1000"), QStringLiteral("2000"), QStringLiteral("30000"),
           QStringLiteral("4000"), QStringLiteral("5000"), QStringLiteral("6000")});
    EXPECT_EQ(masterVolume(), 30000);

    ASSERT_TRUE(setMasterVolume(40000));
    EXPECT_EQ(channelVolumes(QStringLiteral("zirbel_fresh")), std::vector<long>(6, 40001));
    EXPECT_EQ(readMasterVolume(), 40000);
}

// A dragged slider sets the volume many times a second: one connection serves them all.
TEST(MasterVolume, KeepsOneConnectionAcrossCalls)
{
    ASSERT_TRUE(setMasterVolume(1000));
    const QStringList before = ourClients();
    ASSERT_EQ(before.size(), 1);

    bool allDone = true;
    for (int i = 0; i < 200; ++i)
        allDone = setMasterVolume(i * 300) && readMasterVolume() == i * 300 && allDone;
    EXPECT_TRUE(allDone);
    EXPECT_EQ(ourClients(), before);
}

// The server drops the connection (its socket goes away) and later comes back.
TEST(MasterVolume, FailsQuietlyWhileTheServerIsGoneAndReconnects)
{
    QTemporaryDir dir;
    const QString socket = dir.path() + QStringLiteral("/native");
    const QStringList load = {
        QStringLiteral("load-module"), QStringLiteral("module-native-protocol-unix"),
        QStringLiteral("socket=") + socket, QStringLiteral("auth-anonymous=1")};
    QString module = QString::fromUtf8(pactl(load));
    ASSERT_FALSE(module.isEmpty());
    Cleanup cleanup{[&] {
        pactl({QStringLiteral("unload-module"), module});
    }};

    const ServerOverride server(socket);
    MasterVolume mixer;
    ASSERT_TRUE(mixer.write(12345));
    ASSERT_EQ(mixer.read(), 12345);

    pactl({QStringLiteral("unload-module"), module});
    ASSERT_FALSE(QFileInfo::exists(socket));
    EXPECT_EQ(mixer.read(), std::nullopt);
    EXPECT_FALSE(mixer.write(30000));

    module = QString::fromUtf8(pactl(load));
    ASSERT_FALSE(module.isEmpty());
    EXPECT_EQ(mixer.read(), 12345);
}

// A server that takes the connection and never answers costs one time-out (a short one
// here: without it the call would wait for ever), then calls fail without connecting until
// the hold-off has passed.
TEST(MasterVolume, AServerThatDoesNotAnswerCostsOneTimeOutThenTheCallsHoldOff)
{
    QTemporaryDir dir;
    const QString socket = dir.path() + QStringLiteral("/silent");
    SilentServer silent(socket);
    ASSERT_TRUE(silent.listening());
    ServerOverride server(socket);

    MasterVolume heldOff(50ms, 24h);
    EXPECT_EQ(heldOff.read(), std::nullopt);
    EXPECT_EQ(silent.connections(), 1);
    EXPECT_FALSE(heldOff.write(30000));
    EXPECT_EQ(silent.connections(), 1) << "held off: no second connection";
    server.restore();
    EXPECT_EQ(heldOff.read(), std::nullopt) << "held off from the answering server too";

    ServerOverride again(socket);
    MasterVolume retrying(50ms, 0ms);
    EXPECT_EQ(retrying.read(), std::nullopt);
    EXPECT_EQ(silent.connections(), 2);
    again.restore();
    EXPECT_TRUE(retrying.read().has_value()) << "connects again once the hold-off has passed";
}

// The first call of the program finds no server: run in a process of its own, so that the
// process-wide connection is first made against a socket that does not exist.
TEST(MasterVolume, WithoutAServerTheProgramsCallsFailQuietly)
{
    const char *const childMarker = "ZIRBEL_MIXER_TEST_CHILD";
    if (qEnvironmentVariableIsEmpty(childMarker)) {
        const ::testing::TestInfo *self = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(childMarker), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                    {QStringLiteral("--gtest_filter=%1.%2")
                         .arg(QString::fromUtf8(self->test_suite_name()),
                              QString::fromUtf8(self->name()))});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }

    QTemporaryDir dir;
    const ServerOverride server(dir.path() + QStringLiteral("/no-such-socket"));
    EXPECT_EQ(masterVolume(), 0);
    EXPECT_EQ(readMasterVolume(), std::nullopt);
    EXPECT_FALSE(setMasterVolume(30000));
}
