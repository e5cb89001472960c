/*
 * Drives the tools/headless-session script under the source tree, always passing a subcommand and
 * this session's temporary folder, and keeps the started session in g_running for running().
 * start() reads the script's output as NAME=value lines and copies them into this process's
 * environment. stop() runs again from the destructor but acts only once. The sound-server helpers
 * need a started session: kill and start go through the script, while stop and continue signal the
 * PID that the script left in pulse.pid.
 */
#include "support/headlesssession.h"

#include "support/testsupport.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>

namespace zirbel::test {
namespace {

QString script()
{
    return sourceDir() + QStringLiteral("/tools/headless-session");
}

HeadlessSession *g_running = nullptr;

} // namespace

HeadlessSession::~HeadlessSession()
{
    stop();
}

HeadlessSession *HeadlessSession::running()
{
    return g_running;
}

bool HeadlessSession::killSoundServer()
{
    return m_started && runTool(script(), {QStringLiteral("sound-kill"), m_dir.path()});
}

bool HeadlessSession::startSoundServer()
{
    return m_started && runTool(script(), {QStringLiteral("sound-start"), m_dir.path()});
}

bool HeadlessSession::stopSoundServer()
{
    return signalSoundServer(SIGSTOP);
}

bool HeadlessSession::continueSoundServer()
{
    return signalSoundServer(SIGCONT);
}

bool HeadlessSession::signalSoundServer(int signal)
{
    QFile file(m_dir.filePath(QStringLiteral("pulse.pid")));
    if (!m_started || !file.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    // A missing number, or one that does not parse, gives ok false or pid 0, and both return
    // false, so kill() is never called with 0 or a negative PID, which would signal a whole
    // process group.
    const pid_t pid = pid_t(file.readAll().trimmed().toInt(&ok));
    return ok && pid > 0 && ::kill(pid, signal) == 0;
}

bool HeadlessSession::start()
{
    QByteArray env;
    // The session ends with this process even when it crashes or is killed.
    const QString owner = QString::number(QCoreApplication::applicationPid());
    if (!m_dir.isValid() ||
        !runTool(script(), {QStringLiteral("start"), m_dir.path(), owner}, &env))
        return false;
    m_started = true;
    g_running = this;
    for (const QByteArray &line : env.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        // Skips lines without '=' (indexOf gives -1), which include the empty line after a
        // trailing newline, and skips lines that start with '='.
        if (eq > 0)
            qputenv(line.left(eq).constData(), line.mid(eq + 1));
    }
    // Widgets of this process go to the private display, not offscreen.
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("WAYLAND_DISPLAY");
    return true;
}

void HeadlessSession::stop()
{
    if (!m_started)
        return;
    // Cleared before the script runs, so a later stop(), such as the destructor's after an
    // explicit one, returns at once.
    m_started = false;
    if (g_running == this)
        g_running = nullptr;
    runTool(script(), {QStringLiteral("stop"), m_dir.path()});
}

} // namespace zirbel::test
