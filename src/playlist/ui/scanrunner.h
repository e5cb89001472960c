#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zirbel::playlist {

class ScanFlag;

// scanFolder as the commands run it: the flag set to go on right before and to stop right
// after, the scan itself on a worker thread while this thread keeps handling window
// events, so the windows stay responsive and a cancel (the flag set to stop) reaches the
// scan at its next folder. Returns the results in the scan's order. Whatever ends the
// waiting early (the player quitting) stops the scan and waits for the worker.
QStringList runScanFolder(const QString &folder, const QString &pattern, ScanFlag &flag);

// Runs scans (anything that stops when the flag reads stop) on a worker thread while this
// thread keeps handling window events; the flag is left as it is. True when the work ran
// to its end; false when something ended the waiting early (the player quitting): the
// flag was then set to stop and the worker waited for.
bool runOnWorker(const std::function<void()> &scans, ScanFlag &flag);

// The busy pointer for as long as the object lives.
class BusyPointer
{
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

} // namespace zirbel::playlist
