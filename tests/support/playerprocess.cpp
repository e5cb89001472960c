/*
 * Runs the player as a child process and watches it from outside: windows are found by polling
 * xdotool and xprop, the player ends by SIGTERM or by itself, and stderr is gathered across calls.
 * delayMpvLoad must come before start, because start is when the environment it sets is read. The
 * destructor ends a player that is still running and fails the current test on any sanitizer
 * report in its stderr.
 */
#include "support/playerprocess.h"

#include "support/programfolder.h"
#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace zirbel::test {
namespace {

// An instrumented build (./test --sanitize) checks for leaks only when a program ends by
// itself.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#else
// Without instrumentation no leak check waits on a clean end, so the destructor kills the player
// at once.
constexpr bool kLeakChecked = false;
#endif

// What the address, leak and undefined-behaviour checkers write when they find a fault.
bool holdsSanitizerReport(const QByteArray &output)
{
    // Any one of these markers fails the test, whichever of the three checkers wrote it.
    return output.contains("ERROR: AddressSanitizer") || output.contains("ERROR: LeakSanitizer") ||
           output.contains("runtime error:");
}

} // namespace

PlayerProcess::PlayerProcess(const ProgramFolder &folder, QStringList arguments)
    : PlayerProcess(folder.executable(), std::move(arguments))
{}

PlayerProcess::PlayerProcess(QString executable, QStringList arguments)
    : m_executable(std::move(executable))
    , m_arguments(std::move(arguments))
{}

PlayerProcess::~PlayerProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        // Ended as a session ends it, so that its leaks are looked for too.
        if (kLeakChecked)
            terminate(20000);
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // A fault the checkers found in the player fails the test that ran it, wherever the test
    // stopped looking at the player.
    const QByteArray output = errorOutput();
    if (holdsSanitizerReport(output))
        ADD_FAILURE() << "the player's sanitizer report:\n" << output.constData();
}

void PlayerProcess::delayMpvLoad(int ms)
{
    // Starting from the system environment lets the player keep the session's other variables,
    // such as DISPLAY; the new environment only takes effect at the next start.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZIRBEL_SLOWMPVLOAD));
    environment.insert(QStringLiteral("ZIRBEL_TEST_MPV_LOAD_DELAY_MS"), QString::number(ms));
    m_process.setProcessEnvironment(environment);
}

bool PlayerProcess::start()
{
    m_process.start(m_executable, m_arguments);
    return m_process.waitForStarted(10000);
}

std::optional<QString> PlayerProcess::waitForWindow(const QString &role, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // xprop ends its line with the role in quotes, so matching both quotes keeps a role such as
    // "Window" from matching a window whose role is "mainWindow".
    const QByteArray wanted = "\"" + role.toUtf8() + "\"";
    while (timer.elapsed() < timeoutMs && m_process.state() == QProcess::Running) {
        QByteArray windows;
        // The empty pattern as the last argument leaves the search to the process id, which gives
        // one id per line for each visible window of that pid.
        runTool(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                 QString::number(pid()), QString()},
                &windows);
        for (const QByteArray &id : windows.split('\n')) {
            if (id.trimmed().isEmpty())
                continue;
            QByteArray property;
            runTool(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), QString::fromLatin1(id.trimmed()),
                     QStringLiteral("WM_WINDOW_ROLE")},
                    &property);
            if (property.trimmed().endsWith(wanted))
                return QString::fromLatin1(id.trimmed());
        }
        QThread::msleep(100);
    }
    return std::nullopt;
}

bool PlayerProcess::terminate(int timeoutMs)
{
    if (m_process.state() != QProcess::Running)
        return false;
    ::kill(pid_t(pid()), SIGTERM);
    if (!m_process.waitForFinished(timeoutMs))
        return false;
    // False both for a player that had already ended and for one that ends by a signal or with a
    // non-zero code.
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

bool PlayerProcess::waitForExit(int timeoutMs, int *exitCode)
{
    if (!m_process.waitForFinished(timeoutMs))
        return false;
    if (exitCode)
        *exitCode = m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    return true;
}

QByteArray PlayerProcess::errorOutput()
{
    // readAllStandardError drains QProcess's buffer, so the text is kept in m_stderr and each call
    // returns everything written since start.
    m_stderr += m_process.readAllStandardError();
    return m_stderr;
}

bool screenshot(const QString &pngPath)
{
    return runTool(QStringLiteral("ffmpeg"),
                   {QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                    // Without the pointer, which would cover what it points at.
                    QStringLiteral("-f"), QStringLiteral("x11grab"), QStringLiteral("-draw_mouse"),
                    QStringLiteral("0"), QStringLiteral("-i"), qEnvironmentVariable("DISPLAY"),
                    QStringLiteral("-frames:v"), QStringLiteral("1"), pngPath});
}

} // namespace zirbel::test
