#include "platform/midifile.h"

#include "support/mediamaker.h"

#include <QByteArray>

#include <gtest/gtest.h>

using namespace zirbel::platform;

namespace {

constexpr int kRate = 1000; // one frame per millisecond keeps the expected times readable

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

QByteArray chunk(const char *id, const QByteArray &body)
{
    QByteArray out(id);
    for (int i = 3; i >= 0; --i)
        out += char((body.size() >> (8 * i)) & 0xFF);
    return out + body;
}

QByteArray le32(qsizetype value)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

QByteArray header(int format, int tracks, const char *division)
{
    const char fields[] = {0, char(format), 0, char(tracks)};
    return chunk("MThd", QByteArray(fields, 4) + hex(division));
}

QByteArray smf(int format, const char *division, const QList<QByteArray> &tracks)
{
    QByteArray file = header(format, int(tracks.size()), division);
    for (const QByteArray &track : tracks)
        file += chunk("MTrk", track);
    return file;
}

// (frame, status, data1) of each event, in order.
std::vector<std::tuple<qint64, int, int>> timeline(const MidiSong &song)
{
    std::vector<std::tuple<qint64, int, int>> out;
    for (const MidiEvent &e : song.events)
        out.emplace_back(e.frame, e.status, e.data1);
    return out;
}

using Timeline = std::vector<std::tuple<qint64, int, int>>;

struct TimingCase
{
    const char *name;
    QByteArray file;
    Timeline events;
    qint64 frames;
};

class MidiTiming : public ::testing::TestWithParam<TimingCase>
{};

TEST_P(MidiTiming, TimesEveryEventAndTheLength)
{
    const std::optional<MidiSong> song = parseMidi(GetParam().file, kRate);
    ASSERT_TRUE(song.has_value());
    EXPECT_EQ(timeline(*song), GetParam().events);
    EXPECT_EQ(song->frames, GetParam().frames);
}

// 480 ticks per quarter note at the default 120 bpm: a quarter note (480 ticks) is 500 ms.
const QByteArray kTwoNotes = hex("00903C64"     // note on at 0
                                 "83604000"     // running status: key 64 on at 480 (vel 0)
                                 "8360803C00"   // note off at 960
                                 "8360FF2F00"); // end at 1440

INSTANTIATE_TEST_SUITE_P(
    , MidiTiming,
    ::testing::Values(
        TimingCase{"RunningStatusAndTheEndMarkGiveTheLength",
                   smf(0, "01E0", {kTwoNotes}),
                   {{0, 0x90, 60}, {500, 0x90, 64}, {1000, 0x80, 60}},
                   1500},
        // Track 0 holds the tempo map of a format 1 file; it times every track. 240 bpm from
        // tick 480 on: the note at 960 comes 250 ms after the change.
        TimingCase{"ATempoChangeInTheFirstTrackTimesTheOthers",
                   smf(1, "01E0",
                       {hex("8360FF510303D090"
                            "00FF2F00"),
                        hex("00C005"
                            "8740903C64"
                            "00FF2F00")}),
                   {{0, 0xC0, 5}, {750, 0x90, 60}},
                   750},
        // SMPTE: 25 frames per second of 40 ticks is 1000 ticks per second, whatever the tempo.
        TimingCase{"SmpteDivisionCountsTicksPerSecond",
                   smf(0, "E728",
                       {hex("00FF5103100000"
                            "8768903C64"
                            "00FF2F00")}),
                   {{1000, 0x90, 60}},
                   1000},
        // A track chunk that claims more than the file holds ends with the file; an unknown
        // chunk between the tracks is stepped over.
        TimingCase{"AnOverlongTrackEndsWithTheFile",
                   header(0, 1, "01E0") + chunk("XFIH", hex("0102")) + QByteArray("MTrk") +
                       hex("0000FFFF") +
                       hex("00903C64"
                           "8360803C00"),
                   {{0, 0x90, 60}, {500, 0x80, 60}},
                   500},
        TimingCase{"AnRmiFileHoldsTheSongInItsDataChunk",
                   [] {
                       // An odd-sized chunk before the data is padded to an even size.
                       const QByteArray song = smf(0, "01E0", {kTwoNotes});
                       const QByteArray body = QByteArray("RMIDLIST") + le32(5) + "INFOx" + '\0' +
                                               "data" + le32(song.size()) + song;
                       return QByteArray("RIFF") + le32(body.size()) + body;
                   }(),
                   {{0, 0x90, 60}, {500, 0x90, 64}, {1000, 0x80, 60}},
                   1500}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(MidiFile, ASystemExclusiveMessageKeepsItsBodyAndCancelsRunningStatus)
{
    // GM reset, then a data byte with no status to run on: the track ends there.
    const auto song = parseMidi(smf(0, "01E0",
                                    {hex("00903C64"
                                         "00F0057E7F0901F7"
                                         "003C00")}),
                                kRate);
    ASSERT_TRUE(song.has_value());
    ASSERT_EQ(song->events.size(), 2u);
    EXPECT_EQ(song->events[1].status, 0xF0);
    EXPECT_EQ(song->events[1].sysex, hex("7E7F0901"));
}

TEST(MidiFile, WhatIsNoSongIsRefused)
{
    const std::pair<const char *, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("MThd is how a MIDI file starts, but this is text\n")},
        {"a header without tracks", smf(0, "01E0", {})},
        {"zero ticks per quarter note", smf(0, "0000", {kTwoNotes})},
        {"only meta events", smf(0, "01E0",
                                 {hex("00FF510307A120"
                                      "8360FF2F00")})},
        {"a delta time longer than four bytes", smf(0, "01E0", {hex("FFFFFFFF7F903C64")})},
        {"a RIFF file of another kind", QByteArray("RIFF\x04\0\0\0WAVE", 12)},
    };
    for (const auto &[name, bytes] : cases)
        EXPECT_FALSE(parseMidi(bytes, kRate).has_value()) << name;
}

TEST(MidiFile, TheTestsMidiWriterTimesNotesInMilliseconds)
{
    const auto song =
        parseMidi(zirbel::test::midiFile({{1000, 400, 60, 0}, {1500, 400, 64, 73}}, 2500), 44100);
    ASSERT_TRUE(song.has_value());
    EXPECT_EQ(song->frames, 2500 * 441 / 10);
    // Program changes first, then the notes at their times.
    EXPECT_EQ(timeline(*song), (Timeline{{0, 0xC0, 0},
                                         {0, 0xC1, 73},
                                         {44100, 0x90, 60},
                                         {61740, 0x80, 60},
                                         {66150, 0x91, 64},
                                         {83790, 0x81, 64}}));
}

} // namespace
