// The lyric search of a Play for a medium without an association, in a folder of 20,000
// files: the whole reload when no lyric exists anywhere (the LRC names beside the medium,
// its Lyrics folder, the shared Lyrics folders, then the medium's tags through TagLib), the
// tags alone, the reload that finds "歌.LRC" beside the medium, and, for comparison, one
// listing of that folder, which the search avoids.
#include "lyrics/lyricsearch.h"
#include "tags/embeddedlyric.h"
#include "tags/id3v2.h"
#include "tags/id3write.h"
#include "tags/mediatags.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFiles = 20000;

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An MP3 of a tagged song without a lyric: an ID3v2 tag with a title and artist, then a
// few seconds of MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz, 417 bytes each), silent.
QByteArray taggedMp3()
{
    zirbel::tags::Id3v2Fields fields;
    fields[zirbel::tags::Id3v2Title] = QStringLiteral("第 77 首");
    fields[zirbel::tags::Id3v2Artist] = QStringLiteral("歌手");
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0x64);
    return zirbel::tags::renderId3v2(fields) + frame.repeated(300);
}

struct Collection
{
    QTemporaryDir dir;
    QString album = dir.filePath(QStringLiteral("专辑"));
    QString home = dir.filePath(QStringLiteral("home"));
    QString medium = album + QStringLiteral("/第 77 首.mp3");
    QString found = album + QStringLiteral("/歌.mp3");
    bool ready = false;

    Collection()
    {
        // Half songs, half the lyrics of other songs: none named like the medium.
        ready = QDir().mkpath(album) && QDir().mkpath(home + QStringLiteral("/Music/Lyrics"));
        for (int i = 0; ready && i < kFiles / 2; ++i) {
            ready = writeBytes(album + QStringLiteral("/曲目 %1.mp3").arg(i), "ID3") &&
                    writeBytes(album + QStringLiteral("/曲目 %1.lrc").arg(i), "[00:01]x");
        }
        ready = ready && writeBytes(medium, taggedMp3()) && writeBytes(found, "ID3") &&
                writeBytes(album + QStringLiteral("/歌.LRC"), "[00:01]x");
    }

    zirbel::lyrics::LyricSearch search() const
    {
        return {zirbel::lyrics::sharedLyricFolders(home, dir.filePath(QStringLiteral("音乐"))),
                &zirbel::tags::readEmbeddedLyric};
    }
};

Collection &collection()
{
    static Collection c;
    return c;
}

void reload(benchmark::State &state, const QString &medium, zirbel::lyrics::LyricOrigin expected)
{
    Collection &c = collection();
    if (!c.ready) {
        state.SkipWithError("the folder could not be made");
        return;
    }
    const zirbel::lyrics::LyricSearch search = c.search();
    zirbel::lyrics::LyricAssociations list;
    for (auto _ : state) {
        const zirbel::lyrics::FoundLyric found = reloadLyric(list, medium, search);
        if (found.origin != expected)
            state.SkipWithError("the search found something else");
        benchmark::DoNotOptimize(found);
    }
}

void BM_SearchWithNoLyricAnywhere(benchmark::State &state)
{
    reload(state, collection().medium, zirbel::lyrics::LyricOrigin::None);
}
BENCHMARK(BM_SearchWithNoLyricAnywhere)->Unit(benchmark::kMicrosecond);

void BM_TagsAlone(benchmark::State &state)
{
    const QString medium = collection().medium;
    // TagLib reads the file as an MP3 with its tag, so the search does not stop early.
    const std::optional<zirbel::tags::MediaTags> tags = zirbel::tags::readMediaTags(medium);
    if (!tags || tags->title != QStringLiteral("第 77 首")) {
        state.SkipWithError("TagLib does not read the medium's tag");
        return;
    }
    for (auto _ : state) {
        if (zirbel::tags::readEmbeddedLyric(medium))
            state.SkipWithError("a lyric in a file without one");
    }
}
BENCHMARK(BM_TagsAlone)->Unit(benchmark::kMicrosecond);

void BM_SearchFindingUpperCaseBeside(benchmark::State &state)
{
    reload(state, collection().found, zirbel::lyrics::LyricOrigin::File);
}
BENCHMARK(BM_SearchFindingUpperCaseBeside)->Unit(benchmark::kMicrosecond);

void BM_ListingTheFolder(benchmark::State &state)
{
    Collection &c = collection();
    for (auto _ : state) {
        QDir folder(c.album);
        folder.setNameFilters({QStringLiteral("第 77 首.lrc")});
        folder.setFilter(QDir::Files);
        benchmark::DoNotOptimize(folder.entryList());
    }
}
BENCHMARK(BM_ListingTheFolder)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
