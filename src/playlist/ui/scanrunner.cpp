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
    runOnWorker([&] { scanFolder(folder, pattern, flag, results); }, flag);
    flag.set(ScanFlag::kStop);
    return results;
}

bool runOnWorker(const std::function<void()> &scans, ScanFlag &flag)
{
    const std::unique_ptr<QThread> worker(QThread::create(scans));
    QEventLoop waiting;
    // Set here, on this thread, when the worker has told it is done; a loop that ends
    // without it was ended by something else.
    bool done = false;
    QObject::connect(worker.get(), &QThread::finished, &waiting, [&] {
        done = true;
        waiting.quit();
    });
    worker->start();
    waiting.exec();
    if (!done)
        flag.set(ScanFlag::kStop);
    worker->wait();
    return done;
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
