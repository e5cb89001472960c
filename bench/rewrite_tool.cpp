// One tag rewrite as the tag editor makes it, timed: both tags read, new values set,
// writeId3 on the file. Used by bench/rewrite_bench.sh, which compares it with a copy.
//
//   bench_rewrite FILE
//
// Prints "read_ms=… rewrite_s=… peak_rss_kib=…" and exits with 1 when the rewrite failed.
#include "tags/id3v1.h"
#include "tags/id3v2.h"
#include "tags/id3write.h"

#include <QElapsedTimer>
#include <QFile>

#include <sys/resource.h>

#include <cstdio>

using namespace zirbel::tags;

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const QString path = QFile::decodeName(argv[1]);

    QElapsedTimer timer;
    timer.start();
    Id3v1Fields v1;
    readId3v1(path, v1);
    Id3v2Fields v2;
    v2[Id3v2OldTagPosition] = QString::number(readId3v2(path, v2));
    const qint64 readNs = timer.nsecsElapsed();

    v2[Id3v2Title] = QStringLiteral("改过的标题 Rewritten");
    v2[Id3v2Artist] = QStringLiteral("歌手");
    v2[Id3v2Genre] = QStringLiteral("(13)Pop");
    v2[Id3v2Write] = QStringLiteral("1");
    v1[Id3v1Title] = fitBytes(v2[Id3v2Title], 30, true);
    v1[Id3v1Artist] = fitBytes(v2[Id3v2Artist], 30, true);
    v1[Id3v1Album] = fitBytes(v1[Id3v1Album], 30, true);
    v1[Id3v1Year] = fitBytes(v1[Id3v1Year], 4, true);
    v1[Id3v1Comment] = fitBytes(v1[Id3v1Comment], 30, true);
    v1[Id3v1Genre] = QStringLiteral("13");
    v1[Id3v1Write] = QStringLiteral("1");

    timer.restart();
    QString error;
    const bool ok = writeId3(path, v2, v1, &error);
    const qint64 writeNs = timer.nsecsElapsed();

    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("read_ms=%.3f rewrite_s=%.3f peak_rss_kib=%ld\n", double(readNs) / 1e6,
                double(writeNs) / 1e9, usage.ru_maxrss);
    if (!ok) {
        std::fprintf(stderr, "rewrite failed: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
