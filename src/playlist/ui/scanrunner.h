#pragma once

#include <QString>
#include <QStringList>

namespace zirbel::playlist {

class ScanFlag;

// ScanFolder as the commands run it: the flag set to go on right before and to stop right
// after, the scan itself on a worker thread while this thread keeps handling window
// events, so the windows stay responsive and a cancel (the flag set to stop) reaches the
// scan at its next folder. Returns the results in the scan's order. Whatever ends the
// waiting early (the player quitting) stops the scan and waits for the worker.
QStringList runScanFolder(const QString &folder, const QString &pattern, ScanFlag &flag);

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
