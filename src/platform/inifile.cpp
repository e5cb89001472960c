/*
 * Reads and writes INI text as whole-file content in memory. splitLines cuts the content into line
 * views, and locate finds, within the first section of the wanted name, the header, the key line
 * and the last non-blank line. iniLookup reads a value from that place, and iniAssign rebuilds the
 * whole content around it, ending every line with CR LF. readIni and writeIni wrap these with a
 * read of the file and, for writing, replaceFile. The iniTo* and ini*Text functions convert value
 * text. The line views point into the content, so the content must outlive them.
 */
#include "platform/inifile.h"

#include "platform/files.h"
#include "platform/textcodec.h"

#include <QFile>

#include <vector>

namespace zirbel::platform {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView v)
{
    while (!v.isEmpty() && isBlank(v.front()))
        v = v.sliced(1);
    // Trailing CR is stripped along with blanks, so a line whose LF was already removed by
    // splitLines still compares clean.
    while (!v.isEmpty() && (isBlank(v.back()) || v.back() == '\r'))
        v.chop(1);
    return v;
}

// A final newline yields no empty last line, and empty content yields no lines at all; "a\n\nb"
// gives three, the middle one empty.
std::vector<QByteArrayView> splitLines(QByteArrayView content)
{
    std::vector<QByteArrayView> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        if (end < 0)
            end = content.size();
        QByteArrayView line = content.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// "[name]" -> name (trimmed); nothing for other lines.
std::optional<QByteArrayView> sectionName(QByteArrayView line)
{
    line = trimmed(line);
    if (!line.startsWith('['))
        return std::nullopt;
    qsizetype close = line.indexOf(']');
    // A header missing its "]" takes the rest of the line as the name, so "[main" reads as "main";
    // "[]" yields an empty name.
    if (close < 0)
        close = line.size();
    return trimmed(line.sliced(1, close - 1));
}

struct KeyLine
{
    QByteArrayView name;
    QByteArrayView value;
};

// "name=value" -> both trimmed; nothing for comments and lines without "=".
std::optional<KeyLine> keyLine(QByteArrayView line)
{
    line = trimmed(line);
    // A line starting with "[" never counts as a key, even when it holds "=".
    if (line.isEmpty() || line.front() == ';' || line.front() == '[')
        return std::nullopt;
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    // Only the first "=" splits, so "a = b=c" gives name "a" and value "b=c".
    return KeyLine{trimmed(line.first(eq)), trimmed(line.sliced(eq + 1))};
}

bool sameName(QByteArrayView bytes, const QString &name)
{
    return fromAnsi(bytes).compare(name, Qt::CaseInsensitive) == 0;
}

QByteArrayView unquoted(QByteArrayView v)
{
    // Quotes are removed only when both ends hold the same quote character and there are at least
    // two bytes; a lone quote stays as it is.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.sliced(1, v.size() - 2);
    return v;
}

// Where section/key stands: index of the header line (or -1), of the key line (or -1),
// and of the last non-blank line of the section (where a new key goes after).
struct Place
{
    qsizetype header = -1;
    qsizetype key = -1;
    qsizetype lastInSection = -1;
};

Place locate(const std::vector<QByteArrayView> &lines, const QString &section, const QString &key)
{
    Place place;
    bool inSection = false;
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        if (const auto name = sectionName(lines[size_t(i)])) {
            if (inSection)
                break; // only the first section of that name counts
            inSection = sameName(*name, section);
            // lastInSection starts at the header, so a key added to a section with no lines goes
            // directly under its header.
            if (inSection)
                place.header = place.lastInSection = i;
            continue;
        }
        if (!inSection)
            continue;
        // Blank lines do not move lastInSection, so a new key lands after the section's last entry
        // and before any blank lines that separate it from the next header.
        if (!trimmed(lines[size_t(i)]).isEmpty())
            place.lastInSection = i;
        if (const auto kl = keyLine(lines[size_t(i)]); kl && sameName(kl->name, key)) {
            place.key = i;
            return place;
        }
    }
    return place;
}

QByteArray readWholeFile(const QString &file, bool *exists = nullptr)
{
    QFile f(file);
    const bool ok = f.open(QIODevice::ReadOnly);
    if (exists)
        *exists = ok;
    return ok ? f.readAll() : QByteArray();
}

} // namespace

