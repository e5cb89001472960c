// The INI reader and writer behind option.ini on any file content: readIni against
// iniLookup, then writeIni of a section, key and value (some from the option catalogue,
// some made of the input) into that file, and the typed writes read back through
// OptionFile. The file lives in a folder of its own under TMPDIR (bench/fuzz.sh puts that
// in /dev/shm), as writeIni renames a temporary file over it.

#include "fuzzsupport.h"

#include "platform/inifile.h"
#include "platform/textcodec.h"
#include "settings/optionfile.h"
#include "settings/optionkeys.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

using namespace zirbel;
using namespace zirbel::platform;
using zirbel::fuzz::require;

namespace {

constexpr option::Key kKeys[] = {
    option::Check[0],      option::Seepix,        option::KeepProportions, option::WindowLeft,
    option::WindowTop,     option::Volume,        option::PlayMode,        option::SkinLogo,
    option::SkinIndex,     option::SearchTarget,  option::FileTypes,       option::LyricNowColor,
    option::LyricFontSize, option::LyricFontBold,
};

struct Folder
{
    Folder() { require(dir.isValid(), "the folder is made"); }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("option.ini"));
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    require(file.open(QIODevice::ReadOnly), "the file reads");
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                file.write(bytes) == bytes.size(),
            "the file is written");
}

// The lines as the reader sees them: split at LF, one CR before it dropped.
std::vector<QByteArray> linesOf(const QByteArray &content)
{
    std::vector<QByteArray> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        if (end < 0)
            end = content.size();
        QByteArray line = content.mid(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool hasBlankEnds(const QString &text)
{
    return !text.isEmpty() && (isBlank(text.front()) || isBlank(text.back()));
}

bool survivesCodePage(const QString &text)
{
    return fromAnsi(toAnsi(text)) == text;
}

bool oneLine(const QString &text)
{
    return !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')) &&
           !text.contains(QChar(0));
}

// A section and key a file line can name: one line, no blanks at the ends, no "]" byte in
// the section's code-page bytes (the header ends at the first, also where it is the second
// byte of a double-byte character such as 癩, B0 5D), no "=" in the key, a key that starts no
// comment or header.
bool nameable(const QString &section, const QString &key)
{
    return oneLine(section) && oneLine(key) && !hasBlankEnds(section) && !hasBlankEnds(key) &&
           !toAnsi(section).contains(']') && !key.contains(QLatin1Char('=')) &&
           !key.startsWith(QLatin1Char(';')) && !key.startsWith(QLatin1Char('[')) &&
           survivesCodePage(section) && survivesCodePage(key);
}

// A value that reads back as written: one line, no blanks at the ends, not in a pair of
// quotes, within the 127 bytes a read returns.
bool readsBack(const QString &value)
{
    const bool quoted = value.size() >= 2 &&
                        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
                        value.back() == value.front();
    return oneLine(value) && !hasBlankEnds(value) && !quoted && survivesCodePage(value) &&
           ansiLength(value) <= kIniValueMaxBytes;
}

void checkRead(const QByteArray &content, const QString &file, const QString &section,
               const QString &key)
{
    const QString read = readIni(file, section, key);
    const std::optional<QByteArray> raw = iniLookup(content, section, key);
    if (!raw) {
        require(read == QLatin1String("0"), "a missing key reads as 0");
        return;
    }
    require(ansiLength(read) <= kIniValueMaxBytes || read.contains(QChar(0xFFFD)),
            "a value is at most 127 code-page bytes");
    require(!read.contains(QChar(0)), "a NUL ends a value");
    // The value is cut at a NUL and then at a character boundary: what is read is the
    // start of the whole value, never half a character.
    require(fromAnsi(*raw).startsWith(read), "the read value is the start of the stored one");
}

// Every line of the old content keeps its bytes and its order; the key's own line changes
// or one line is added in its section, or the section and the key are added at the end.
void checkOtherLinesKept(const QByteArray &before, const QByteArray &after)
{
    const std::vector<QByteArray> a = linesOf(before);
    const std::vector<QByteArray> b = linesOf(after);
    size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix])
        ++prefix;
    size_t suffix = 0;
    while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
           a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    const size_t changedOld = a.size() - prefix - suffix;
    const size_t changedNew = b.size() - prefix - suffix;
    const bool keyChanged = changedOld <= 1 && changedNew == changedOld;
    const bool keyAdded = changedOld == 0 && changedNew == 1;
    const bool sectionAdded = changedOld == 0 && changedNew == 2 && suffix == 0;
    require(keyChanged || keyAdded || sectionAdded, "every other line keeps its bytes and place");
    require(after.isEmpty() || after.endsWith("\r\n"), "the file ends with CR LF");
}

