#include "menus/ui/togglemainwindow.h"

#include <QWidget>

namespace zirbel::menus {

void ToggleMainWindow(QWidget &main, QString &hiddenFlag, const std::function<void()> &AppButton)
{
    if (hiddenFlag == QLatin1String("1")) {
        main.showNormal();
        main.raise();
        hiddenFlag = QStringLiteral("0");
        if (AppButton)
            AppButton();
    } else if (hiddenFlag == QLatin1String("0")) {
        hiddenFlag = QStringLiteral("1");
        main.hide();
    }
}

} // namespace zirbel::menus
