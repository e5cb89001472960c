#include "tags/id3v2.h"

#include "tags/genres.h"
#include "tags/id3v2taglib.h"
#include "tags/taglibtext.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <taglib/commentsframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/urllinkframe.h>

#include <algorithm>
#include <limits>

namespace zirbel::tags {
namespace {

constexpr int kOtherGenre = 12;
constexpr int kPopGenre = 13;
constexpr qint64 kFooterSize = 10;

// Header flags.
constexpr quint8 kUnsynchronisation = 0x80;
constexpr quint8 kExtendedHeader = 0x40; // in 2.2: the whole tag is compressed
constexpr quint8 kFooter = 0x10;

// How many bytes the player's earlier rewrite declared past its frames.
constexpr qint64 kEarlierSizeExtra = 11;

quint32 byteAt(QByteArrayView bytes, qsizetype i)
{
    return static_cast<unsigned char>(bytes[i]);
}

quint32 bigEndian(QByteArrayView four)
{
    return byteAt(four, 0) << 24 | byteAt(four, 1) << 16 | byteAt(four, 2) << 8 | byteAt(four, 3);
}

// Four upper-case letters or digits, the first a letter: the form of every frame ID.
bool isFrameId(QByteArrayView id)
{
    if (id.size() != 4 || id[0] < 'A' || id[0] > 'Z')
        return false;
    return std::all_of(id.begin(), id.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// Where the frames of a plain 2.3 tag area end: the walk stops at the padding, at bytes
// that are no frame ID, or at a frame that does not fit.
qsizetype framesEnd(QByteArrayView area)
{
    constexpr qsizetype kFrameHeaderSize = 10;
    qsizetype pos = 0;
    while (area.size() - pos >= kFrameHeaderSize && isFrameId(area.sliced(pos, 4))) {
        const qint64 size = bigEndian(area.sliced(pos + 4, 4));
        if (size > area.size() - pos - kFrameHeaderSize)
            break;
        pos += kFrameHeaderSize + qsizetype(size);
    }
    return pos;
}

qint64 completeSize(QByteArrayView header)
{
    const int declared = id3v2DeclaredSize(header);
    if (declared < 0)
        return -1;
    const bool footer = byteAt(header, 3) >= 4 && (byteAt(header, 5) & kFooter);
    return kId3v2HeaderSize + declared + (footer ? kFooterSize : 0);
}

// The extent, with read(offset, n) giving up to n bytes at offset of something size long.
template <typename Read>
Id3v2Extent extentOf(qint64 size, const Read &read)
{
    const QByteArray header = read(0, kId3v2HeaderSize);
    const qint64 first = completeSize(header);
    if (first < 0)
        return {};
    Id3v2Extent extent;
    extent.tagEnd = qMin(first, size);
    extent.keptAt = extent.tagEnd;
    // The earlier rewrite: a plain 2.3 tag whose frames end 11 bytes before its declared
    // end, and those bytes are not padding but what followed the tag (the audio).
    const qint64 declared = first - kId3v2HeaderSize;
    if (byteAt(header, 3) == 3 && byteAt(header, 5) == 0 && declared >= kEarlierSizeExtra &&
        first <= size) {
        const QByteArray area = read(kId3v2HeaderSize, declared);
        const qsizetype end = framesEnd(area);
        if (end == area.size() - kEarlierSizeExtra &&
            area.sliced(end).count('\0') != kEarlierSizeExtra)
            extent.keptAt = kId3v2HeaderSize + end;
    }
    if (extent.keptAt != extent.tagEnd)
        return extent;
    // Tags right after the first one, as faulty writers left them, go with it.
    while (extent.keptAt < size) {
        const qint64 next = completeSize(read(extent.keptAt, kId3v2HeaderSize));
        if (next < 0 || next > size - extent.keptAt)
            break;
        extent.keptAt += next;
    }
    return extent;
}

Id3v2Extent extentOf(QByteArrayView bytes)
{
    return extentOf(bytes.size(), [bytes](qint64 offset, qint64 length) {
        if (offset >= bytes.size())
            return QByteArray();
        return bytes.sliced(qsizetype(offset))
            .first(qMin(bytes.size() - offset, length))
            .toByteArray();
    });
}

// A tag as TagLib reads it right. TagLib takes the size of a 2.3 extended header as 2.4
// writes it (syncsafe, counting itself), so a 2.3 tag is undone from unsynchronisation and
// its extended header is dropped here; a 2.4 footer goes. A compressed 2.2 tag (which no
// program could read) is an empty one.
QByteArray readableTag(QByteArrayView bytes)
{
    QByteArray tag = bytes.toByteArray();
    if (tag.size() < kId3v2HeaderSize)
        return tag;
    const quint32 version = byteAt(tag, 3);
    const quint32 flags = byteAt(tag, 5);
    QByteArray area = tag.sliced(kId3v2HeaderSize);
    if (version == 2 && (flags & kExtendedHeader)) {
        area.clear();
    } else if (version == 3 && (flags & (kUnsynchronisation | kExtendedHeader))) {
        if (flags & kUnsynchronisation)
            area.replace(QByteArrayView("\xFF\x00", 2), QByteArrayView("\xFF", 1));
        if ((flags & kExtendedHeader) && area.size() >= 4)
            area.remove(0, qsizetype(qMin<qint64>(area.size(), 4 + qint64(bigEndian(area)))));
    } else if (version >= 4 && (flags & kFooter)) {
        // TagLib takes the footer out of the area a second time, cutting the last frame.
        area.truncate(qMin<qsizetype>(area.size(), id3v2DeclaredSize(tag)));
    } else {
        return tag;
    }
    const auto size = quint32(area.size());
    const char header[] = {
        'I',
        'D',
        '3',
        char(version),
        tag[4],
        char(version >= 4 ? flags & ~kFooter : flags & ~(kUnsynchronisation | kExtendedHeader)),
        char(size >> 21 & 0x7F),
        char(size >> 14 & 0x7F),
        char(size >> 7 & 0x7F),
        char(size & 0x7F)};
    return QByteArray(header, kId3v2HeaderSize) + area;
}

// Spaces at both ends are not part of a value.
QString stripped(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.sliced(begin, end - begin);
}

// The first frame of the ID as text: its values joined by "/", as 2.3 joins them.
QString textOf(const TagLib::ID3v2::Tag &tag, const char *id)
{
    const TagLib::ID3v2::FrameList &frames = tag.frameList(id);
    if (frames.isEmpty())
        return {};
    const auto *frame =
        dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame *>(frames.front());
    if (!frame)
        return {};
    QStringList values;
    for (const TagLib::String &value : frame->fieldList())
        values << fromTagLib(value);
    return stripped(values.join(QLatin1Char('/')));
}

} // namespace

class ParsedId3v2::BytesFile : public TagLib::File
{
public:
    explicit BytesFile(TagLib::IOStream *stream)
        : TagLib::File(stream)
    {}
    TagLib::Tag *tag() const override { return nullptr; }
    TagLib::AudioProperties *audioProperties() const override { return nullptr; }
    bool save() override { return false; }
};

ParsedId3v2::ParsedId3v2(QByteArrayView tagBytes)
{
    useCodePageForOneByteText();
    if (id3v2DeclaredSize(tagBytes) >= 0) {
        const QByteArray readable = readableTag(tagBytes);
        m_bytes = TagLib::ByteVector(readable.constData(), unsigned(readable.size()));
        m_version = int(byteAt(tagBytes, 3));
    }
    m_stream = std::make_unique<TagLib::ByteVectorStream>(m_bytes);
    m_file = std::make_unique<BytesFile>(m_stream.get());
    if (m_bytes.isEmpty())
        m_tag = std::make_unique<TagLib::ID3v2::Tag>();
    else
        m_tag = std::make_unique<TagLib::ID3v2::Tag>(m_file.get(), 0);
}

ParsedId3v2::~ParsedId3v2() = default;

void id3v2Values(const TagLib::ID3v2::Tag &tag, Id3v2Fields &fields)
{
    static constexpr std::pair<Id3v2Field, const char *> kTextFrames[] = {
        {Id3v2Track, "TRCK"},          {Id3v2Title, "TIT2"},     {Id3v2Artist, "TPE1"},
        {Id3v2Album, "TALB"},          {Id3v2Year, "TDRC"},      {Id3v2Composer, "TCOM"},
        {Id3v2FirstPerformer, "TOPE"}, {Id3v2Copyright, "TCOP"}, {Id3v2EncodedBy, "TENC"},
    };
    for (const auto &[field, id] : kTextFrames)
        fields[field] = textOf(tag, id);
    using TagLib::ID3v2::CommentsFrame;
    using TagLib::ID3v2::UserUrlLinkFrame;
    const auto *comment = undescribedFrame<const CommentsFrame>(tag, "COMM");
    fields[Id3v2Comment] = comment ? stripped(fromTagLib(comment->text())) : QString();
    const auto *url = undescribedFrame<const UserUrlLinkFrame>(tag, "WXXX");
    fields[Id3v2Url] = url ? stripped(fromTagLib(url->url())) : QString();
    // TagLib gives "(13)Pop" as "Pop" and "(17)" as "17": the list's name or number.
    const QString genre = textOf(tag, "TCON").section(QLatin1Char('/'), 0, 0);
    fields[Id3v2Genre] = genreIndex(genre);
}

QString genreIndex(const QString &tcon)
{
    if (tcon.toUpper() == QLatin1String("POP"))
        return QString::number(kPopGenre);
    if (!tcon.contains(QLatin1Char('('))) {
        // The bare number or name later writers store (and TagLib gives).
        const std::span<const char *const> genres = id3Genres();
        bool isNumber = false;
        const int number = tcon.toInt(&isNumber);
        if (isNumber && tcon.front().isDigit() && number < int(genres.size()))
            return QString::number(number);
        for (size_t i = 0; i < genres.size(); ++i) {
            if (tcon.compare(QLatin1String(genres[i]), Qt::CaseInsensitive) == 0)
                return QString::number(i);
        }
        return QString::number(kOtherGenre);
    }
    // The number is taken from the second character on, wherever the "(" stands.
    const qsizetype close = tcon.indexOf(QLatin1Char(')'), 1);
    if (close <= 1)
        return QString::number(kOtherGenre);
    const QString inside = tcon.sliced(1, close - 1);
    // Its leading digits; 0 when there are none. The cap keeps a long run of digits
    // from overflowing: it lies outside the list either way.
    const qint64 last = qint64(id3Genres().size()) - 1;
    qint64 number = 0;
    for (const QChar c : inside) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || number > last)
            break;
        number = number * 10 + (c.unicode() - u'0');
    }
    return QString::number(number <= last ? number : kOtherGenre);
}

int id3v2DeclaredSize(QByteArrayView bytes)
{
    if (bytes.size() < kId3v2HeaderSize || !bytes.startsWith("ID3"))
        return -1;
    const QByteArrayView size = bytes.sliced(6, 4);
    if (std::any_of(size.begin(), size.end(), [](char c) { return quint8(c) >= 0x80; }))
        return -1;
    return int(byteAt(size, 0) << 21 | byteAt(size, 1) << 14 | byteAt(size, 2) << 7 |
               byteAt(size, 3));
}

Id3v2Extent id3v2Extent(QIODevice &device)
{
    return extentOf(device.size(), [&device](qint64 offset, qint64 length) {
        if (!device.seek(offset))
            return QByteArray();
        return device.read(length);
    });
}

QByteArray id3v2TagBytes(QByteArrayView bytes)
{
    const Id3v2Extent extent = extentOf(bytes);
    return bytes.first(qsizetype(extent.tagEnd)).toByteArray();
}

int parseId3v2(QByteArrayView bytes, Id3v2Fields &fields)
{
    const Id3v2Extent extent = extentOf(bytes);
    if (extent.tagEnd == 0) {
        fields[Id3v2Found] = QStringLiteral("0");
        return kNoId3v2Tag;
    }
    const ParsedId3v2 parsed(bytes.first(qsizetype(extent.tagEnd)));
    id3v2Values(parsed.tag(), fields);
    fields[Id3v2Found] = QStringLiteral("1");
    return int(qMin<qint64>(extent.keptAt + 1, std::numeric_limits<int>::max()));
}

namespace {

// The bytes of the file from its start to the end of its tags (all of a short file).
QByteArray tagsOfFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    constexpr qint64 kShortestTagged = 21;
    if (file.size() < kShortestTagged)
        return {};
    const Id3v2Extent extent = id3v2Extent(file);
    if (extent.tagEnd == 0 || !file.seek(0))
        return {};
    return file.read(qMax(extent.tagEnd, extent.keptAt));
}

} // namespace

int readId3v2(const QString &path, Id3v2Fields &fields)
{
    const QByteArray bytes = tagsOfFile(path);
    if (bytes.isEmpty()) {
        fields[Id3v2Found] = QStringLiteral("0");
        return kNoId3v2Tag;
    }
    return parseId3v2(bytes, fields);
}

QByteArray readId3v2Tag(const QString &path)
{
    return id3v2TagBytes(tagsOfFile(path));
}

} // namespace zirbel::tags
