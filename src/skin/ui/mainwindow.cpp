#include "skin/ui/mainwindow.h"

#include "platform/objectnames.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>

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
    // Until a skin places them: time and count at the right, the title below the time.
    const QPoint places[3] = {{340, 10}, {20, 45}, {340, 85}};
    for (int i = 0; i < int(Label1.size()); ++i) {
        Label1[size_t(i)] = new QLabel(this);
        Label1[size_t(i)]->setObjectName(platform::arrayName("Label1", i));
        Label1[size_t(i)]->setAttribute(Qt::WA_TranslucentBackground);
        // Labels 0 and 2 are placed by their right edge: they start empty there.
        Label1[size_t(i)]->installEventFilter(this);
        Label1[size_t(i)]->setGeometry(QRect(places[i], i == 1 ? QSize(1, 1) : QSize(0, 0)));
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

void MainWindow::setButton(int k, bool enabled, int cell)
{
    Image1[size_t(k)]->setEnabled(enabled);
    m_buttonCells[size_t(k)] = cell;
}

void MainWindow::setLabelText(int i, const QString &text)
{
    QLabel *label = Label1[size_t(i)];
    const int right = label->geometry().right();
    label->setText(text);
    label->adjustSize();
    if (i != 1)
        label->move(right - label->width() + 1, label->y());
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < int(Label1.size()); ++i) {
            if (watched == Label1[size_t(i)])
                emit labelReleased(i, static_cast<QMouseEvent *>(event)->button());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    emit exitRequested();
}

} // namespace zirbel
