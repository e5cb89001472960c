#include "platform/textcodec.h"

#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <optional>

namespace zirbel::platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// One conversion descriptor per direction and thread; iconv_open loads the gconv module
// and is too slow to repeat for every short text.
class Converter
{
public:
    Converter(const char *to, const char *from)
        : m_cd(iconv_open(to, from))
    {}
    ~Converter()
    {
        if (m_cd != invalid())
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts in; on an invalid or unconvertible sequence calls onBad(in, out) which
    // must consume input and may write a substitute; returns false when iconv is missing.
    template <typename OnBad>
    bool run(const char *in, size_t inLeft, QByteArray &out, OnBad onBad)
    {
        if (m_cd == invalid())
            return false;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        out.resize(qsizetype(inLeft) * 2 + 16);
        char *src = const_cast<char *>(in);
        char *dst = out.data();
        size_t dstLeft = size_t(out.size());
        while (inLeft > 0) {
            if (iconv(m_cd, &src, &inLeft, &dst, &dstLeft) != size_t(-1))
                break;
            if (errno == E2BIG) {
                const qsizetype used = dst - out.data();
                out.resize(out.size() * 2);
                dst = out.data() + used;
                dstLeft = size_t(out.size() - used);
                continue;
            }
            // EILSEQ or EINVAL (a sequence cut by the end): substitute and go on.
            QByteArray substitute;
            const size_t skip = onBad(src, inLeft, substitute);
            src += skip;
            inLeft -= skip;
            if (dstLeft < size_t(substitute.size()) + 8) {
                const qsizetype used = dst - out.data();
                out.resize(out.size() * 2 + substitute.size());
                dst = out.data() + used;
                dstLeft = size_t(out.size() - used);
            }
            std::copy(substitute.cbegin(), substitute.cend(), dst);
            dst += substitute.size();
            dstLeft -= size_t(substitute.size());
        }
        out.resize(dst - out.data());
        return true;
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t m_cd;
};

Converter &encoder()
{
    thread_local Converter c("GB18030", "UTF-16LE");
    return c;
}

Converter &decoder()
{
    thread_local Converter c("UTF-16LE", "GB18030");
    return c;
}

} // namespace

QByteArray toAnsi(const QString &text)
{
    QByteArray out;
    if (text.isEmpty())
        return out;
    const auto *in = reinterpret_cast<const char *>(text.utf16());
    encoder().run(in, size_t(text.size()) * 2, out, [](const char *, size_t, QByteArray &sub) {
        sub = QByteArrayLiteral("?");
        return size_t(2); // one UTF-16 unit (a lone surrogate)
    });
    return out;
}

QString fromAnsi(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    QByteArray utf16;
    decoder().run(bytes.data(), size_t(bytes.size()), utf16,
                  [](const char *src, size_t left, QByteArray &sub) {
                      sub = QByteArray(reinterpret_cast<const char *>(&kReplacement), 2);
                      // Skip one malformed character: a lead byte whose trail is not
                      // valid goes alone, so an ASCII byte after it is kept.
                      return size_t(ansiCharLength(QByteArrayView(src, qsizetype(left)), 0));
                  });
    return QString(reinterpret_cast<const QChar *>(utf16.constData()), utf16.size() / 2);
}

qsizetype ansiLength(const QString &text)
{
    return toAnsi(text).size();
}

qsizetype ansiCharLength(QByteArrayView bytes, qsizetype pos)
{
    const auto at = [&](qsizetype i) {
        return quint8(bytes[pos + i]);
    };
    const qsizetype left = bytes.size() - pos;
    const quint8 lead = at(0);
    if (lead < 0x81 || lead == 0xFF || left < 2)
        return 1;
    const quint8 second = at(1);
    if (second >= 0x30 && second <= 0x39) {
        if (left >= 4 && at(2) >= 0x81 && at(2) <= 0xFE && at(3) >= 0x30 && at(3) <= 0x39)
            return 4;
        return 1;
    }
    if ((second >= 0x40 && second <= 0x7E) || (second >= 0x80 && second <= 0xFE))
        return 2;
    return 1;
}

namespace {

// U+FEFF in the code page.
constexpr char kAnsiMark[] = "\x84\x31\x95\x33";

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// The text of bytes that hold a byte outside ASCII and are valid UTF-8; nothing otherwise.
std::optional<QString> readAsUtf8(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return std::nullopt;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString decodeText(QByteArrayView bytes)
{
    if (bytes.startsWith(QByteArrayView(kAnsiMark)))
        return fromAnsi(bytes.sliced(4));
    if (const std::optional<QStringConverter::Encoding> marked =
            QStringConverter::encodingForData(bytes)) {
        // The decoder drops the mark itself.
        QStringDecoder decoder(*marked);
        return decoder.decode(bytes);
    }
    if (std::optional<QString> text = readAsUtf8(bytes))
        return *std::move(text);
    return fromAnsi(bytes);
}

QByteArray encodeText(const QString &text)
{
    QByteArray bytes = toAnsi(text);
    // A text that starts with what reads as a mark needs the mark too, or the start is lost.
    if (readAsUtf8(bytes) || QStringConverter::encodingForData(bytes) ||
        bytes.startsWith(QByteArrayView(kAnsiMark)))
        bytes.prepend(kAnsiMark, 4);
    return bytes;
}

QByteArrayView cutAnsi(QByteArrayView bytes, qsizetype maxBytes)
{
    if (bytes.size() <= maxBytes)
        return bytes;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const qsizetype len = ansiCharLength(bytes, pos);
        if (pos + len > maxBytes)
            break;
        pos += len;
    }
    return bytes.first(pos);
}

} // namespace zirbel::platform
