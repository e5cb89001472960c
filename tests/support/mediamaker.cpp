/*
 * Makes media files for tests. Most of them come from ffmpeg's lavfi sine and testsrc generators,
 * and an existing file at the path is overwritten. MIDI files are built byte by byte and written
 * with writeFile. makeMedium picks extra ffmpeg arguments from kRecipes by the path's extension.
 * The other helpers set up file-system edge cases: cut-off files, paths of an exact length, names
 * made of raw bytes, and emptying a folder.
 */
#include "support/mediamaker.h"

#include "support/testsupport.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <ftw.h>
#include <initializer_list>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace zirbel::test {
namespace {

// The three prepends leave "-y -loglevel error" in front of the caller's arguments, so ffmpeg
// overwrites without asking and prints only errors, and the output path goes last.
bool ffmpeg(QStringList arguments, const QString &path)
{
    arguments.prepend(QStringLiteral("error"));
    arguments.prepend(QStringLiteral("-loglevel"));
    arguments.prepend(QStringLiteral("-y"));
    arguments << path;
    return runTool(QStringLiteral("ffmpeg"), arguments);
}

} // namespace

bool makeTone(const QString &path, double seconds, int frequencyHz)
{
    return ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("sine=frequency=%1:duration=%2:sample_rate=44100")
                       .arg(frequencyHz)
                       .arg(seconds),
                   QStringLiteral("-ac"), QStringLiteral("2")},
                  path);
}

bool makeTruncatedMp3(const QString &path, double seconds, double keep)
{
    if (!makeTone(path, seconds))
        return false;
    QFile file(path);
    // keep is a fraction of the written size: for example, a 1000-byte file with keep 0.5 becomes
    // its first 500 bytes.
    return file.resize(qint64(double(file.size()) * keep));
}

QString makeLongPath(const QString &folder, int length, const QString &name)
{
    QString path = folder;
    // end is the length the folder part must reach, leaving room for "/" and the name: length 300
    // with name "a.mp3" gives end 294.
    const int end = length - int(name.size()) - 1;
    while (path.size() < end) {
        // Each folder leaves room for the next "/x" or for the name.
        const int left = end - int(path.size()) - 1;
        // Pieces are capped at 200 characters. Below 201 the piece takes all that is left. Above
        // it, the piece stops 2 short, so the rest can still hold at least "/d". With left 201, a
        // piece of 200 would leave 1, and the next step would add a bare "/".
        const int size = left > 200 ? std::min(200, left - 2) : left;
        path += QLatin1Char('/') + QString(size, QLatin1Char('d'));
    }
    // A folder that is already longer than end skips the loop and fails here, as does a failed
    // mkpath; both give an empty string.
    if (path.size() != end || !QDir().mkpath(path))
        return {};
    return path + QLatin1Char('/') + name;
}

QString renameToBytes(const QString &path, const QByteArray &name)
{
    const QByteArray from = QFile::encodeName(path);
    // Keeps everything up to and including the last '/' and puts the raw bytes in place of the
    // file name. This allows names that do not decode in the local encoding; the result is decoded
    // back for Qt.
    const QByteArray to = from.left(from.lastIndexOf('/') + 1) + name;
    if (::rename(from.constData(), to.constData()) != 0)
        return {};
    return QFile::decodeName(to);
}

bool removeContents(const QString &folder)
{
    const auto remove = [](const char *path, const struct stat *, int, FTW *walk) {
        // Level 0 is the folder itself, which is kept. FTW_DEPTH visits children before their
        // parent, so each folder is already empty when it is removed. FTW_PHYS removes symbolic
        // links rather than following them. A failed remove stops the walk and makes nftw return
        // nonzero.
        return walk->level == 0 ? 0 : ::remove(path);
    };
    return ::nftw(QFile::encodeName(folder).constData(), remove, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

bool makeVideo(const QString &path, double seconds, QSize size)
{
    return ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("testsrc=duration=%1:size=%2x%3:rate=25")
                       .arg(seconds)
                       .arg(size.width())
                       .arg(size.height()),
                   QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("sine=frequency=440:duration=%1").arg(seconds),
                   QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                   QStringLiteral("-shortest")},
                  path);
}

namespace {

struct Recipe
{
    const char *extension;
    bool video;
    // ffmpeg's arguments after the inputs.
    const char *arguments;
};

// How ffmpeg writes each type; the container follows the extension unless -f says.
constexpr Recipe kRecipes[] = {
    {"flac", false, ""},
    {"ogg", false, ""},
    {"oga", false, ""},
    {"opus", false, ""},
    // Speex codes 8, 16 or 32 kHz mono.
    {"spx", false, "-ar 16000 -ac 1"},
    {"m4a", false, ""},
    {"m4b", false, ""},
    {"aac", false, ""},
    {"wv", false, ""},
    {"tta", false, ""},
    {"ac3", false, ""},
    {"dts", false, "-strict -2 -ar 48000"},
    {"mka", false, ""},
    {"caf", false, ""},
    {"w64", false, ""},
    {"mp4", true, ""},
    {"m4v", true, "-f mp4"},
    {"mkv", true, ""},
    {"webm", true, "-deadline realtime -cpu-used 8"},
    {"mov", true, ""},
    {"ogv", true, ""},
    {"flv", true, ""},
    {"ts", true, ""},
    {"m2ts", true, ""},
    {"3gp", true, "-c:v libx264 -c:a aac"},
    {"rm", true, ""},
    {"rmvb", true, "-f rm"},
    {"vob", true, ""},
};

} // namespace