// The integer, flag and real written as typed values: from the input's hash, so that any
// input tries some.
void checkTypedWrites(const OptionFile &options, const option::Key &key, size_t hash)
{
    const int number = int(hash);
    options.writeInt(key, number);
    int readNumber = number ^ 1;
    require(options.readInt(key, readNumber) && readNumber == number, "an integer reads back");

    const bool flag = (hash >> 40) & 1;
    options.writeBool(key, flag);
    bool readFlag = !flag;
    require(options.readBool(key, readFlag) && readFlag == flag, "a boolean reads back");

    double real = 0;
    static_assert(sizeof real == sizeof hash);
    std::memcpy(&real, &hash, sizeof real);
    options.writeReal(key, real);
    double readReal = 0;
    require(options.readReal(key, readReal), "a written real reads as a number");
    const double single = double(float(real));
    if (std::isnan(single)) {
        require(std::isnan(readReal), "NaN reads back");
    } else if (std::isinf(single)) {
        require(readReal == single, "an infinity reads back");
    } else {
        // Seven significant digits, or whole numbers for the large ones.
        require(std::fabs(readReal - single) <= std::fabs(single) * 1e-6 + 0.5,
                "a real reads back as its single-precision value");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static Folder folder;
    // CONTENT, or CONTENT \x01 SECTION \x01 KEY \x01 VALUE: without the names, a key of
    // the option catalogue is written.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> parts = bytes.split('\x01');
    const bool fromCatalogue = parts.size() < 4;
    const size_t hash = std::hash<std::string_view>()(std::string_view(bytes));
    const option::Key &catalogued = kKeys[hash % std::size(kKeys)];
    const qsizetype n = parts.size();
    const QString section = fromCatalogue ? QString(catalogued.section) : fromAnsi(parts[n - 3]);
    const QString key = fromCatalogue ? QString(catalogued.key) : fromAnsi(parts[n - 2]);
    const QString value = fromCatalogue ? QStringLiteral("a value") : fromAnsi(parts[n - 1]);
    const QByteArray content = fromCatalogue
                                   ? bytes
                                   : bytes.first(bytes.size() - parts[n - 1].size() -
                                                 parts[n - 2].size() - parts[n - 3].size() - 3);

    writeFile(folder.file, content);
    checkRead(content, folder.file, section, key);

    const auto breaksLine = [](const QString &text) {
        return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    };
    if (breaksLine(section) || breaksLine(key) || breaksLine(value)) {
        require(!writeIni(folder.file, section, key, value) && readFile(folder.file) == content,
                "a line break is not written");
        return 0;
    }
    require(writeIni(folder.file, section, key, value), "the file is written");
    const QByteArray written = readFile(folder.file);
    checkOtherLinesKept(content, written);
    require(iniLookup(written, section, key).has_value() || !nameable(section, key),
            "a written key is found");
    if (nameable(section, key) && readsBack(value))
        require(readIni(folder.file, section, key) == value, "a written value reads back");
    require(writeIni(folder.file, section, key, value), "the file is written again");
    // A name no line can hold (blanks at its ends, "]" or "=" in it) is never found, so every
    // write adds it anew; any other writes the same file again.
    if (nameable(section, key))
        require(readFile(folder.file) == written, "writing the same value again changes nothing");

    if (fromCatalogue)
        checkTypedWrites(OptionFile(folder.file), catalogued, hash);
    return 0;
}
