#include "skin/ui/mainwindow.h"

#include "platform/objectnames.h"

#include <QCloseEvent>
#include <QLabel>

namespace zirbel {

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zirbel"));
    // The size an unskinned window shows until a skin gives it its own.
    resize(360, 120);
    setAutoFillBackground(true);

    for (int i = 0; i < int(Image1.size()); ++i) {
        Image1[size_t(i)] = new QLabel(this);
        Image1[size_t(i)]->setObjectName(platform::arrayName("Image1", i));
    }
    for (int i = 0; i < int(Label1.size()); ++i) {
        Label1[size_t(i)] = new QLabel(this);
        Label1[size_t(i)]->setObjectName(platform::arrayName("Label1", i));
        Label1[size_t(i)]->setAttribute(Qt::WA_TranslucentBackground);
    }
    for (int i = 0; i < int(bar1.size()); ++i) {
        bar1[size_t(i)] = new QWidget(this);
        bar1[size_t(i)]->setObjectName(platform::arrayName("bar1", i));
        bar1[size_t(i)]->setVisible(false);
    }
    himage = new QLabel(this);
    himage->setObjectName(QStringLiteral("himage"));
    Pmask = new QLabel(this);
    Pmask->setObjectName(QStringLiteral("Pmask"));
    Pmask->setVisible(false);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    emit exitRequested();
}

} // namespace zirbel
