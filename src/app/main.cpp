#include "app/player.h"
#include "platform/filelocations.h"
#include "platform/files.h"
#include "platform/memory.h"

#include <QApplication>
#include <QStringList>

#include <clocale>

int main(int argc, char *argv[])
{
    zirbel::platform::returnFreedMemory();

    // Windows are placed at absolute positions, which only X11 allows an application:
    // under Wayland the player runs through XWayland.
    if (qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // libmpv requires it
    app.setQuitOnLastWindowClosed(false);

    // The one path of the command line; a launcher that passes it unquoted in pieces
    // gives it back whole.
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();

    // A portable program folder keeps its files beside the executable; an installed program
    // keeps them in the user's folders, made on the first start.
    auto files =
        zirbel::platform::FileLocations::forProgramFolder(zirbel::platform::programFolder());
    if (!files.prepare())
        qWarning("zirbel: cannot create the settings folder %s",
                 qPrintable(files.settingsFolder()));
    zirbel::Player player(std::move(files), arguments.join(QLatin1Char(' ')));
    if (!player.start())
        return 0;
    return app.exec();
}
