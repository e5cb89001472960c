#include "platform/instancelink.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zirbel::platform {
namespace {

// A socket descriptor closed when it goes out of scope.
struct Descriptor
{
    explicit Descriptor(int descriptor)
        : fd(descriptor)
    {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }

    int fd;
};

int streamSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// The socket address of path; none when the path does not fit, since a cut path would name
// another file.
std::optional<sockaddr_un> addressOf(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || path.contains('\0') || size_t(path.size()) >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

const sockaddr *asAddress(const sockaddr_un &address)
{
    return reinterpret_cast<const sockaddr *>(&address);
}

// Waits until fd is ready for events; false when the deadline passed first.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR || deadline.hasExpired())
            return false;
    }
}

enum class Reach {
    // A server took the connection.
    Answered,
    // Nobody listens on the path, or nothing is there.
    Stale,
    // Something is there but does not take the connection in time, or may not be opened.
    NoAnswer,
};

Reach connectTo(int fd, const sockaddr_un &address, const QDeadlineTimer &deadline)
{
    for (;;) {
        if (::connect(fd, asAddress(address), sizeof address) == 0)
            return Reach::Answered;
        if (errno == ECONNREFUSED || errno == ENOENT)
            return Reach::Stale;
        if ((errno != EAGAIN && errno != EINTR) || deadline.hasExpired())
            return Reach::NoAnswer;
        // A server whose queue of waiting peers is full: it is there and gets until the
        // deadline to make room.
        ::poll(nullptr, 0, int(qMin<qint64>(10, qMax<qint64>(0, deadline.remainingTime()))));
    }
}

// Sends all of bytes before the deadline, in as many pieces as the socket takes them; a
// peer gone raises no SIGPIPE.
bool sendAll(int fd, QByteArrayView bytes, const QDeadlineTimer &deadline)
{
    while (!bytes.isEmpty()) {
        const ssize_t sent = ::send(fd, bytes.data(), size_t(bytes.size()), MSG_NOSIGNAL);
        if (sent > 0)
            bytes = bytes.sliced(sent);
        else if (sent < 0 && errno == EINTR)
            continue;
        else if (sent < 0 && errno == EAGAIN && waitFor(fd, POLLOUT, deadline))
            continue;
        else
            return false;
    }
    return true;
}

// Only the user who runs the player may hand it anything; the socket's access rights say
// the same, this is checked anyway on every peer.
bool peerIsThisUser(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::getuid();
}

} // namespace

// A peer taken from the listening socket and what it has said so far. It has kHandOffMs to
// say its command and go; one that says more than a command can hold, or takes longer, is
// cut off and changes nothing.
class InstanceLink::Peer : public QObject
{
public:
    Peer(int fd, InstanceLink *link)
        : QObject(link)
        , m_fd(fd)
        , m_link(link)
        , m_readable(fd, QSocketNotifier::Read)
    {
        setObjectName(QStringLiteral("handOffPeer"));
        connect(&m_readable, &QSocketNotifier::activated, this, &Peer::read);
        m_limit.setSingleShot(true);
        connect(&m_limit, &QTimer::timeout, this, [this] { end(false); });
        m_limit.start(kHandOffMs);
    }

    ~Peer() override { hangUp(); }

    // Adds what the peer sent to what it said; no more than a command can hold is read.
    // The peer closing its end ends what it says.
    void read()
    {
        char chunk[kHandOffBytes + 1];
        for (;;) {
            const ssize_t got = ::recv(m_fd, chunk, size_t(kHandOffBytes + 1 - m_said.size()), 0);
            if (got > 0) {
                m_said.append(chunk, got);
                if (m_said.size() > kHandOffBytes)
                    return end(false);
            } else if (got == 0) {
                return end(true);
            } else if (errno != EINTR) {
                if (errno != EAGAIN)
                    end(false);
                return;
            }
        }
    }

private:
    void hangUp()
    {
        if (m_fd < 0)
            return;
        m_limit.stop();
        m_readable.setEnabled(false);
        ::close(m_fd);
        m_fd = -1;
    }

    // Nothing of the peer is touched after the command is reported: whoever hears it may
    // end the link.
    void end(bool whole)
    {
        hangUp();
        deleteLater();
        if (!whole)
            return;
        if (const std::optional<QString> command = handOffCommand(m_said))
            emit m_link->commandReceived(*command);
    }

    int m_fd;
    InstanceLink *m_link;
    QByteArray m_said;
    QSocketNotifier m_readable;
    QTimer m_limit;
};

std::optional<QString> handOffCommand(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > kHandOffBytes || bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(bytes);
    if (decode.hasError())
        return std::nullopt;
    if (text == QLatin1String("show") || text.startsWith(QLatin1Char('/')))
        return text;
    return std::nullopt;
}

