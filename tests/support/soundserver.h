#pragma once

#include <QByteArray>
#include <QList>

namespace zirbel::test {

// What the private sound server shows of the streams playing into it.
struct SinkInput
{
    qint64 pid = 0;
    bool corked = false;
};

QList<SinkInput> sinkInputs();
// The player's streams (by process id).
QList<SinkInput> sinkInputsOf(qint64 pid);
// Whether the player's first stream is there and running (playing) or there and paused
// (corked).
bool playing(qint64 pid);
bool corked(qint64 pid);
// Waits up to timeoutMs for the player's first stream to play, or to be paused.
bool waitForPlaying(qint64 pid, int timeoutMs = 8000);
bool waitForCorked(qint64 pid, int timeoutMs = 8000);

// The volume of the null sink in percent (its loudest channel); -1 when it cannot be read.
int sinkVolumePercent();

// The loudness (RMS of 16-bit samples, 0..32767) of what reaches the null sink during the
// next `ms` milliseconds, read from its monitor.
double sinkLoudness(int ms = 1000);

} // namespace zirbel::test
