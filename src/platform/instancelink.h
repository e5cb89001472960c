#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QSocketNotifier;

namespace zirbel::platform {

// The most a second start may hand over, and how long it may take to do it.
constexpr qsizetype kHandOffBytes = 4096;
constexpr int kHandOffMs = 1000;

// The command a peer's bytes carry: "show" or an absolute path, in UTF-8, with no NUL, at
// most kHandOffBytes long. Anything else is no command.
std::optional<QString> handOffCommand(const QByteArray &bytes);

// Whether a process of this user other than this one runs the program file (the same file,
// by whatever name it was started). What tells of a running player where the link cannot.
bool anotherProcessRuns(const QString &program = QStringLiteral("/proc/self/exe"));

// The link between the running player and a second start: a local stream socket that only
// this user can open, in the user's runtime folder. A start connects first: when a running
// player answers it hands its command over; otherwise it serves the link itself. A lock
// file keeps two starts that race from both deciding to serve. Plain POSIX sockets on the
// event loop: the player links no network library for it.
class InstanceLink : public QObject
{
    Q_OBJECT
public:
    // folder: where the socket and the lock live; by default the user's runtime folder
    // (XDG_RUNTIME_DIR).
    explicit InstanceLink(QString folder = defaultFolder(), QObject *parent = nullptr);
    ~InstanceLink() override;

    static QString defaultFolder();
    QString socketPath() const;

    enum class Outcome {
        // A running player took the command.
        HandedOver,
        // No player runs: this one serves the link now.
        Serving,
        // A player is there but took no command: its socket does not take the connection
        // in time, or a start racing this one holds the lock past the wait.
        Unanswered,
        // The link could not look (no runtime folder, a path too long for a socket, no
        // socket to be had): whether a player runs is not known.
        Unavailable,
    };
    // Sends command to a running player, or starts serving when none runs. The whole
    // exchange with a running player ends within kHandOffMs.
    Outcome handOffOrServe(const QString &command);

signals:
    // A command a second start handed over, on the event loop.
    void commandReceived(const QString &command);

private:
    class Peer;

    bool serve(const QByteArray &path);
    void accept();
    // Takes no peers for kRestMs, while descriptors or memory may come free.
    void restListening();
    static constexpr int kRestMs = 100;
    void stopServing();

    QString m_folder;
    // The listening socket and the file it is bound to, while this link serves.
    int m_listener = -1;
    QSocketNotifier *m_listening = nullptr;
    QByteArray m_servedPath;
    quint64 m_servedDevice = 0;
    quint64 m_servedInode = 0;
};

} // namespace zirbel::platform
