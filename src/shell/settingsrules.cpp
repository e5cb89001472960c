#include "shell/settingsrules.h"

namespace zirbel::shell {

QString menuCountText(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value == 0)
        return QStringLiteral("30");
    if (value > 65535)
        return QStringLiteral("65535");
    return text;
}

QString seepixText(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (ok && value > 500)
        return QStringLiteral("500");
    return text;
}

PresenceRule presenceRule(int option)
{
    const int choice = option % 4;
    return PresenceRule{option > 3, choice == 0 || choice == 2, choice == 1 || choice == 2};
}

bool keepsTaskbarButton(const PresenceRule &rule, bool trayAvailable)
{
    return rule.taskbarButton || (rule.trayIcon && !trayAvailable);
}

} // namespace zirbel::shell
