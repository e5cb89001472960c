/*
 * Flips the main window between shown and hidden by a caller-held "1"/"0" flag string, which is
 * updated in place.
 */
#include "menus/ui/togglemainwindow.h"

#include <QWidget>

namespace zirbel::menus {

void toggleMainWindow(QWidget &main, QString &hiddenFlag,
                      const std::function<void()> &applyPresence)
{
    if (hiddenFlag == QLatin1String("1")) {
        main.showNormal();
        main.raise();
        hiddenFlag = QStringLiteral("0");
        if (applyPresence)
            applyPresence();
    } else if (hiddenFlag == QLatin1String("0")) {
        hiddenFlag = QStringLiteral("1");
        main.hide();
    }
}

} // namespace zirbel::menus
