#include "tags/id3v2.h"

#include "platform/textcodec.h"
#include "tags/genres.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <string_view>

namespace zirbel::tags {
namespace {

using namespace std::string_view_literals;

// Every frame ID of ID3v2.3 plus "RJMD", "MPEG" and "ISRC"; the first twelve are read.
constexpr std::string_view kKnownFrames[] = {
    "TRCK"sv, "TIT2"sv, "TPE1"sv, "TALB"sv, "TYER"sv, "COMM"sv, "TCOM"sv, "TOPE"sv, "TCOP"sv,
    "WXXX"sv, "TENC"sv, "TCON"sv, "TMED"sv, "TFLT"sv, "WCOM"sv, "TLEN"sv, "GEOB"sv, "RJMD"sv,
    "PRIV"sv, "AENC"sv, "APIC"sv, "COMR"sv, "ENCR"sv, "EQUA"sv, "ETCO"sv, "GRID"sv, "IPLS"sv,
    "LINK"sv, "MCDI"sv, "MLLT"sv, "MPEG"sv, "OWNE"sv, "PCNT"sv, "POPM"sv, "POSS"sv, "RBUF"sv,
    "RVAD"sv, "RVRB"sv, "SYLT"sv, "SYTC"sv, "TBPM"sv, "TDAT"sv, "TDLY"sv, "TEXT"sv, "TIME"sv,
    "TIT1"sv, "TIT3"sv, "TKEY"sv, "TLAN"sv, "TOAL"sv, "TOFN"sv, "TOLY"sv, "TORY"sv, "TOWN"sv,
    "TPE2"sv, "TPE3"sv, "TPE4"sv, "TPOS"sv, "TPUB"sv, "TRDA"sv, "TRSN"sv, "TRSO"sv, "TSIZ"sv,
    "TSRC"sv, "ISRC"sv, "TSSE"sv, "TXXX"sv, "UFID"sv, "USER"sv, "USLT"sv, "WCOP"sv, "WOAF"sv,
    "WOAR"sv, "WOAS"sv, "WORS"sv, "WPAY"sv, "WPUB"sv,
};
static_assert(std::size(kKnownFrames) == 77);

// The frames taken into entries 0 to 11: the first twelve known IDs, in entry order.
constexpr qsizetype kTakenFrames = 12;
static_assert(Id3v2Genre == kTakenFrames - 1);

constexpr int kOtherGenre = 12;
constexpr int kPopGenre = 13;

enum class Encoding { CodePage, Utf16Bom, Utf16Be, Utf8 };

Encoding encodingOf(char byte)
{
    switch (byte) {
    case 1:
        return Encoding::Utf16Bom;
    case 2:
        return Encoding::Utf16Be;
    case 3:
        return Encoding::Utf8;
    default:
        return Encoding::CodePage; // 0, and whatever unknown value another writer used
    }
}

bool isUtf16(Encoding encoding)
{
    return encoding == Encoding::Utf16Bom || encoding == Encoding::Utf16Be;
}

// Four upper-case letters or digits, the first a letter: the form of every frame ID.
bool isFrameId(QByteArrayView id)
{
    if (id.size() != 4 || id[0] < 'A' || id[0] > 'Z')
        return false;
    return std::all_of(id.begin(), id.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// Index of the frame ID in kKnownFrames, -1 when it is not known.
qsizetype knownFrameIndex(QByteArrayView id)
{
    const std::string_view view(id.data(), size_t(id.size()));
    for (qsizetype i = 0; i < qsizetype(std::size(kKnownFrames)); ++i) {
        if (kKnownFrames[i] == view)
            return i;
    }
    return -1;
}

quint32 byteAt(QByteArrayView bytes, qsizetype i)
{
    return static_cast<unsigned char>(bytes[i]);
}

quint32 syncsafe(QByteArrayView four)
{
    return (byteAt(four, 0) & 0x7F) << 21 | (byteAt(four, 1) & 0x7F) << 14 |
           (byteAt(four, 2) & 0x7F) << 7 | (byteAt(four, 3) & 0x7F);
}

quint32 bigEndian(QByteArrayView four)
{
    return byteAt(four, 0) << 24 | byteAt(four, 1) << 16 | byteAt(four, 2) << 8 | byteAt(four, 3);
}

// UTF-16 text up to its first NUL unit. Without a byte-order mark (which encoding 01
// requires but not every writer sends) the text is taken as little-endian.
QString decodeUtf16(QByteArrayView bytes, bool bigEndianDefault)
{
    bool big = bigEndianDefault;
    qsizetype pos = 0;
    if (bytes.size() >= 2) {
        const quint32 first = byteAt(bytes, 0) << 8 | byteAt(bytes, 1);
        if (first == 0xFEFF || first == 0xFFFE) {
            big = first == 0xFEFF;
            pos = 2;
        }
    }
    QString text;
    text.reserve((bytes.size() - pos) / 2);
    for (; pos + 1 < bytes.size(); pos += 2) {
        const quint32 hi = byteAt(bytes, big ? pos : pos + 1);
        const quint32 lo = byteAt(bytes, big ? pos + 1 : pos);
        const char16_t unit = char16_t(hi << 8 | lo);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

// A value decoded as its encoding byte says, cut at its first NUL character and with
// the spaces at both ends stripped (other white space is part of the text).
QString decodeValue(QByteArrayView bytes, Encoding encoding)
{
    QString text;
    if (isUtf16(encoding)) {
        text = decodeUtf16(bytes, encoding == Encoding::Utf16Be);
    } else {
        const qsizetype nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes = bytes.first(nul);
        text = encoding == Encoding::Utf8 ? QString::fromUtf8(bytes) : platform::fromAnsi(bytes);
    }
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.sliced(begin, end - begin);
}

// Length of the description that COMM and WXXX carry before their value. In the
// one-byte encodings the description is taken to be empty, so exactly its end byte is
// skipped (a non-empty description shows up in the value, missing its first character).
// A UTF-16 description is skipped up to and including its two-byte end, because an
// empty one is often written with a byte-order mark ("FF FE 00 00").
qsizetype descriptionLength(QByteArrayView rest, Encoding encoding)
{
    if (!isUtf16(encoding))
        return 1;
    for (qsizetype pos = 0; pos + 1 < rest.size(); pos += 2) {
        if (rest[pos] == '\0' && rest[pos + 1] == '\0')
            return pos + 2;
    }
    return rest.size();
}

// The value of one of the twelve taken frames from its content (encoding byte first).
QString frameValue(qsizetype frame, QByteArrayView content)
{
    if (content.isEmpty())
        return {};
    const Encoding encoding = encodingOf(content[0]);
    QByteArrayView rest = content.sliced(1);
    if (frame == Id3v2Comment) {
        constexpr qsizetype kLanguageSize = 3;
        if (rest.size() <= kLanguageSize)
            return {};
        rest = rest.sliced(kLanguageSize);
    }
    if (frame == Id3v2Comment || frame == Id3v2Url) {
        const qsizetype skip = descriptionLength(rest, encoding);
        if (skip >= rest.size())
            return {};
        rest = rest.sliced(skip);
        // The encoding byte of WXXX covers only the description: the URL itself is
        // plain one-byte text.
        if (frame == Id3v2Url)
            return decodeValue(rest, Encoding::CodePage);
    }
    return decodeValue(rest, encoding);
}

// The genre index, as decimal text, from a TCON text such as "(13)Pop", "(17)" or "Pop".
// A bare name other than "Pop" or a number outside the list gives "Other".
QString genreIndex(const QString &tcon)
{
    if (tcon.toUpper() == QLatin1String("POP"))
        return QString::number(kPopGenre);
    if (!tcon.contains(QLatin1Char('('))) {
        // Later writers store the genre as its bare number or its name; reading either
        // as "Other" would write "Other" back over the user's genre on the next update.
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

} // namespace

int id3v2DeclaredSize(QByteArrayView bytes)
{
    if (bytes.size() < kId3v2HeaderSize || !bytes.startsWith("ID3"))
        return -1;
    return int(syncsafe(bytes.sliced(6, 4)));
}

int parseId3v2(QByteArrayView bytes, Id3v2Fields &fields)
{
    const int declared = id3v2DeclaredSize(bytes);
    if (declared < 0) {
        fields[Id3v2Found] = QStringLiteral("0");
        return kNoId3v2Tag;
    }
    const bool syncsafeFrameSizes = bytes[3] == 4;
    const qsizetype end = qMin(bytes.size(), kId3v2HeaderSize + declared);

    std::array<QString, kTakenFrames> values;
    constexpr qsizetype kFrameHeaderSize = 10;
    qsizetype pos = kId3v2HeaderSize;
    while (end - pos >= kFrameHeaderSize) {
        const QByteArrayView id = bytes.sliced(pos, 4);
        const qsizetype frame = knownFrameIndex(id);
        // Frames of later versions (v2.4's TDRC, TSOP, ...) are stepped over like the known
        // ones the player does not use; the walk ends at the padding or at bytes that are
        // no frame ID at all.
        if (frame < 0 && !isFrameId(id))
            break;
        const QByteArrayView sizeField = bytes.sliced(pos + 4, 4);
        const qint64 size = syncsafeFrameSizes ? syncsafe(sizeField) : bigEndian(sizeField);
        const qsizetype contentPos = pos + kFrameHeaderSize;
        if (size > end - contentPos)
            break; // cut off by the end of the tag or of the file: nothing more to trust
        if (frame >= 0 && frame < kTakenFrames)
            values[frame] = frameValue(frame, bytes.sliced(contentPos, qsizetype(size)));
        pos = contentPos + qsizetype(size);
    }

    for (qsizetype i = 0; i < Id3v2Genre; ++i)
        fields[i] = values[i];
    fields[Id3v2Genre] = genreIndex(values[Id3v2Genre]);
    fields[Id3v2Found] = QStringLiteral("1");
    return declared;
}

int ReadID3v2(const QString &path, Id3v2Fields &fields)
{
    fields[Id3v2Found] = QStringLiteral("0");
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return kNoId3v2Tag;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kNoId3v2Tag;
    constexpr qint64 kShortestTagged = 21;
    const qint64 fileSize = file.size();
    if (fileSize < kShortestTagged)
        return kNoId3v2Tag;
    QByteArray bytes = file.read(kId3v2HeaderSize);
    const int declared = id3v2DeclaredSize(bytes);
    if (declared < 0)
        return kNoId3v2Tag;
    // The declared size is not trusted beyond the file's own size.
    const qint64 wanted = qMin<qint64>(declared, fileSize - kId3v2HeaderSize);
    bytes.append(file.read(wanted));
    return parseId3v2(bytes, fields);
}

} // namespace zirbel::tags
