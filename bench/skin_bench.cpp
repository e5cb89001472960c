// The window outline of a skin: scanning a 1000 x 1000 mask into region records (once per
// skin), and turning the records into the window's region (every skin load). The one-by-one
// union is measured as the floor the record reader is compared with.
#include "skin/regionfile.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace zirbel::skin;

namespace {

constexpr int kSide = 1000;

// 0: a disc. 1: a rounded rectangle with a grid of round holes, about a dozen runs a row.
QImage mask(int shape)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 60, 90));
    if (shape == 0) {
        painter.drawEllipse(QRect(0, 0, kSide, kSide));
        return image;
    }
    painter.drawRoundedRect(QRect(0, 0, kSide, kSide), 120, 120);
    painter.setBrush(Qt::white);
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 12; ++column)
            painter.drawEllipse(QRect(60 + column * 75, 60 + row * 75, 40, 40));
    }
    return image;
}

const QImage &cachedMask(int shape)
{
    static const QImage masks[2] = {mask(0), mask(1)};
    return masks[shape];
}

void setLabel(benchmark::State &state, const QByteArray &records)
{
    state.SetLabel(std::to_string(records.size() / kRegionRecordSize) + " records");
}

void BM_RegionRecords(benchmark::State &state)
{
    const QImage &image = cachedMask(int(state.range(0)));
    QByteArray records;
    for (auto _ : state) {
        records = regionRecords(image);
        benchmark::DoNotOptimize(records.data());
    }
    setLabel(state, records);
}
BENCHMARK(BM_RegionRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same scan from a palette bitmap, as skins ship their masks: one conversion first.
void BM_RegionRecordsIndexed(benchmark::State &state)
{
    const QImage image = cachedMask(int(state.range(0))).convertToFormat(QImage::Format_Indexed8);
    for (auto _ : state)
        benchmark::DoNotOptimize(regionRecords(image));
}
BENCHMARK(BM_RegionRecordsIndexed)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BuildRegionFile(benchmark::State &state)
{
    const QImage &image = cachedMask(int(state.range(0)));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rgn"));
    for (auto _ : state)
        benchmark::DoNotOptimize(buildRegionFile(image, file));
}
BENCHMARK(BM_BuildRegionFile)->Arg(1)->Unit(benchmark::kMillisecond);

// Every skin load: the file read and its records united.
void BM_ReadRegionFile(benchmark::State &state)
{
    const QImage &image = cachedMask(int(state.range(0)));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rgn"));
    buildRegionFile(image, file);
    QRegion region;
    for (auto _ : state) {
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        region = regionFromRecords(in.readAll(), image.rect());
        benchmark::DoNotOptimize(region.rectCount());
    }
    state.SetLabel(std::to_string(region.rectCount()) + " rectangles");
}
BENCHMARK(BM_ReadRegionFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Records out of scan order take the general pairwise union.
void BM_RegionFromUnorderedRecords(benchmark::State &state)
{
    const QImage &image = cachedMask(int(state.range(0)));
    const QByteArray records = regionRecords(image);
    const qsizetype count = records.size() / kRegionRecordSize;
    QByteArray reversed;
    for (qsizetype i = count - 1; i >= 0; --i)
        reversed.append(records.mid(i * kRegionRecordSize, kRegionRecordSize));
    for (auto _ : state)
        benchmark::DoNotOptimize(regionFromRecords(reversed, image.rect()).rectCount());
    setLabel(state, records);
}
BENCHMARK(BM_RegionFromUnorderedRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor: each record's rectangle united into the region one after the other.
void BM_OneByOneUnion(benchmark::State &state)
{
    const QImage &image = cachedMask(int(state.range(0)));
    const QRegion reference = regionFromRecords(regionRecords(image), image.rect());
    std::vector<QRect> rects;
    const QByteArray records = regionRecords(image);
    for (qsizetype at = 0; at < records.size(); at += kRegionRecordSize) {
        const QRegion one = regionFromRecords(
            QByteArrayView(records.constData() + at, kRegionRecordSize), image.rect());
        rects.push_back(one.boundingRect());
    }
    for (auto _ : state) {
        QRegion region;
        for (const QRect &rect : rects)
            region = region.united(rect);
        // (QRegion's xor of two large regions of different banding is not exact, so only
        // the extent is compared; the tests check the reader pixel by pixel.)
        if (region.boundingRect() != reference.boundingRect())
            state.SkipWithError("the one-by-one union differs");
        benchmark::DoNotOptimize(region.rectCount());
    }
    setLabel(state, records);
}
BENCHMARK(BM_OneByOneUnion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