std::optional<QByteArray> iniLookup(QByteArrayView content, const QString &section,
                                    const QString &key)
{
    const auto lines = splitLines(content);
    const Place place = locate(lines, section, key);
    if (place.key < 0)
        return std::nullopt;
    // Dereferencing is safe here because locate only sets key on a line for which keyLine returned
    // a value.
    return unquoted(keyLine(lines[size_t(place.key)])->value).toByteArray();
}

QByteArray iniAssign(QByteArrayView content, const QString &section, const QString &key,
                     const QString &value)
{
    const auto lines = splitLines(content);
    const Place place = locate(lines, section, key);
    const QByteArray crlf = QByteArrayLiteral("\r\n");
    const QByteArray encodedValue = toAnsi(value);

    QByteArray out;
    out.reserve(content.size() + encodedValue.size() + 64);
    const auto appendLine = [&](QByteArrayView line) {
        out.append(line);
        out.append(crlf);
    };
    const auto emitKey = [&](QByteArrayView name) {
        out.append(name);
        out.append('=');
        out.append(encodedValue);
        out.append(crlf);
    };

    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        const QByteArrayView line = lines[size_t(i)];
        if (i == place.key) {
            // Keep the spelling of the key as the file has it; only the value changes.
            emitKey(keyLine(line)->name);
            continue;
        }
        appendLine(line);
        // Only when the section exists and lacks the key; place.key < 0 with header < 0 leaves
        // lastInSection at -1, and no line matches it.
        if (place.key < 0 && i == place.lastInSection)
            emitKey(toAnsi(key));
    }
    // A missing section is appended after all other lines, with the key as its only entry.
    if (place.header < 0) {
        out.append('[');
        out.append(toAnsi(section));
        out.append(']');
        out.append(crlf);
        emitKey(toAnsi(key));
    }
    return out;
}

QString readIni(const QString &file, const QString &section, const QString &key)
{
    const auto value = iniLookup(readWholeFile(file), section, key);
    if (!value)
        return QStringLiteral("0");
    // A NUL inside the value ends it, as in a C buffer.
    QByteArrayView text = *value;
    // For example, the value bytes "ab", NUL, "cd" read back as "ab".
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
        text = text.first(nul);
    // The value is cut to at most kIniValueMaxBytes bytes before it is decoded from the code page.
    return fromAnsi(cutAnsi(text, kIniValueMaxBytes));
}

bool writeIni(const QString &file, const QString &section, const QString &key, const QString &value)
{
    // A line break would end the line and start others that nobody wrote (a skin folder
    // named "x\n[check]\nCheck6=1" would set an option): such a key is not written.
    const auto breaksLine = [](const QString &text) {
        return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    };
    if (breaksLine(section) || breaksLine(key) || breaksLine(value))
        return false;
    // A missing file reads as empty content, so the result is a new file holding just the section
    // and key; replaceFile leaves the file untouched when the rebuilt bytes equal those on disk.
    return replaceFile(file, iniAssign(readWholeFile(file), section, key, value));
}

bool iniToInt(const QString &text, int &target)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        target = 0;
        return true;
    }
    bool ok = false;
    // Base 10 only, so "0x10" and "1.5" fail and target is kept.
    const int value = t.toInt(&ok, 10);
    if (!ok)
        return false;
    target = value;
    return true;
}

bool iniToBool(const QString &text, bool &target)
{
    const QString t = text.trimmed();
    // The words are tried before numbers; any non-zero integer, for example "-1", is true.
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        target = true;
        return true;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        target = false;
        return true;
    }
    int number = 0;
    if (!iniToInt(t, number))
        return false;
    target = number != 0;
    return true;
}

bool iniToReal(const QString &text, double &target)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        target = 0;
        return true;
    }
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok)
        return false;
    target = value;
    return true;
}

QString iniBoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString iniRealText(double value)
{
    // Seven significant digits, as a single-precision number prints, never in
    // exponent form for the window coordinates it stores.
    const float single = float(value);
    // Rounding through float keeps the text short, for example 10.5 becomes "10.5" and 3885
    // becomes "3885". Values of 1e7 and above, or very small ones, come out in exponent form under
    // 'g'; the fixed form then prints whole numbers, so 12345678 becomes "12345678" and 0.00001
    // becomes "0".
    QString text = QString::number(double(single), 'g', 7);
    if (text.contains(QLatin1Char('e')))
        text = QString::number(double(single), 'f', 0);
    return text;
}

} // namespace zirbel::platform
