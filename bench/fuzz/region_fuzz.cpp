// The region file reader on any records: regionFromRecords within a bound taken from the
// input, against the plain union of the same rectangles; then the outline painted as a
// mask, scanned by regionRecords and written by buildRegionFile, read back as the same
// outline.

#include "fuzzsupport.h"

#include "skin/regionfile.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>

using namespace zirbel::skin;
using zirbel::fuzz::require;

namespace {

// The largest mask the round trip paints.
constexpr int kMaskSide = 300;

// Each whole record as the rectangle between its edges (right and bottom exclusive), cut
// to the bound, united one at a time.
QRegion plainUnion(QByteArrayView records, const QRect &bound)
{
    QRegion region;
    for (qsizetype at = 0; at + kRegionRecordSize <= records.size(); at += kRegionRecordSize) {
        const char *record = records.data() + at;
        const int x1 = qFromLittleEndian<qint16>(record);
        const int x2 = qFromLittleEndian<qint16>(record + 2);
        const int y1 = qFromLittleEndian<qint16>(record + 4);
        const int y2 = qFromLittleEndian<qint16>(record + 6);
        const int left = std::min(x1, x2);
        const int top = std::min(y1, y2);
        const int width = std::max(x1, x2) - left;
        const int height = std::max(y1, y2) - top;
        if (width > 0 && height > 0)
            region += QRect(left, top, width, height) & bound;
    }
    return region;
}

bool sameArea(const QRegion &a, const QRegion &b)
{
    return a.xored(b).isEmpty();
}

// The outline as a mask: white outside, a colour inside (never white, with any alpha).
QImage maskOf(const QRegion &region, const QSize &size, QImage::Format format, QRgb inside)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(0xFFFFFFFFu);
    for (const QRect &rect : region) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            std::fill(row + rect.left(), row + rect.right() + 1, inside);
        }
    }
    return format == QImage::Format_ARGB32 ? image : image.convertToFormat(format);
}

struct Folder
{
    Folder() { require(dir.isValid(), "the folder is made"); }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rgn"));
};

void checkRoundTrip(const QRegion &region, const QRect &bound, QRgb inside, QImage::Format format)
{
    static Folder folder;
    const QRegion local = region.translated(-bound.topLeft());
    const QImage mask = maskOf(local, bound.size(), format, inside);
    const QByteArray records = regionRecords(mask);
    require(records.size() % kRegionRecordSize == 0, "the records are whole");
    require(sameArea(regionFromRecords(records, QRect(QPoint(0, 0), bound.size())), local),
            "a scanned mask reads back as its outline");

    require(buildRegionFile(mask, folder.file), "the region file is written");
    QFile file(folder.file);
    require(file.open(QIODevice::ReadOnly) && file.readAll() == records,
            "the file holds the records");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int left = input.ConsumeIntegralInRange<int>(SHRT_MIN, SHRT_MAX);
    const int top = input.ConsumeIntegralInRange<int>(SHRT_MIN, SHRT_MAX);
    // Mostly a window's size, which the round trip paints; sometimes any size.
    const int largest = input.ConsumeBool() ? 1 << 16 : kMaskSide;
    const int width = input.ConsumeIntegralInRange<int>(0, largest);
    const int height = input.ConsumeIntegralInRange<int>(0, largest);
    const QRgb inside = input.ConsumeIntegral<QRgb>();
    const QImage::Format format = input.PickValueInArray(
        {QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_RGB888});
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QByteArrayView records(rest.data(), qsizetype(rest.size()));
    const QRect bound(left, top, width, height);

    const QRegion region = regionFromRecords(records, bound);
    require(region.isEmpty() || bound.contains(region.boundingRect()),
            "the outline stays within the bound");
    require(sameArea(region, plainUnion(records, bound)),
            "the outline is the union of the records' rectangles");

    if ((inside & 0x00FFFFFFu) != 0x00FFFFFFu && width <= kMaskSide && height <= kMaskSide &&
        width > 0 && height > 0)
        checkRoundTrip(region, bound, inside, format);
    return 0;
}
