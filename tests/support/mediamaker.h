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
// A file of one of the media types the player takes beyond the old ones (.flac, .opus,
// .m4a, .mkv, .rmvb, …), made by ffmpeg with the codec such files carry: a tone for an
// audio type, a test picture with a tone for a video type. extra goes to ffmpeg before
// the output (an ALAC .m4a: "-c:a alac"). False for a type ffmpeg cannot write.
bool makeMedium(const QString &path, double seconds, const QStringList &extra = {});

// Awkward media for the failure paths.
// An MP3 of `seconds` cut off after `keep` (0..1) of its bytes, as a download that broke off.
bool makeTruncatedMp3(const QString &path, double seconds, double keep);
// Under folder, a path of exactly `length` characters ending in "/" + name: nested folders
// (names of at most 200 ASCII characters) that exist. Empty when they cannot be made.
QString makeLongPath(const QString &folder, int length, const QString &name);
// Renames a file within its folder to a name of raw bytes (any but "/" and NUL, such as
// Latin-1 text that is not valid UTF-8). Returns the new path as Qt reads it (each byte it
// cannot read as U+FFFD), empty on failure.
QString renameToBytes(const QString &path, const QByteArray &name);
// Empties a folder, names Qt cannot read included: Qt's listings pass such names by, so
// QTemporaryDir would leave them behind.
bool removeContents(const QString &folder);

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
