#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QRect>
#include <QRegion>
#include <QString>

class QImage;

// The region file `rgn` of a skin: the outline of the main window scanned once from the
// skin's mask, so that later loads only unite rectangles.
//
// No header; one 8-byte record per horizontal run of opaque (non-white) mask pixels, in
// scan order (rows top to bottom, runs left to right), each four signed 16-bit
// little-endian integers in pixels:
//
//   offset 0  x1  first opaque column of the run
//   offset 2  x2  column just after the run
//   offset 4  y1  the row
//   offset 6  y2  the row + 1
//
// White is exactly red, green and blue 255 (alpha is not looked at); every other colour
// is inside the window.
namespace zirbel::skin {

inline constexpr int kRegionRecordSize = 8;
// Coordinates must fit the signed 16-bit fields.
inline constexpr int kMaxMaskSide = 32767;

// The records of a mask's opaque runs. A mask wider or higher than kMaxMaskSide gives no
// records (its runs cannot be written).
QByteArray regionRecords(const QImage &mask);

// Writes the records of `mask` to `file`, replacing it as a whole (a crash never leaves a
// half-written file). False when the mask is too large or the file cannot be written.
bool buildRegionFile(const QImage &mask, const QString &file);

// The union of the records' rectangles, each clipped to `bound`. Only whole records are
// read: bytes after the last one are ignored. A record whose edges are swapped counts as
// the rectangle between them.
QRegion regionFromRecords(QByteArrayView bytes, const QRect &bound);

} // namespace zirbel::skin