bool makeMedium(const QString &path, double seconds, const QStringList &extra)
{
    // Takes the text after the last dot, lowercased. A path without a dot yields the whole path,
    // which matches no recipe and returns false.
    const QString extension = path.mid(path.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    const auto recipe =
        std::find_if(std::begin(kRecipes), std::end(kRecipes),
                     [&](const Recipe &r) { return extension == QLatin1String(r.extension); });
    if (recipe == std::end(kRecipes))
        return false;
    // Arguments are split on spaces, so no value in them may contain a space. The caller's extra
    // arguments come after the recipe's and before the path.
    QStringList arguments = QStringLiteral("-f lavfi -i sine=frequency=440:duration=%1:sample_rate="
                                           "44100")
                                .arg(seconds)
                                .split(u' ');
    if (recipe->video) {
        arguments << QStringLiteral("-f lavfi -i testsrc=duration=%1:size=320x240:rate=25 "
                                    "-pix_fmt yuv420p -shortest")
                         .arg(seconds)
                         .split(u' ');
    } else {
        // Audio-only recipes get stereo first, so a recipe's own channel option, such as spx's
        // "-ac 1", comes later on the command line.
        arguments << QStringLiteral("-ac") << QStringLiteral("2");
    }
    if (*recipe->arguments)
        arguments << QString::fromLatin1(recipe->arguments).split(u' ');
    return ffmpeg(arguments + extra, path);
}

namespace {

void putVarLen(QByteArray &out, quint32 value)
{
    // Writes a MIDI variable-length number: 7 bits per byte, most significant first, with the high
    // bit set on every byte but the last. For example, 500 becomes 0x83 0x74.
    QByteArray bytes(1, char(value & 0x7F));
    while (value >>= 7)
        bytes.prepend(char(0x80 | (value & 0x7F)));
    out += bytes;
}

QByteArray message(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out += char(b);
    return out;
}

void putBig(QByteArray &out, quint32 value, int bytes)
{
    // Writes the value big-endian in the given number of bytes: 500 in 2 bytes becomes 0x01 0xF4.
    for (int i = bytes - 1; i >= 0; --i)
        out += char((value >> (8 * i)) & 0xFF);
}

} // namespace

QByteArray midiFile(const QList<MidiNote> &notes, int endMs)
{
    // Channels are handed out in the order programs first appear in notes, and channel 9 is
    // skipped: the tenth program gets channel 10. Notes with programs 0, 40, 0 give {0: 0, 40: 1}.
    std::map<int, int> channels; // program -> channel, skipping the drum channel 9
    for (const MidiNote &note : notes) {
        if (!channels.count(note.program))
            channels.emplace(note.program,
                             channels.size() < 9 ? int(channels.size()) : int(channels.size()) + 1);
    }
    // Each note adds its note-on, then its note-off. Program changes are added first, all at time
    // 0, so they come before every note.
    std::vector<std::pair<int, QByteArray>> events; // (ms, message), stable by insertion
    for (const auto &[program, channel] : channels)
        events.push_back({0, message({0xC0 | channel, program})});
    for (const MidiNote &note : notes) {
        const int channel = channels[note.program];
        events.push_back({note.startMs, message({0x90 | channel, note.key, 100})});
        events.push_back({note.startMs + note.lengthMs, message({0x80 | channel, note.key, 0})});
    }
    // The stable sort keeps insertion order among events at the same millisecond. A note that ends
    // when the next one starts therefore has its note-off written before the next note-on.
    std::stable_sort(events.begin(), events.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QByteArray track;
    int at = 0;
    // 120 bpm and 500 ticks per quarter note: one tick is one millisecond.
    track += QByteArray::fromHex("00FF510307A120");
    for (const auto &[ms, bytes] : events) {
        // MIDI delta times count from the previous event, so at holds the time of the last event
        // written.
        putVarLen(track, quint32(ms - at));
        track += bytes;
        at = ms;
    }
    // The end-of-track event is placed at endMs, so the track lasts that long after its last
    // note-off; if notes run past endMs, the delta is 0.
    putVarLen(track, quint32(std::max(0, endMs - at)));
    track += QByteArray::fromHex("FF2F00");

    // Header chunk: length 6, format 0, one track, 500 ticks per quarter note. It must follow the
    // track being built, because the track's byte length is written before the track itself.
    QByteArray file("MThd");
    putBig(file, 6, 4);
    putBig(file, 0, 2); // format 0
    putBig(file, 1, 2);
    putBig(file, 500, 2);
    file += "MTrk";
    putBig(file, quint32(track.size()), 4);
    return file + track;
}

bool makeMidi(const QString &path, int lengthMs)
{
    QList<MidiNote> notes;
    const int keys[] = {60, 64, 67, 72};
    // A note starts every 500 ms as long as a 400 ms note still fits: lengthMs 1000 gives notes at
    // 0 and 500. The keys cycle through the four values in keys.
    for (int ms = 0, i = 0; ms + 400 <= lengthMs; ms += 500, ++i)
        notes.append({ms, 400, keys[i % 4], 0});
    return writeFile(path, midiFile(notes, lengthMs));
}

} // namespace zirbel::test
