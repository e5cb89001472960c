#include "icofile.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

namespace zirbel::skingen {

namespace {

// ICONDIR: reserved (2 bytes), type 1 (2), count (2); then one 16-byte ICONDIRENTRY per
// picture, whose last two fields are the picture's byte size and its offset in the file.
constexpr int kHeaderSize = 6;
constexpr int kEntrySize = 16;

// Qt leaves the padding at the end of each row of a picture's 1-bit transparency mask
// (rows are stored in whole 32-bit words) uninitialised; clearing it makes every run
// write the same bytes. The picture is a BITMAPINFOHEADER, 32-bit pixels, then the mask.
void clearMaskPadding(QByteArray &picture)
{
    constexpr qsizetype kInfoHeaderSize = 40;
    if (picture.size() < kInfoHeaderSize)
        return;
    const auto *info = reinterpret_cast<const uchar *>(picture.constData());
    const qsizetype headerSize = qFromLittleEndian<quint32>(info);
    const qsizetype width = qFromLittleEndian<qint32>(info + 4);
    const qsizetype height = qFromLittleEndian<qint32>(info + 8) / 2; // pixels and mask
    if (qFromLittleEndian<quint16>(info + 14) != 32 || width <= 0 || height <= 0)
        return;
    const qsizetype maskStart = headerSize + width * height * 4;
    const qsizetype rowBytes = (width + 31) / 32 * 4;
    if (maskStart + rowBytes * height > picture.size())
        return;
    for (qsizetype y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<uchar *>(picture.data()) + maskStart + y * rowBytes;
        for (qsizetype bit = width; bit < rowBytes * 8; ++bit)
            row[bit / 8] &= uchar(~(0x80u >> (bit % 8)));
    }
}

struct Encoded
{
    QByteArray entry;
    QByteArray picture;
};

std::optional<Encoded> encodeOne(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    if (!writer.write(image) || bytes.size() < kHeaderSize + kEntrySize)
        return std::nullopt;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    if (qFromLittleEndian<quint16>(data + 4) != 1)
        return std::nullopt;
    const quint32 size = qFromLittleEndian<quint32>(data + kHeaderSize + 8);
    const quint32 offset = qFromLittleEndian<quint32>(data + kHeaderSize + 12);
    if (offset + qint64(size) > bytes.size())
        return std::nullopt;
    Encoded encoded{bytes.mid(kHeaderSize, kEntrySize), bytes.mid(offset, size)};
    clearMaskPadding(encoded.picture);
    return encoded;
}

} // namespace

std::optional<QByteArray> icoFile(const QList<QImage> &images)
{
    QList<Encoded> parts;
    for (const QImage &image : images) {
        std::optional<Encoded> part = encodeOne(image);
        if (!part)
            return std::nullopt;
        parts << *part;
    }

    QByteArray file(kHeaderSize, '\0');
    qToLittleEndian<quint16>(1, file.data() + 2);
    qToLittleEndian<quint16>(quint16(parts.size()), file.data() + 4);
    quint32 offset = quint32(kHeaderSize + kEntrySize * parts.size());
    for (Encoded &part : parts) {
        qToLittleEndian<quint32>(quint32(part.picture.size()), part.entry.data() + 8);
        qToLittleEndian<quint32>(offset, part.entry.data() + 12);
        file += part.entry;
        offset += quint32(part.picture.size());
    }
    for (const Encoded &part : parts)
        file += part.picture;
    return file;
}

} // namespace zirbel::skingen
