#pragma once

#include "platform/synthesizer.h"

#include <QByteArrayList>
#include <QStringList>

#include <memory>

namespace zirbel::platform {

struct FluidLibrary;

// MIDI files (.mid, .midi, .rmi) made into sound with libfluidsynth and a General MIDI
// soundfont: each opened file is a WAV stream of 44.1 kHz stereo 32-bit float samples, rendered
// as it is read, from any position it is sought to. The engine plays it like any audio file,
// through the same sound output, balance and clock.
class MidiSynthesizer : public Synthesizer
{
public:
    // The soundfonts tried in order: the system's General MIDI choice and the files of the
    // Debian packages that provide one.
    static QStringList debianSoundfonts();
    // The system's libfluidsynth, loaded when the first MIDI file opens: its soname as found
    // when the player was built, then the plain name.
    static QByteArrayList systemLibraryFiles();

    explicit MidiSynthesizer(QStringList soundfonts = debianSoundfonts(),
                             QByteArrayList libraryFiles = systemLibraryFiles());
    ~MidiSynthesizer() override;

    bool handles(const QString &path) const override;
    std::unique_ptr<ByteSource> open(const QString &path) override;
    QString error() const override { return m_error; }

    static constexpr int kSampleRate = 44100;

private:
    QStringList m_soundfonts;
    QByteArrayList m_libraryFiles;
    std::shared_ptr<const FluidLibrary> m_fluid;
    QString m_error;
};

} // namespace zirbel::platform
