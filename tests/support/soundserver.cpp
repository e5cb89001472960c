/*
 * Asks the private sound server through pactl and parec about the streams playing into it with
 * their process and corked state, the null sink's volume, and how loud its output is. Every call
 * queries the server anew, so repeated polls see a stream change.
 */
#include "support/soundserver.h"

#include "support/desktop.h"
#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zirbel::test {

QList<SinkInput> sinkInputs()
{
    QByteArray out;
    runTool(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")}, &out);
    QList<SinkInput> inputs;
    for (const QByteArray &raw : out.split('\n')) {
        const QByteArray line = raw.trimmed();
        // Each "Sink Input #" header opens an entry and the property lines after it fill that
        // entry; lines before the first header are skipped, and a failed pactl leaves the list
        // empty.
        if (line.startsWith("Sink Input #"))
            inputs.append(SinkInput{});
        else if (!inputs.isEmpty() && line.startsWith("Corked:"))
            inputs.last().corked = line.endsWith("yes");
        else if (!inputs.isEmpty() && line.startsWith("application.process.id = "))
            inputs.last().pid = line.mid(25).replace('"', "").toLongLong();
    }
    return inputs;
}

QList<SinkInput> sinkInputsOf(qint64 pid)
{
    QList<SinkInput> mine;
    for (const SinkInput &input : sinkInputs()) {
        if (input.pid == pid)
            mine.append(input);
    }
    return mine;
}

bool playing(qint64 pid)
{
    const QList<SinkInput> mine = sinkInputsOf(pid);
    return !mine.isEmpty() && !mine.first().corked;
}

bool corked(qint64 pid)
{
    const QList<SinkInput> mine = sinkInputsOf(pid);
    return !mine.isEmpty() && mine.first().corked;
}

bool waitForPlaying(qint64 pid, int timeoutMs)
{
    return waitUntil([pid] { return playing(pid); }, timeoutMs);
}

bool waitForCorked(qint64 pid, int timeoutMs)
{
    return waitUntil([pid] { return corked(pid); }, timeoutMs);
}

int sinkVolumePercent()
{
    QByteArray out;
    if (!runTool(QStringLiteral("pactl"),
                 {QStringLiteral("get-sink-volume"), QStringLiteral("zirbel_null")}, &out))
        return -1;
    // "Volume: front-left: 32768 /  50% / -18.06 dB,   front-right: …"
    int loudest = -1;
    for (const QByteArray &part : out.split('/')) {
        const QByteArray field = part.trimmed();
        if (field.endsWith('%'))
            loudest = std::max(loudest, field.chopped(1).toInt());
    }
    return loudest;
}

double sinkLoudness(int ms)
{
    QProcess parec;
    parec.start(QStringLiteral("parec"),
                {QStringLiteral("--device=zirbel_null.monitor"), QStringLiteral("--raw"),
                 QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                 QStringLiteral("--rate=8000"), QStringLiteral("--latency-msec=50")});
    if (!parec.waitForStarted(5000))
        return -1;
    QByteArray data;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        // Waiting at most 50 ms for data keeps the loop from spinning; the loop lasts the whole of
        // ms whether or not anything arrives.
        parec.waitForReadyRead(50);
        data += parec.readAllStandardOutput();
    }
    parec.kill();
    parec.waitForFinished(5000);
    // Mono 16-bit at 8000 Hz makes one second about 16000 bytes, or 8000 samples; an odd last byte
    // is dropped.
    const qsizetype samples = data.size() / 2;
    if (samples == 0)
        return 0;
    double sum = 0;
    for (qsizetype i = 0; i < samples; ++i) {
        qint16 s = 0;
        std::memcpy(&s, data.constData() + 2 * i, 2);
        sum += double(s) * s;
    }
    // Samples that all lie at ±1000 give 1000; -1 above means parec never started, 0 means nothing
    // arrived.
    return std::sqrt(sum / double(samples));
}

} // namespace zirbel::test
