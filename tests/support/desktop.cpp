#include "support/desktop.h"

#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace zirbel::test {

bool xdotool(const QStringList &arguments)
{
    return runTool(QStringLiteral("xdotool"), arguments);
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (condition())
            return true;
        QThread::msleep(100);
    }
    return condition();
}

QString windowName(const QString &window)
{
    QByteArray name;
    runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window}, &name);
    return QString::fromUtf8(name).trimmed();
}

QRect windowGeometry(const QString &window)
{
    QByteArray shell;
    if (!runTool(QStringLiteral("xdotool"),
                 {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, &shell))
        return {};
    int values[4] = {};
    const char *keys[4] = {"X", "Y", "WIDTH", "HEIGHT"};
    for (int i = 0; i < 4; ++i) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(keys[i])),
                               QRegularExpression::MultilineOption)
                .match(QString::fromUtf8(shell));
        values[i] = match.captured(1).toInt();
    }
    return {values[0], values[1], values[2], values[3]};
}

bool typeKey(const QString &window, const QString &key)
{
    return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}) &&
           xdotool({QStringLiteral("key"), key});
}

bool altKey(const QString &window, const QString &key)
{
    return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}) &&
           xdotool({QStringLiteral("keydown"), QStringLiteral("alt")}) &&
           xdotool({QStringLiteral("keydown"), key}) && xdotool({QStringLiteral("keyup"), key}) &&
           xdotool({QStringLiteral("keyup"), QStringLiteral("alt")});
}

bool altQ(const QString &window)
{
    return altKey(window, QStringLiteral("q"));
}

bool pressKeys(const QStringList &keys)
{
    for (const QString &key : keys) {
        if (!xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80"), key}))
            return false;
    }
    return true;
}

bool typeText(const QString &text)
{
    // xdotool types a character the keyboard lacks by mapping it onto a spare key for a
    // moment. The application reads the mapping when it handles the key, so on a loaded
    // machine a short moment loses the character: each such character goes in a call of
    // its own that holds its mapping longer.
    QString run;
    const auto flush = [&run](const char *delayMs) {
        const bool typed =
            run.isEmpty() || xdotool({QStringLiteral("type"), QStringLiteral("--delay"),
                                      QLatin1String(delayMs), run});
        run.clear();
        return typed;
    };
    for (const QChar character : text) {
        if (character.unicode() < 0x80) {
            run += character;
            continue;
        }
        if (!flush("40"))
            return false;
        run = character;
        if (!flush("400"))
            return false;
    }
    return flush("40");
}

bool clickAt(const QString &window, QPoint at, int button)
{
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                    QString::number(at.x()), QString::number(at.y())}) &&
           xdotool({QStringLiteral("click"), QString::number(button)});
}

WindowManager::WindowManager() = default;

WindowManager::~WindowManager()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000))
            m_process->kill();
        m_process->waitForFinished(5000);
    }
}

bool WindowManager::start()
{
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QStringLiteral("jwm"),
                     {QStringLiteral("-f"), dataPath(QStringLiteral("desktop/jwmrc"))});
    if (!m_process->waitForStarted(10000))
        return false;
    return waitUntil(
        [] {
            QByteArray out;
            runTool(QStringLiteral("xprop"),
                    {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, &out);
            return out.contains("window id");
        },
        10000);
}

bool hasWindowState(const QString &window, const QByteArray &state)
{
    QByteArray out;
    runTool(QStringLiteral("xprop"),
            {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE")}, &out);
    for (QByteArray atom : out.mid(out.indexOf('=') + 1).split(',')) {
        if (atom.trimmed() == state)
            return true;
    }
    return false;
}

bool isViewable(const QString &window)
{
    QByteArray out;
    runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, &out);
    return out.contains("Map State: IsViewable");
}

} // namespace zirbel::test