bool anotherProcessRuns(const QString &program)
{
    struct stat file = {};
    if (::stat(QFile::encodeName(program).constData(), &file) != 0)
        return false;
    DIR *processes = ::opendir("/proc");
    if (!processes)
        return false;
    const QByteArray self = QByteArray::number(qint64(::getpid()));
    bool found = false;
    const dirent *entry = nullptr;
    while (!found && (entry = ::readdir(processes)) != nullptr) {
        const QByteArray pid(entry->d_name);
        if (pid == self || pid.isEmpty() ||
            !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // A process that ended meanwhile, another user's or a zombie has no program to see.
        struct stat process = {};
        struct stat runs = {};
        found = ::stat(("/proc/" + pid).constData(), &process) == 0 &&
                process.st_uid == ::getuid() &&
                ::stat(("/proc/" + pid + "/exe").constData(), &runs) == 0 &&
                runs.st_dev == file.st_dev && runs.st_ino == file.st_ino;
    }
    ::closedir(processes);
    return found;
}

InstanceLink::InstanceLink(QString folder, QObject *parent)
    : QObject(parent)
    , m_folder(std::move(folder))
{}

InstanceLink::~InstanceLink()
{
    stopServing();
}

QString InstanceLink::defaultFolder()
{
    // Qt checks that the folder belongs to the user and is closed to others, and makes one
    // under the temporary folder where the session gives none.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString InstanceLink::socketPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("zirbel-instance"));
}

InstanceLink::Outcome InstanceLink::handOffOrServe(const QString &command)
{
    if (m_folder.isEmpty())
        return Outcome::Unavailable;
    const QByteArray path = QFile::encodeName(socketPath());
    const std::optional<sockaddr_un> address = addressOf(path);
    if (!address)
        return Outcome::Unavailable;
    // Held while deciding: a start that races this one waits, then finds the server.
    QLockFile lock(QDir(m_folder).filePath(QStringLiteral("zirbel-instance.lock")));
    lock.setStaleLockTime(10000);
    const bool locked = lock.tryLock(3000);

    const QDeadlineTimer deadline(kHandOffMs);
    Reach reach = Reach::NoAnswer;
    {
        const Descriptor peer(streamSocket());
        if (peer.fd < 0)
            return Outcome::Unavailable;
        reach = connectTo(peer.fd, *address, deadline);
        if (reach == Reach::Answered) {
            sendAll(peer.fd, command.toUtf8(), deadline);
            return Outcome::HandedOver;
        }
    }
    // Only a socket nobody listens on is stale and may be replaced: a server that is there
    // but slow keeps its socket.
    if (reach == Reach::NoAnswer)
        return Outcome::Unanswered;
    if (!locked)
        return lock.error() == QLockFile::LockFailedError ? Outcome::Unanswered
                                                          : Outcome::Unavailable;
    return serve(path) ? Outcome::Serving : Outcome::Unavailable;
}

bool InstanceLink::serve(const QByteArray &path)
{
    const sockaddr_un address = *addressOf(path);
    ::unlink(path.constData());
    Descriptor listener(streamSocket());
    if (listener.fd < 0)
        return false;
    // The socket is this user's alone before anyone can connect: the file takes the mode of
    // the socket it is bound for, and is set once more before the socket listens.
    if (::fchmod(listener.fd, S_IRUSR | S_IWUSR) != 0 ||
        ::bind(listener.fd, asAddress(address), sizeof address) != 0)
        return false;
    struct stat file = {};
    if (::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 ||
        ::lstat(path.constData(), &file) != 0 || ::listen(listener.fd, SOMAXCONN) != 0) {
        ::unlink(path.constData());
        return false;
    }
    m_listener = listener.release();
    m_servedPath = path;
    m_servedDevice = file.st_dev;
    m_servedInode = file.st_ino;
    m_listening = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    m_listening->setObjectName(QStringLiteral("handOffListener"));
    connect(m_listening, &QSocketNotifier::activated, this, &InstanceLink::accept);
    return true;
}

void InstanceLink::accept()
{
    const QPointer<InstanceLink> alive(this);
    while (alive) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            // Out of descriptors or memory, the peer stays waiting and the socket readable:
            // the notifier would wake at once, again and again. It rests a moment instead.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                restListening();
            // Every waiting peer taken; on any other failure the next turn tries again.
            return;
        }
        if (!peerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        // What arrived before the connection was taken is read at once.
        (new Peer(fd, this))->read();
    }
}

void InstanceLink::restListening()
{
    m_listening->setEnabled(false);
    QTimer::singleShot(kRestMs, m_listening,
                       [listening = m_listening] { listening->setEnabled(true); });
}

void InstanceLink::stopServing()
{
    if (m_listener < 0)
        return;
    delete m_listening;
    m_listening = nullptr;
    ::close(m_listener);
    m_listener = -1;
    // The socket file goes with its player, so the next start serves at once; a file another
    // player put there since stays.
    struct stat file = {};
    if (::lstat(m_servedPath.constData(), &file) == 0 && file.st_dev == m_servedDevice &&
        file.st_ino == m_servedInode)
        ::unlink(m_servedPath.constData());
}

} // namespace zirbel::platform
