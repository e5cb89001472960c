#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace zirbel::test {

class ProgramFolder;

// The real zirbel binary of a program folder, run on the session's display, driven the
// way a person drives it (xdotool) and ended the way a desktop session ends it.
class PlayerProcess
{
public:
    explicit PlayerProcess(const ProgramFolder &folder, QStringList arguments = {});
    // An installed program, by path or by a name looked up in PATH.
    explicit PlayerProcess(QString executable, QStringList arguments = {});
    ~PlayerProcess();

    // Before start(): the player's load of libmpv waits `ms` before it begins, so that a test
    // sees the player as it is while the load runs.
    void delayMpvLoad(int ms);

    bool start();
    qint64 pid() const { return m_process.processId(); }
    // Whether the player still runs (a window it never showed is no window it hid).
    bool running() const { return m_process.state() == QProcess::Running; }

    // The X window id of the player's visible window with that role (the window's object
    // name: "mainWindow" the main window, "videoWindow" the video window, …), waiting up to
    // timeoutMs for it to map. Window texts change with the medium; roles do not.
    std::optional<QString> waitForWindow(const QString &role = QStringLiteral("mainWindow"),
                                         int timeoutMs = 10000);

    // Sends SIGTERM; true when the player then ends by itself with exit code 0.
    bool terminate(int timeoutMs = 10000);

    // Waits for the player to end by itself; its exit code goes to *exitCode.
    bool waitForExit(int timeoutMs, int *exitCode = nullptr);

    // Everything the player wrote to stderr so far.
    QByteArray errorOutput();

private:
    QProcess m_process;
    QString m_executable;
    QStringList m_arguments;
    QByteArray m_stderr;
};

// A screenshot of the whole screen of the current display, as PNG.
bool screenshot(const QString &pngPath);

} // namespace zirbel::test
