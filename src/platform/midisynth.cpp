#include "platform/midisynth.h"

#include "platform/dynamiclibrary.h"
#include "platform/midifile.h"

#include <fluidsynth.h>

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace zirbel::platform {
namespace {

// Larger files are no MIDI a person wrote; reading them whole would only cost memory.
constexpr qint64 kLargestFile = 64 * 1024 * 1024;
constexpr int kChannels = 2;
constexpr int kFrameBytes = kChannels * int(sizeof(float));
constexpr int kHeaderBytes = 44;
// Frames rendered at a time: about 0.1 s.
constexpr qint64 kChunkFrames = 4096;
// General MIDI's percussion channel (the tenth).
constexpr int kDrumChannel = 9;
// A WAV file counts its bytes in 32 bits.
constexpr qint64 kMostFrames = (0xFFFFFFFFLL - kHeaderBytes) / kFrameBytes;

} // namespace

// The functions of libfluidsynth that the synthesizer calls, looked up when the first MIDI file
// opens. The player does not link it: fluidsynth brings along some thirty libraries of its own
// (its audio drivers: SDL, JACK, ALSA; its soundfont readers, readline) that every start would
// load and keep in memory for a player that seldom plays a MIDI file. Its header still gives
// the types and signatures. A table is complete: every member is set, or none is made.
struct FluidLibrary
{
    decltype(&new_fluid_settings) newSettings = nullptr;
    decltype(&delete_fluid_settings) deleteSettings = nullptr;
    decltype(&fluid_settings_setnum) setNum = nullptr;
    decltype(&fluid_settings_setint) setInt = nullptr;
    decltype(&new_fluid_synth) newSynth = nullptr;
    decltype(&delete_fluid_synth) deleteSynth = nullptr;
    decltype(&fluid_synth_sfload) sfload = nullptr;
    decltype(&fluid_synth_noteon) noteOn = nullptr;
    decltype(&fluid_synth_noteoff) noteOff = nullptr;
    decltype(&fluid_synth_key_pressure) keyPressure = nullptr;
    decltype(&fluid_synth_cc) cc = nullptr;
    decltype(&fluid_synth_program_change) programChange = nullptr;
    decltype(&fluid_synth_channel_pressure) channelPressure = nullptr;
    decltype(&fluid_synth_pitch_bend) pitchBend = nullptr;
    decltype(&fluid_synth_sysex) sysex = nullptr;
    decltype(&fluid_synth_system_reset) systemReset = nullptr;
    decltype(&fluid_synth_write_float) writeFloat = nullptr;
    decltype(&fluid_set_log_function) setLogFunction = nullptr;
};

namespace {

bool resolveAll(void *library, FluidLibrary &f)
{
    return resolve(library, "new_fluid_settings", f.newSettings) &&
           resolve(library, "delete_fluid_settings", f.deleteSettings) &&
           resolve(library, "fluid_settings_setnum", f.setNum) &&
           resolve(library, "fluid_settings_setint", f.setInt) &&
           resolve(library, "new_fluid_synth", f.newSynth) &&
           resolve(library, "delete_fluid_synth", f.deleteSynth) &&
           resolve(library, "fluid_synth_sfload", f.sfload) &&
           resolve(library, "fluid_synth_noteon", f.noteOn) &&
           resolve(library, "fluid_synth_noteoff", f.noteOff) &&
           resolve(library, "fluid_synth_key_pressure", f.keyPressure) &&
           resolve(library, "fluid_synth_cc", f.cc) &&
           resolve(library, "fluid_synth_program_change", f.programChange) &&
           resolve(library, "fluid_synth_channel_pressure", f.channelPressure) &&
           resolve(library, "fluid_synth_pitch_bend", f.pitchBend) &&
           resolve(library, "fluid_synth_sysex", f.sysex) &&
           resolve(library, "fluid_synth_system_reset", f.systemReset) &&
           resolve(library, "fluid_synth_write_float", f.writeFloat) &&
           resolve(library, "fluid_set_log_function", f.setLogFunction);
}

// The first of the files that opens with every function. A library that loaded stays loaded
// until the process ends.
std::shared_ptr<const FluidLibrary> loadFluid(const QByteArrayList &files)
{
    std::shared_ptr<const FluidLibrary> f = loadFunctionTable<FluidLibrary>(files, resolveAll);
    if (f) {
        // fluidsynth writes its warnings to the terminal; the player reports what matters itself.
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            f->setLogFunction(level, nullptr, nullptr);
    }
    return f;
}

QByteArray wavHeader(qint64 frames, int sampleRate)
{
    QByteArray header(kHeaderBytes, '\0');
    char *h = header.data();
    const auto put32 = [h](int at, quint32 value) {
        qToLittleEndian(value, h + at);
    };
    const auto put16 = [h](int at, quint16 value) {
        qToLittleEndian(value, h + at);
    };
    const quint32 dataBytes = quint32(frames * kFrameBytes);
    std::memcpy(h, "RIFF", 4);
    put32(4, dataBytes + kHeaderBytes - 8);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 3); // IEEE float
    put16(22, kChannels);
    put32(24, quint32(sampleRate));
    put32(28, quint32(sampleRate * kFrameBytes));
    put16(32, kFrameBytes);
    put16(34, 32);
    std::memcpy(h + 36, "data", 4);
    put32(40, dataBytes);
    return header;
}

// One opened MIDI file: its song, a synthesizer of its own and the read offset. Events are
// sent to the synthesizer at their exact frame between rendered segments.
class MidiStream : public ByteSource
{
public:
    MidiStream(std::shared_ptr<const FluidLibrary> fluid, MidiSong song, fluid_settings_t *settings,
               fluid_synth_t *synth)
        : m_fluid(std::move(fluid))
        , m_f(*m_fluid)
        , m_song(std::move(song))
        , m_settings(settings)
        , m_synth(synth)
        , m_header(wavHeader(m_song.frames, MidiSynthesizer::kSampleRate))
    {}

    ~MidiStream() override
    {
        m_f.deleteSynth(m_synth);
        m_f.deleteSettings(m_settings);
    }

    qint64 size() const override { return kHeaderBytes + m_song.frames * kFrameBytes; }

    qint64 read(char *data, qint64 maxSize) override
    {
        qint64 done = 0;
        while (done < maxSize && m_offset < size()) {
            qint64 n = 0;
            if (m_offset < kHeaderBytes) {
                n = std::min(maxSize - done, kHeaderBytes - m_offset);
                std::memcpy(data + done, m_header.constData() + m_offset, size_t(n));
            } else {
                if (m_pendingAt >= m_pending.size())
                    renderChunk();
                n = std::min(maxSize - done, qint64(m_pending.size() - m_pendingAt));
                std::memcpy(data + done, m_pending.constData() + m_pendingAt, size_t(n));
                m_pendingAt += qsizetype(n);
            }
            if (n == 0)
                break;
            done += n;
            m_offset += n;
        }
        return done;
    }

    bool seek(qint64 offset) override
    {
        if (offset < 0 || offset > size())
            return false;
        if (offset == m_offset)
            return true;
        m_offset = offset;
        m_pending.clear();
        m_pendingAt = 0;
        const qint64 intoData = std::max<qint64>(0, offset - kHeaderBytes);
        moveTo(intoData / kFrameBytes);
        if (const qint64 partial = intoData % kFrameBytes) {
            renderChunk();
            m_pendingAt = qsizetype(partial);
        }
        return true;
    }

private:
    void send(const MidiEvent &e)
    {
        const int channel = e.status & 0x0F;
        switch (e.status & 0xF0) {
        case 0x80:
            m_f.noteOff(m_synth, channel, e.data1);
            break;
        case 0x90:
            m_f.noteOn(m_synth, channel, e.data1, e.data2); // velocity 0 is a note off
            break;
        case 0xA0:
            m_f.keyPressure(m_synth, channel, e.data1, e.data2);
            break;
        case 0xB0:
            m_f.cc(m_synth, channel, e.data1, e.data2);
            break;
        case 0xC0:
            m_f.programChange(m_synth, channel, e.data1);
            break;
        case 0xD0:
            m_f.channelPressure(m_synth, channel, e.data1);
            break;
        case 0xE0:
            m_f.pitchBend(m_synth, channel, e.data2 << 7 | e.data1);
            break;
        case 0xF0:
            m_f.sysex(m_synth, e.sysex.constData(), int(e.sysex.size()), nullptr, nullptr, nullptr,
                      0);
            break;
        default:
            break;
        }
    }

    // The synthesizer as it stands at that frame: every program, controller, bend and system
    // exclusive message of the song so far applied, and the notes held there struck anew (a
    // sustained note would be missing until the next one otherwise). Drums that were struck
    // before are not struck again.
    void moveTo(qint64 frame)
    {
        if (frame == m_frame)
            return;
        m_f.systemReset(m_synth);
        std::map<std::pair<int, int>, int> held; // (channel, key) -> velocity
        m_next = 0;
        for (; m_next < m_song.events.size() && m_song.events[m_next].frame < frame; ++m_next) {
            const MidiEvent &e = m_song.events[m_next];
            if (!e.isNote()) {
                send(e);
                continue;
            }
            const std::pair key{e.status & 0x0F, int(e.data1)};
            if ((e.status & 0xF0) == 0x90 && e.data2 > 0)
                held[key] = e.data2;
            else
                held.erase(key);
        }
        for (const auto &[note, velocity] : held) {
            if (note.first != kDrumChannel)
                m_f.noteOn(m_synth, note.first, note.second, velocity);
        }
        m_frame = frame;
    }

    void renderChunk()
    {
        const qint64 frames = std::min(kChunkFrames, m_song.frames - m_frame);
        m_pending.resize(qsizetype(std::max<qint64>(frames, 0) * kFrameBytes));
        m_pendingAt = 0;
        auto *out = reinterpret_cast<float *>(m_pending.data());
        const qint64 end = m_frame + frames;
        while (m_frame < end) {
            while (m_next < m_song.events.size() && m_song.events[m_next].frame <= m_frame)
                send(m_song.events[m_next++]);
            qint64 until = end;
            if (m_next < m_song.events.size())
                until = std::min(until, m_song.events[m_next].frame);
            m_f.writeFloat(m_synth, int(until - m_frame), out, 0, kChannels, out, 1, kChannels);
            out += (until - m_frame) * kChannels;
            m_frame = until;
        }
    }

    std::shared_ptr<const FluidLibrary> m_fluid;
    const FluidLibrary &m_f;
    MidiSong m_song;
    fluid_settings_t *m_settings;
    fluid_synth_t *m_synth;
    QByteArray m_header;
    qint64 m_offset = 0;
    qint64 m_frame = 0;
    size_t m_next = 0;
    QByteArray m_pending;
    qsizetype m_pendingAt = 0;
};

bool isMidiName(const QString &path)
{
    for (const char *suffix : {".mid", ".midi", ".rmi"}) {
        if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

QStringList MidiSynthesizer::debianSoundfonts()
{
    const QString folder = QStringLiteral("/usr/share/sounds/sf2/");
    return {folder + QStringLiteral("default-GM.sf2"), folder + QStringLiteral("FluidR3_GM.sf2"),
            folder + QStringLiteral("TimGM6mb.sf2")};
}

QByteArrayList MidiSynthesizer::systemLibraryFiles()
{
    return libraryFiles(QByteArrayLiteral(ZIRBEL_LIBFLUIDSYNTH_SONAME),
                        QByteArrayLiteral("libfluidsynth.so"));
}

MidiSynthesizer::MidiSynthesizer(QStringList soundfonts, QByteArrayList libraryFiles)
    : m_soundfonts(std::move(soundfonts))
    , m_libraryFiles(std::move(libraryFiles))
{}

MidiSynthesizer::~MidiSynthesizer() = default;

bool MidiSynthesizer::handles(const QString &path) const
{
    return isMidiName(path);
}

std::unique_ptr<ByteSource> MidiSynthesizer::open(const QString &path)
{
    m_error.clear();
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() > kLargestFile || !file.open(QIODevice::ReadOnly))
        return nullptr;
    std::optional<MidiSong> song = parseMidi(file.readAll(), kSampleRate);
    if (!song)
        return nullptr;
    song->frames = std::min(song->frames, kMostFrames);

    const auto soundfont = std::find_if(m_soundfonts.cbegin(), m_soundfonts.cend(),
                                        [](const QString &sf) { return QFileInfo(sf).isFile(); });
    if (soundfont == m_soundfonts.cend()) {
        m_error = QStringLiteral("未找到 General MIDI 音色库 %1：请安装 timgm6mb-soundfont 或 "
                                 "fluid-soundfont-gm。")
                      .arg(m_soundfonts.value(0));
        return nullptr;
    }
    if (!m_fluid)
        m_fluid = loadFluid(m_libraryFiles);
    if (!m_fluid) {
        m_error = QStringLiteral("无法载入 MIDI 合成库 %1：请安装 libfluidsynth3。")
                      .arg(QString::fromLatin1(m_libraryFiles.value(0)));
        return nullptr;
    }
    const FluidLibrary &f = *m_fluid;
    fluid_settings_t *settings = f.newSettings();
    f.setNum(settings, "synth.sample-rate", kSampleRate);
    // One thread at a time uses the synthesizer; the samples need not be pinned in memory.
    f.setInt(settings, "synth.threadsafe-api", 0);
    f.setInt(settings, "synth.lock-memory", 0);
    fluid_synth_t *synth = f.newSynth(settings);
    if (!synth || f.sfload(synth, QFile::encodeName(*soundfont).constData(), 1) < 0) {
        m_error = QStringLiteral("General MIDI 音色库 %1 无法读取。").arg(*soundfont);
        if (synth)
            f.deleteSynth(synth);
        f.deleteSettings(settings);
        return nullptr;
    }
    return std::make_unique<MidiStream>(m_fluid, std::move(*song), settings, synth);
}

} // namespace zirbel::platform
