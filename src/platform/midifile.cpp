#include "platform/midifile.h"

#include <algorithm>
#include <cmath>

namespace zirbel::platform {
namespace {

// Beyond a day a length means a broken or hostile file, not music.
constexpr double kLongestSeconds = 24.0 * 3600.0;
constexpr quint32 kDefaultTempo = 500000; // microseconds per quarter note: 120 bpm

quint32 bigEndian(const char *p, int bytes)
{
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | quint8(p[i]);
    return value;
}

quint32 littleEndian32(const char *p)
{
    return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16 |
           quint32(quint8(p[3])) << 24;
}

// The SMF bytes of an RMID file: its "data" chunk. Other bytes are returned as they are.
QByteArray unwrapRiff(const QByteArray &bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "RMID")
        return bytes;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const qint64 size = littleEndian32(bytes.constData() + at + 4);
        if (bytes.mid(at, 4) == "data")
            return bytes.mid(at + 8, qsizetype(std::min<qint64>(size, bytes.size() - at - 8)));
        at += 8 + size + (size & 1); // chunks are padded to even sizes
    }
    return {};
}

// What a track says, before the tracks are merged and timed.
struct RawEvent
{
    enum Kind { Message, Tempo, Mark };
    qint64 tick = 0;
    Kind kind = Mark;
    MidiEvent event;
    quint32 tempo = 0;
};

// One track chunk's body. A variable-length number has at most four bytes; a message that runs
// past the body, or data without a status to run on, ends the track.
class TrackReader
{
public:
    TrackReader(const char *data, qsizetype size)
        : m_data(data)
        , m_size(size)
    {}

    void readInto(std::vector<RawEvent> &out)
    {
        qint64 tick = 0;
        quint8 running = 0;
        while (m_at < m_size) {
            const std::optional<quint32> delta = number();
            if (!delta || m_at >= m_size)
                return;
            tick += *delta;
            quint8 status = byte(m_at);
            if (status & 0x80) {
                ++m_at;
            } else if (running) {
                status = running;
            } else {
                return;
            }
            RawEvent raw;
            raw.tick = tick;
            if (status < 0xF0) {
                running = status;
                const int length = (status & 0xE0) == 0xC0 ? 1 : 2; // program, channel pressure
                if (m_at + length > m_size)
                    return;
                raw.kind = RawEvent::Message;
                raw.event.status = status;
                raw.event.data1 = byte(m_at) & 0x7F;
                raw.event.data2 = length == 2 ? byte(m_at + 1) & 0x7F : 0;
                m_at += length;
                out.push_back(raw);
                continue;
            }
            // System exclusive and meta events cancel running status.
            running = 0;
            if (status == 0xFF) {
                if (m_at >= m_size)
                    return;
                const quint8 type = byte(m_at++);
                const std::optional<QByteArray> body = block();
                if (!body)
                    return;
                if (type == 0x51 && body->size() == 3) {
                    raw.kind = RawEvent::Tempo;
                    raw.tempo = bigEndian(body->constData(), 3);
                    if (raw.tempo == 0)
                        raw.tempo = kDefaultTempo;
                }
                out.push_back(raw);
                if (type == 0x2F) // end of track
                    return;
            } else if (status == 0xF0 || status == 0xF7) {
                const std::optional<QByteArray> body = block();
                if (!body)
                    return;
                // F7 continues a split message or escapes bytes for a device: only whole
                // messages are passed on.
                if (status == 0xF0) {
                    raw.kind = RawEvent::Message;
                    raw.event.status = 0xF0;
                    raw.event.sysex = body->endsWith('\xF7') ? body->chopped(1) : *body;
                }
                out.push_back(raw);
            } else {
                return; // system common and real-time bytes have no place in a file
            }
        }
    }

private:
    quint8 byte(qsizetype i) const { return quint8(m_data[i]); }

    std::optional<quint32> number()
    {
        quint32 value = 0;
        for (int i = 0; i < 4 && m_at < m_size; ++i) {
            const quint8 b = byte(m_at++);
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return value;
        }
        return std::nullopt;
    }

    std::optional<QByteArray> block()
    {
        const std::optional<quint32> length = number();
        if (!length || *length > quint64(m_size - m_at))
            return std::nullopt;
        QByteArray body(m_data + m_at, qsizetype(*length));
        m_at += qsizetype(*length);
        return body;
    }

    const char *m_data;
    qsizetype m_size;
    qsizetype m_at = 0;
};

} // namespace

std::optional<MidiSong> parseMidi(const QByteArray &file, int sampleRate)
{
    const QByteArray bytes = unwrapRiff(file);
    if (sampleRate <= 0 || bytes.size() < 14 || !bytes.startsWith("MThd"))
        return std::nullopt;
    const qint64 headerSize = bigEndian(bytes.constData() + 4, 4);
    if (headerSize < 6)
        return std::nullopt;
    const char *header = bytes.constData() + 8;
    const int trackCount = int(bigEndian(header + 2, 2));
    const quint8 divisionHigh = quint8(header[4]);
    const quint8 divisionLow = quint8(header[5]);
    // Metrical: ticks per quarter note. SMPTE: a negative frame rate and ticks per frame, where
    // 29 stands for 29.97 frames per second.
    double ticksPerSecond = 0;
    int ticksPerQuarter = 0;
    if (divisionHigh & 0x80) {
        const int fps = 256 - divisionHigh;
        ticksPerSecond = (fps == 29 ? 29.97 : double(fps)) * divisionLow;
        if (ticksPerSecond <= 0)
            return std::nullopt;
    } else {
        ticksPerQuarter = divisionHigh << 8 | divisionLow;
        if (ticksPerQuarter == 0)
            return std::nullopt;
    }

    std::vector<RawEvent> raw;
    qint64 at = 8 + headerSize;
    for (int track = 0; track < trackCount && at + 8 <= bytes.size(); ++track) {
        const qint64 size = bigEndian(bytes.constData() + at + 4, 4);
        const qint64 body = at + 8;
        const qint64 end = std::min<qint64>(body + size, bytes.size());
        if (bytes.mid(qsizetype(at), 4) == "MTrk")
            TrackReader(bytes.constData() + body, qsizetype(end - body)).readInto(raw);
        else
            --track; // a chunk of an unknown kind is no track
        at = body + size;
    }
    std::stable_sort(raw.begin(), raw.end(),
                     [](const RawEvent &a, const RawEvent &b) { return a.tick < b.tick; });

    MidiSong song;
    double seconds = 0;
    qint64 lastTick = 0;
    quint32 tempo = kDefaultTempo;
    for (RawEvent &r : raw) {
        if (ticksPerQuarter)
            seconds += double(r.tick - lastTick) * tempo / 1e6 / ticksPerQuarter;
        else
            seconds = double(r.tick) / ticksPerSecond;
        lastTick = r.tick;
        if (seconds > kLongestSeconds)
            break;
        const qint64 frame = std::llround(seconds * sampleRate);
        song.frames = std::max(song.frames, frame);
        if (r.kind == RawEvent::Tempo) {
            tempo = r.tempo;
        } else if (r.kind == RawEvent::Message) {
            r.event.frame = frame;
            song.events.push_back(std::move(r.event));
        }
    }
    if (song.events.empty())
        return std::nullopt;
    return song;
}

} // namespace zirbel::platform
