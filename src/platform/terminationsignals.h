#pragma once

#include <QObject>

class QSocketNotifier;

namespace zirbel::platform {

// SIGTERM and SIGINT as a Qt signal. A desktop session that ends sends SIGTERM; the
// player treats it as a close of its main window, so the exit procedure runs and
// nothing is lost. The handler only writes a byte to a socket pair; the notifier turns
// that into terminationRequested() on the event loop.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested();

private:
    void drain();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace zirbel::platform
