// MIDI files made into WAV streams with fluidsynth and the system's General MIDI soundfont.
#include "platform/midisynth.h"

#include "support/mediamaker.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace zirbel;
using namespace zirbel::platform;

namespace {

constexpr int kRate = MidiSynthesizer::kSampleRate;
constexpr qint64 kHeader = 44;
constexpr qint64 kFrameBytes = 8;

qint64 offsetOf(int ms)
{
    return kHeader + qint64(ms) * kRate / 1000 * kFrameBytes;
}

// The float samples of the next ms milliseconds of the stream.
std::vector<float> readMs(ByteSource &source, int ms)
{
    std::vector<float> samples(size_t(qint64(ms) * kRate / 1000 * 2));
    const qint64 bytes = qint64(samples.size() * sizeof(float));
    const qint64 got = source.read(reinterpret_cast<char *>(samples.data()), bytes);
    samples.resize(size_t(std::max<qint64>(got, 0)) / sizeof(float));
    return samples;
}

double rms(const std::vector<float> &samples)
{
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

// The magnitude spectrum up to about 8.6 kHz of 4096 frames of the left channel: what an
// instrument sounds like, whatever the phase it started in.
std::vector<double> spectrum(const std::vector<float> &stereo)
{
    constexpr int n = 4096;
    std::vector<double> bins;
    for (int k = 1; k <= 800; ++k) {
        double re = 0, im = 0;
        for (int i = 0; i < n && size_t(2 * i) < stereo.size(); ++i) {
            const double phase = 2 * M_PI * k * i / n;
            re += stereo[size_t(2 * i)] * std::cos(phase);
            im -= stereo[size_t(2 * i)] * std::sin(phase);
        }
        bins.push_back(std::hypot(re, im));
    }
    return bins;
}

// How alike two spectra are: 1 for the same sound.
double likeness(const std::vector<double> &a, const std::vector<double> &b)
{
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

constexpr double kSilent = 1e-4;
constexpr double kHeard = 0.002;

class MidiSynthesizerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString write(const char *name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(test::writeFile(path, bytes));
        return path;
    }

    QTemporaryDir m_dir;
    MidiSynthesizer m_synth;
};

TEST_F(MidiSynthesizerTest, AMidiFileIsAFloatWavStreamOfItsExactLength)
{
    const QString song = write("曲 一.mid", test::midiFile({{1000, 400, 60, 0}}, 2500));
    const auto source = m_synth.open(song);
    ASSERT_TRUE(source) << m_synth.error();
    EXPECT_EQ(source->size(), offsetOf(2500));

    QByteArray header(kHeader, '\0');
    ASSERT_EQ(source->read(header.data(), kHeader), kHeader);
    EXPECT_EQ(header.left(4), "RIFF");
    EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 4), source->size() - 8);
    EXPECT_EQ(header.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(qFromLittleEndian<quint16>(header.constData() + 20), 3); // IEEE float
    EXPECT_EQ(qFromLittleEndian<quint16>(header.constData() + 22), 2);
    EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 24), quint32(kRate));
    EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 40), source->size() - kHeader);

    // Silence until the note, the note while it sounds, and nothing after the end.
    EXPECT_LT(rms(readMs(*source, 950)), kSilent);
    readMs(*source, 50);
    EXPECT_GT(rms(readMs(*source, 300)), kHeard);
    readMs(*source, 1200);
    EXPECT_TRUE(readMs(*source, 100).empty());
}

