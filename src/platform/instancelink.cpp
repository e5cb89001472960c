#include "platform/instancelink.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace zirbel::platform {
namespace {

const char *const kBufferProperty = "zirbelHandOff";

// Only the user who runs the player may hand it anything; the socket's access rights say
// the same, this is checked anyway on every peer.
bool peerIsThisUser(const QLocalSocket &peer)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(peer.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) !=
        0)
        return false;
    return credentials.uid == ::getuid();
}

// A peer cut off: what it said is dropped and it is heard no more.
void refuse(QLocalSocket &peer)
{
    peer.setProperty(kBufferProperty, QVariant());
    peer.abort();
    peer.deleteLater();
}

// Adds what the peer sent to what it said so far; no more than a command can hold is read.
void take(QLocalSocket &peer)
{
    const QVariant said = peer.property(kBufferProperty);
    if (!said.isValid())
        return;
    QByteArray buffer = said.toByteArray();
    buffer += peer.read(kHandOffBytes + 1 - buffer.size());
    if (buffer.size() > kHandOffBytes) {
        refuse(peer);
        return;
    }
    peer.setProperty(kBufferProperty, buffer);
}

} // namespace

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

InstanceLink::InstanceLink(QString folder, QObject *parent)
    : QObject(parent)
    , m_folder(std::move(folder))
{}

InstanceLink::~InstanceLink()
{
    // Closing removes the socket file, so the next start serves at once.
    if (m_server)
        m_server->close();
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
    // Held while deciding: a start that races this one waits, then finds the server.
    QLockFile lock(QDir(m_folder).filePath(QStringLiteral("zirbel-instance.lock")));
    lock.setStaleLockTime(10000);
    const bool locked = lock.tryLock(3000);

    const QDeadlineTimer deadline(kHandOffMs);
    QLocalSocket peer;
    peer.connectToServer(socketPath());
    if (peer.waitForConnected(int(deadline.remainingTime()))) {
        const QByteArray bytes = command.toUtf8();
        peer.write(bytes);
        while (peer.bytesToWrite() > 0 && !deadline.hasExpired())
            peer.waitForBytesWritten(int(deadline.remainingTime()));
        peer.disconnectFromServer();
        if (peer.state() != QLocalSocket::UnconnectedState)
            peer.waitForDisconnected(int(qMax<qint64>(0, deadline.remainingTime())));
        return Outcome::HandedOver;
    }
    // Only a socket nobody listens on is stale and may be replaced: a server that is there
    // but slow keeps its socket.
    const QLocalSocket::LocalSocketError error = peer.error();
    if (error != QLocalSocket::ServerNotFoundError && error != QLocalSocket::ConnectionRefusedError)
        return Outcome::Unavailable;
    if (!locked)
        return Outcome::Unavailable;
    return serve() ? Outcome::Serving : Outcome::Unavailable;
}

bool InstanceLink::serve()
{
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath())) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &InstanceLink::accept);
    return true;
}

void InstanceLink::accept()
{
    while (QLocalSocket *peer = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(*peer)) {
            peer->abort();
            peer->deleteLater();
            continue;
        }
        // A peer has one second to say its command and go; one that says more than a
        // command can hold, or takes longer, is cut off and changes nothing.
        peer->setProperty(kBufferProperty, QByteArray());
        auto *limit = new QTimer(peer);
        limit->setSingleShot(true);
        connect(limit, &QTimer::timeout, peer, [peer] { refuse(*peer); });
        limit->start(kHandOffMs);
        connect(peer, &QLocalSocket::readyRead, this, [peer] { take(*peer); });
        connect(peer, &QLocalSocket::disconnected, this, [this, peer] { finish(peer); });
        // What arrived before the connection was taken is read at once.
        take(*peer);
        if (peer->state() == QLocalSocket::UnconnectedState)
            finish(peer);
    }
}

void InstanceLink::finish(QLocalSocket *peer)
{
    take(*peer);
    const QVariant buffer = peer->property(kBufferProperty);
    peer->setProperty(kBufferProperty, QVariant());
    peer->deleteLater();
    if (!buffer.isValid())
        return;
    if (const std::optional<QString> command = handOffCommand(buffer.toByteArray()))
        emit commandReceived(*command);
}

} // namespace zirbel::platform
