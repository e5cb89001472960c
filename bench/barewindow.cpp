// The floor of a start: a frameless Qt window of the main window's size that maps and stays
// until it is ended (SIGTERM), or with --quit ends as soon as it has painted. The peer table
// (bench/peers.sh) times it with the same map watcher as the players.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setFixedSize(330, 122);
    window.show();
    if (argc > 1 && std::strcmp(argv[1], "--quit") == 0)
        QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