TEST_F(MidiSynthesizerTest, ASeekSoundsAsThoughTheSongHadPlayedThere)
{
    // A flute from 1 s on; the piano that plays first must not ring on after a seek past it.
    const QString song =
        write("seek.mid", test::midiFile({{0, 900, 48, 0}, {1000, 800, 72, 73}}, 4500));
    const auto played = m_synth.open(song);
    ASSERT_TRUE(played);
    ASSERT_TRUE(played->seek(offsetOf(1000)));
    readMs(*played, 50);
    const std::vector<float> got = readMs(*played, 100);
    EXPECT_GT(rms(got), kHeard);
    // The same moment played through from the start, and the note on a piano.
    const auto through = m_synth.open(song);
    ASSERT_TRUE(through);
    readMs(*through, 1050);
    const auto piano = m_synth.open(write("piano.mid", test::midiFile({{1000, 800, 72, 0}}, 2000)));
    ASSERT_TRUE(piano);
    readMs(*piano, 1050);
    const double same = likeness(spectrum(got), spectrum(readMs(*through, 100)));
    const double other = likeness(spectrum(got), spectrum(readMs(*piano, 100)));
    EXPECT_GT(same, 0.9) << "the flute's program is set after the seek";
    EXPECT_GT(same, other + 0.1) << same << " " << other;

    // Back into the piano's note, from a seek into the middle of a frame: the note held there
    // sounds.
    ASSERT_TRUE(played->seek(offsetOf(400) + 3));
    char rest[5];
    ASSERT_EQ(played->read(rest, 5), 5);
    EXPECT_GT(rms(readMs(*played, 300)), kHeard);
    // A seek away from the middle of the flute's note ends it: a flute held on would sound
    // until its note-off, which never comes (the effects' echo fades within a second).
    ASSERT_TRUE(played->seek(offsetOf(1300)));
    EXPECT_GT(rms(readMs(*played, 100)), kHeard);
    ASSERT_TRUE(played->seek(offsetOf(2500)));
    readMs(*played, 1500);
    EXPECT_LT(rms(readMs(*played, 100)), kSilent);

    EXPECT_FALSE(played->seek(played->size() + 1));
    EXPECT_FALSE(played->seek(-1));
}

TEST_F(MidiSynthesizerTest, OnlyMidiNamesAreItsMedia)
{
    for (const char *name : {"a.mid", "b.MIDI", "c.Rmi", "/x/曲.mid"})
        EXPECT_TRUE(m_synth.handles(QString::fromUtf8(name))) << name;
    for (const char *name : {"a.mp3", "b.midi.mp3", "mid", "c.kar"})
        EXPECT_FALSE(m_synth.handles(QString::fromUtf8(name))) << name;
}

TEST_F(MidiSynthesizerTest, WhatIsNoMidiFileDoesNotOpen)
{
    EXPECT_FALSE(m_synth.open(write("text.mid", "not a song\n")));
    EXPECT_FALSE(m_synth.open(m_dir.filePath(QStringLiteral("missing.mid"))));
    EXPECT_FALSE(m_synth.open(m_dir.path()));
    // The file was at fault, not the system: there is nothing to tell the user.
    EXPECT_TRUE(m_synth.error().isEmpty());
}

TEST_F(MidiSynthesizerTest, WithoutASoundfontTheErrorNamesWhatToInstall)
{
    MidiSynthesizer synth({m_dir.filePath(QStringLiteral("none.sf2"))});
    const QString song = write("ok.mid", test::midiFile({{0, 400, 60, 0}}, 500));
    EXPECT_FALSE(synth.open(song));
    EXPECT_TRUE(synth.error().contains(QStringLiteral("none.sf2"))) << synth.error();
    EXPECT_TRUE(synth.error().contains(QStringLiteral("timgm6mb-soundfont"))) << synth.error();

    // A soundfont file that is none is named too.
    MidiSynthesizer broken({write("broken.sf2", "RIFF")});
    EXPECT_FALSE(broken.open(song));
    EXPECT_TRUE(broken.error().contains(QStringLiteral("broken.sf2"))) << broken.error();

    // The synthesizer's library is loaded with the first file; where it is missing, the open
    // fails with a message that names it, and a later open still finds nothing to play with.
    MidiSynthesizer unloaded(MidiSynthesizer::debianSoundfonts(), {"libzirbel-none.so.9"});
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(unloaded.open(song));
        EXPECT_TRUE(unloaded.error().contains(QStringLiteral("libzirbel-none.so.9")))
            << unloaded.error().toStdString();
    }
}

} // namespace
