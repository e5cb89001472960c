// The text decoding of the lists and lyrics on any bytes: decodeText (a byte-order mark,
// the code page's own included, else UTF-8, else the GB18030 code page), the code page's
// conversions and cuts on the text, and readListLines, which decodes a list file and
// splits and resolves its lines (the file in a folder of its own under TMPDIR, which
// bench/fuzz.sh puts in /dev/shm).

#include "fuzzsupport.h"

#include "platform/textcodec.h"
#include "playlist/listfile.h"

#include <QDir>
#include <QFile>
#include <QStringConverter>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

using namespace zirbel::platform;
using zirbel::fuzz::require;

namespace {

struct Folder
{
    Folder() { require(dir.isValid(), "the folder is made"); }
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("list.m3u"));
};

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

void checkDecoded(QByteArrayView bytes, const QString &text)
{
    require(text.size() <= bytes.size(), "a text has no more units than its bytes");
    // The code page's own byte-order mark, which the player writes before a list that
    // would read as UTF-8 as well: the rest is code-page text.
    static constexpr char ansiMark[] = "\x84\x31\x95\x33";
    if (bytes.startsWith(QByteArrayView(ansiMark, 4))) {
        require(text == fromAnsi(bytes.sliced(4)), "after the code page's mark, its text");
        return;
    }
    if (QStringConverter::encodingForData(bytes))
        return;
    if (isAscii(bytes)) {
        require(text == QString::fromLatin1(bytes), "ASCII reads as itself");
        return;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    if (!utf8.hasError()) {
        require(text == asUtf8, "valid UTF-8 reads as UTF-8");
        return;
    }
    require(text == fromAnsi(bytes), "anything else reads in the code page");
    // The code page reads every sequence it knows as one character, and writes it again as
    // the same bytes: only what it does not know becomes U+FFFD.
    if (!text.contains(QChar(0xFFFD)))
        require(toAnsi(text) == bytes, "code-page text is written again as its bytes");
}

// The text as the code page writes it: glibc's GB18030 has no bytes for 24 private-use
// characters (U+E78D..U+E864, which later editions of the standard moved elsewhere);
// toAnsi writes those as "?".
QString throughCodePage(const QString &text)
{
    QString expected;
    for (const char32_t c : text.toUcs4()) {
        // Not QString::fromUcs4, which takes a U+FEFF at the start for a byte-order mark.
        const auto character = QChar::fromUcs4(c);
        const QString one = QStringView(character).toString();
        expected += toAnsi(one) == "?" ? QStringLiteral("?") : one;
    }
    return expected;
}

// The code page writes every character and reads it back; a cut never splits one.
void checkCodePage(const QString &text, qsizetype limit)
{
    if (hasLoneSurrogate(text))
        return;
    const QByteArray bytes = toAnsi(text);
    QString written = fromAnsi(bytes);
    if (written != text) {
        require(written == throughCodePage(text), "every character survives the code page");
        written = throughCodePage(text);
    }

    qsizetype characters = 0;
    for (qsizetype at = 0; at < bytes.size(); at += ansiCharLength(bytes, at))
        ++characters;
    require(characters == text.toUcs4().size(), "the bytes step by whole characters");

    const QByteArrayView cut = cutAnsi(bytes, limit);
    require(cut.size() <= limit, "a cut keeps to its limit");
    require(written.startsWith(fromAnsi(cut)), "a cut ends on a character boundary");
}

// A line as the list resolves it: kept, or a path taken from the list's folder.
void checkLine(const QString &raw, const QString &line, const QString &folder)
{
    require(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')),
            "a line holds no line end");
    if (raw.isEmpty() || raw.startsWith(QLatin1Char('#')) || raw.startsWith(QLatin1Char('/')) ||
        raw.contains(QLatin1String("://"))) {
        if (!raw.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
            require(line == raw, "absolute paths, directives and URLs stay as they are");
        return;
    }
    if (raw.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return;
    require(line.startsWith(QLatin1Char('/')), "a relative line becomes an absolute path");
    require(line == QDir::cleanPath(line), "a resolved path is clean");
    if (!raw.contains(QLatin1String("..")) && !raw.startsWith(QLatin1Char('.')))
        require(line.startsWith(folder), "a relative path is taken from the list's folder");
}

void checkListLines(const QString &text, QByteArrayView bytes)
{
    static Folder folder;
    QFile file(folder.list);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                file.write(bytes.data(), bytes.size()) == bytes.size(),
            "the list is written");
    file.close();

    QStringList lines;
    require(zirbel::playlist::readListLines(folder.list, lines), "a list reads");
    // The decoded text split at CR, LF and CR LF.
    QStringList raw;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
            continue;
        raw << text.sliced(start, i - start);
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        raw << text.sliced(start);
    require(lines.size() == raw.size(), "a list has a line per line end");
    for (qsizetype i = 0; i < lines.size(); ++i)
        checkLine(raw[i], lines[i], folder.dir.path());

    // The player's own list of those paths reads back as them, also where its code-page
    // bytes happen to be valid UTF-8 (paths with characters the code page has no bytes for
    // left out).
    QStringList paths;
    for (const QString &line : std::as_const(lines)) {
        if (line.startsWith(QLatin1Char('/')) && !line.contains(QChar(0)) &&
            !hasLoneSurrogate(line) && throughCodePage(line) == line)
            paths << line;
    }
    require(zirbel::playlist::writeListFile(folder.list, paths, false), "the list is written");
    QStringList reread;
    require(zirbel::playlist::readListLines(folder.list, reread) && reread == paths,
            "the player's own list reads back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes = zirbel::fuzz::bytesOf(data, size);
    const QString text = decodeText(bytes);
    checkDecoded(bytes, text);
    checkCodePage(text, size > 0 ? qsizetype(data[0]) : 0);
    checkListLines(text, bytes);
    return 0;
}
