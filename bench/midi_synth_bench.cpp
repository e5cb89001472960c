// Making a MIDI file into sound: the open (the file parsed, a synthesizer made and the
// soundfont loaded) and the rendering of one second of sound. bench/midi_bench.sh measures the
// player as a whole.
#include "platform/midisynth.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

using zirbel::platform::ByteSource;
using zirbel::platform::MidiSynthesizer;

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}

QByteArray varLen(quint32 value)
{
    QByteArray out(1, char(value & 0x7F));
    while (value >>= 7)
        out.prepend(char(0x80 | (value & 0x7F)));
    return out;
}

// A 60 s song: chords of three notes every half second on a piano and on strings an octave up.
QByteArray song()
{
    std::vector<std::pair<int, QByteArray>> events{{0, bytes({0xC0, 0})}, {0, bytes({0xC1, 48})}};
    const int chords[][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int beat = 0; beat < 120; ++beat) {
        for (int channel = 0; channel < 2; ++channel) {
            for (int key : chords[(beat / 4) % 4]) {
                events.push_back({beat * 500, bytes({0x90 | channel, key + 12 * channel, 90})});
                events.push_back(
                    {beat * 500 + 450, bytes({0x80 | channel, key + 12 * channel, 0})});
            }
        }
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // 120 bpm at 500 ticks per quarter note: one tick is one millisecond.
    QByteArray track = QByteArray::fromHex("00FF510307A120");
    int at = 0;
    for (const auto &[ms, message] : events) {
        track += varLen(quint32(ms - at)) + message;
        at = ms;
    }
    track += varLen(quint32(60000 - at)) + QByteArray::fromHex("FF2F00");
    QByteArray file = QByteArray::fromHex("4D546864000000060000000101F44D54726B");
    for (int i = 3; i >= 0; --i)
        file += char((track.size() >> (8 * i)) & 0xFF);
    return file + track;
}

QString songFile(QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("song.mid"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(song());
    return path;
}

void BM_OpenMidi(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = songFile(dir);
    MidiSynthesizer synth;
    for (auto _ : state) {
        std::unique_ptr<ByteSource> source = synth.open(path);
        if (!source) {
            state.SkipWithError("the song does not open");
            return;
        }
        benchmark::DoNotOptimize(source.get());
    }
}
BENCHMARK(BM_OpenMidi)->Unit(benchmark::kMillisecond);

void BM_RenderMidi(benchmark::State &state)
{
    QTemporaryDir dir;
    MidiSynthesizer synth;
    std::unique_ptr<ByteSource> source = synth.open(songFile(dir));
    if (!source) {
        state.SkipWithError("the song does not open");
        return;
    }
    // One second of sound per round, as the engine reads it (64 KiB at a time).
    std::vector<char> buffer(64 * 1024);
    const qint64 second = MidiSynthesizer::kSampleRate * 8;
    for (auto _ : state) {
        source->seek(44); // the start of the sound
        for (qint64 done = 0; done < second;)
            done +=
                source->read(buffer.data(), std::min<qint64>(qint64(buffer.size()), second - done));
    }
}
BENCHMARK(BM_RenderMidi)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
