#include "skin/regionfile.h"

#include "platform/files.h"

#include <QImage>
#include <QtEndian>

#include <algorithm>
#include <utility>
#include <vector>

namespace zirbel::skin {

namespace {

bool isWhite(QRgb pixel)
{
    return (pixel & 0x00FFFFFFu) == 0x00FFFFFFu;
}

void appendRecord(QByteArray &records, int x1, int x2, int y1, int y2)
{
    char record[kRegionRecordSize];
    qToLittleEndian<qint16>(qint16(x1), record);
    qToLittleEndian<qint16>(qint16(x2), record + 2);
    qToLittleEndian<qint16>(qint16(y1), record + 4);
    qToLittleEndian<qint16>(qint16(y2), record + 6);
    records.append(record, kRegionRecordSize);
}

// A rectangle with exclusive right and bottom edges, as the records hold them.
struct Span
{
    int x1;
    int x2;
    int y1;
    int y2;
};

// Whether the spans already form the bands a QRegion is made of: sorted by row band and
// within a band by column, every span of a band as high as the band, spans of one band
// neither overlapping nor touching, bands not overlapping. The records of a scanned mask
// always do.
bool formsBands(const std::vector<Span> &spans)
{
    for (size_t i = 1; i < spans.size(); ++i) {
        const Span &a = spans[i - 1];
        const Span &b = spans[i];
        const bool sameBand = b.y1 == a.y1 && b.y2 == a.y2 && b.x1 > a.x2;
        if (!sameBand && b.y1 < a.y2)
            return false;
    }
    return true;
}

// The bands as QRegion rectangles, a band that continues the one above it with the same
// columns merged into it (a mask's straight stretches become one rectangle each).
std::vector<QRect> coalescedBands(const std::vector<Span> &spans)
{
    std::vector<Span> out;
    out.reserve(spans.size());
    size_t previousBand = 0; // first span of the band before the current one in `out`
    size_t currentBand = 0;
    auto closeBand = [&]() {
        const size_t previousCount = currentBand - previousBand;
        const size_t currentCount = out.size() - currentBand;
        bool merge = previousCount == currentCount && previousCount > 0 &&
                     out[previousBand].y2 == out[currentBand].y1;
        for (size_t k = 0; merge && k < currentCount; ++k) {
            merge = out[previousBand + k].x1 == out[currentBand + k].x1 &&
                    out[previousBand + k].x2 == out[currentBand + k].x2;
        }
        if (merge) {
            const int bottom = out[currentBand].y2;
            for (size_t k = previousBand; k < currentBand; ++k)
                out[k].y2 = bottom;
            out.resize(currentBand);
        } else {
            previousBand = currentBand;
            currentBand = out.size();
        }
    };
    for (const Span &span : spans) {
        if (out.size() > currentBand && out[currentBand].y1 != span.y1)
            closeBand();
        out.push_back(span);
    }
    if (out.size() > currentBand)
        closeBand();

    std::vector<QRect> rects;
    rects.reserve(out.size());
    for (const Span &span : out)
        rects.emplace_back(QPoint(span.x1, span.y1), QPoint(span.x2 - 1, span.y2 - 1));
    return rects;
}

// Any set of rectangles: united pairwise, level by level, so that every union works on
// regions of similar size instead of growing one region a rectangle at a time.
QRegion unitedPairwise(const std::vector<Span> &spans)
{
    std::vector<QRegion> level;
    level.reserve(spans.size());
    for (const Span &span : spans)
        level.emplace_back(QRect(QPoint(span.x1, span.y1), QPoint(span.x2 - 1, span.y2 - 1)));
    while (level.size() > 1) {
        std::vector<QRegion> next;
        next.reserve((level.size() + 1) / 2);
        for (size_t i = 0; i + 1 < level.size(); i += 2)
            next.push_back(level[i].united(level[i + 1]));
        if (level.size() % 2 == 1)
            next.push_back(std::move(level.back()));
        level = std::move(next);
    }
    return level.empty() ? QRegion() : level.front();
}

} // namespace

QByteArray regionRecords(const QImage &mask)
{
    if (mask.width() > kMaxMaskSide || mask.height() > kMaxMaskSide)
        return {};
    // One conversion, then the rows are walked in place as 0xAARRGGBB words.
    const bool direct =
        mask.format() == QImage::Format_RGB32 || mask.format() == QImage::Format_ARGB32;
    const QImage image = direct ? mask : mask.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    QByteArray records;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int x = 0;
        while (x < width) {
            while (x < width && isWhite(row[x]))
                ++x;
            if (x == width)
                break;
            const int x1 = x;
            while (x < width && !isWhite(row[x]))
                ++x;
            appendRecord(records, x1, x, y, y + 1);
        }
    }
    return records;
}

bool buildRegionFile(const QImage &mask, const QString &file)
{
    if (mask.width() > kMaxMaskSide || mask.height() > kMaxMaskSide)
        return false;
    const QByteArray records = regionRecords(mask);
    return platform::replaceFile(file, records);
}

QRegion regionFromRecords(QByteArrayView bytes, const QRect &bound)
{
    const qsizetype count = bytes.size() / kRegionRecordSize;
    const char *data = bytes.data();
    std::vector<Span> spans;
    spans.reserve(size_t(count));
    const int left = bound.left();
    const int top = bound.top();
    const int right = bound.left() + bound.width();
    const int bottom = bound.top() + bound.height();
    for (qsizetype i = 0; i < count; ++i) {
        const char *record = data + i * kRegionRecordSize;
        const int x1 = qFromLittleEndian<qint16>(record);
        const int x2 = qFromLittleEndian<qint16>(record + 2);
        const int y1 = qFromLittleEndian<qint16>(record + 4);
        const int y2 = qFromLittleEndian<qint16>(record + 6);
        const Span clipped = {std::max(std::min(x1, x2), left), std::min(std::max(x1, x2), right),
                              std::max(std::min(y1, y2), top), std::min(std::max(y1, y2), bottom)};
        if (clipped.x1 < clipped.x2 && clipped.y1 < clipped.y2)
            spans.push_back(clipped);
    }
    if (!formsBands(spans))
        return unitedPairwise(spans);
    const std::vector<QRect> rects = coalescedBands(spans);
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

} // namespace zirbel::skin
