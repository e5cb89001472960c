#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

namespace zirbel::test {

// Real media files for tests, made by ffmpeg; the container follows the extension of the
// path (.mp3, .wav, .ogg, .mp4, .avi, …). True when the file was made.
bool makeTone(const QString &path, double seconds, int frequencyHz = 440);
bool makeVideo(const QString &path, double seconds, QSize size = QSize(320, 240));

// A MIDI note: when it starts and how long it sounds (ms), its key and its instrument.
struct MidiNote
{
    int startMs = 0;
    int lengthMs = 0;
    int key = 60;
    int program = 0;
};
// The bytes of a format-0 MIDI file with these notes, one channel per distinct program, whose
// end-of-track mark lies at endMs. Its time division makes one tick one millisecond.
QByteArray midiFile(const QList<MidiNote> &notes, int endMs);
// A MIDI file of piano notes, one every half second, that lasts the given time.
bool makeMidi(const QString &path, int lengthMs);

} // namespace zirbel::test
