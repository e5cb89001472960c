#include "playlist/ui/scanrunner.h"

#include "playlist/scanfolder.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QThread>

#include <memory>

namespace zirbel::playlist {

QStringList runScanFolder(const QString &folder, const QString &pattern, ScanFlag &flag)
{
    QStringList results;
    flag.set(ScanFlag::kGoOn);
    const std::unique_ptr<QThread> worker(
        QThread::create([&] { ScanFolder(folder, pattern, flag, results); }));
    QEventLoop waiting;
    QObject::connect(worker.get(), &QThread::finished, &waiting, &QEventLoop::quit);
    worker->start();
    if (!worker->isFinished())
        waiting.exec();
    if (!worker->isFinished()) {
        flag.set(ScanFlag::kStop);
        worker->wait();
    }
    flag.set(ScanFlag::kStop);
    return results;
}

BusyPointer::BusyPointer()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyPointer::~BusyPointer()
{
    QApplication::restoreOverrideCursor();
}

} // namespace zirbel::playlist
