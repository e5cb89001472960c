#include "support/desktop.h"

#include "support/testsupport.h"

#include <QElapsedTimer>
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

bool clickAt(const QString &window, QPoint at, int button)
{
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                    QString::number(at.x()), QString::number(at.y())}) &&
           xdotool({QStringLiteral("click"), QString::number(button)});
}

} // namespace zirbel::test
