/*
 * Wraps playerctl and dbus-send and gives each 10 seconds through runTool; both address the player
 * by its bus name zirbel.
 */
#include "support/mediacontrols.h"

#include "support/testsupport.h"

namespace zirbel::test {

QString playerctl(const QStringList &arguments, bool *ok)
{
    QByteArray out;
    const bool done =
        runTool(QStringLiteral("playerctl"),
                QStringList{QStringLiteral("--player=zirbel")} + arguments, &out, 10000);
    if (ok)
        *ok = done;
    return done ? QString::fromUtf8(out).trimmed() : QString();
}

bool openUri(const QString &uri)
{
    return runTool(QStringLiteral("dbus-send"),
                   {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                    QStringLiteral("--dest=org.mpris.MediaPlayer2.zirbel"),
                    QStringLiteral("/org/mpris/MediaPlayer2"),
                    QStringLiteral("org.mpris.MediaPlayer2.Player.OpenUri"),
                    QStringLiteral("string:") + uri},
                   nullptr, 10000);
}

double reportedPosition()
{
    bool ok = false;
    const QString answer = playerctl({QStringLiteral("position")}, &ok);
    return ok ? answer.toDouble() : -1;
}

} // namespace zirbel::test
