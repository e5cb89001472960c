#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

namespace zirbel::platform {

// A Standard MIDI File as a timed list of what a synthesizer must be told.
//
// Bytes in, events out: the parser reads format 0, 1 and 2 files (format 2 tracks are merged
// like format 1), metrical and SMPTE time division, running status, tempo changes and system
// exclusive messages, bare or wrapped in a RIFF "RMID" file (.rmi). Sizes in the file are never
// trusted: a chunk that claims more than the file holds ends with the file, and a track ends at
// the first byte that makes no sense.
struct MidiEvent
{
    qint64 frame = 0; // when, in sample frames from the start
    // A channel message: its status byte (0x80..0xEF) and data bytes; 0xF0: a system exclusive
    // message whose body (without the leading F0 and the closing F7) is in sysex.
    quint8 status = 0;
    quint8 data1 = 0;
    quint8 data2 = 0;
    QByteArray sysex;

    bool isNote() const { return (status & 0xE0) == 0x80; } // note on or note off
};

struct MidiSong
{
    // In time order; events of the same moment in the order of their tracks.
    std::vector<MidiEvent> events;
    // The song's length: the moment of its last event, end-of-track marks included.
    qint64 frames = 0;
};

// The song in the bytes, timed at sampleRate frames per second; nothing when the bytes are
// not a MIDI file or hold no event at all.
std::optional<MidiSong> parseMidi(const QByteArray &bytes, int sampleRate);

} // namespace zirbel::platform
