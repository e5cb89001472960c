// The association store on any bytes: withDefaults on a user's mimeapps.list, claiming
// and releasing some MIME types, read as the desktop reads the file; and the desktop entry
// written for a program and an icon path made of the input, read back by the quoting rules
// of desktop entries.

#include "fuzzsupport.h"

#include "platform/associations.h"

#include <QList>
#include <QStringList>

#include <fuzzer/FuzzedDataProvider.h>

#include <map>

using namespace zirbel::platform;
using zirbel::fuzz::require;

namespace {

const QStringList kTypes = {
    QStringLiteral("audio/mpeg"),   QStringLiteral("audio/ogg"),  QStringLiteral("audio/x-wav"),
    QStringLiteral("video/mpeg"),   QStringLiteral("audio/flac"), QStringLiteral("video/mp4"),
    QStringLiteral("audio/x-aiff"), QStringLiteral("x/y"),
};

// The lines of a file, each with its own line end.
QList<QByteArray> linesOf(QByteArrayView content)
{
    QList<QByteArray> lines;
    for (qsizetype start = 0; start < content.size();) {
        qsizetype end = content.indexOf('\n', start);
        end = end < 0 ? content.size() : end + 1;
        lines << content.sliced(start, end - start).toByteArray();
        start = end;
    }
    return lines;
}

struct DefaultLine
{
    QString type;
    QList<QByteArray> apps;
};

// Whether the line is a default of the [Default Applications] sections, and which.
std::optional<DefaultLine> defaultLine(const QByteArray &raw, bool inDefaults)
{
    const QByteArray line = raw.trimmed();
    const qsizetype equals = line.indexOf('=');
    if (!inDefaults || line.startsWith('[') || equals <= 0)
        return std::nullopt;
    // As the desktop's key files read it: the value without blanks at its ends, split at
    // ";" (the names themselves are not trimmed).
    const QList<QByteArray> apps = line.mid(equals + 1).trimmed().split(';');
    return DefaultLine{QString::fromUtf8(line.left(equals).trimmed()), apps};
}

// Every line with, for each, whether it is a default of one of the given types.
struct Reading
{
    QList<QByteArray> lines;
    QList<std::optional<DefaultLine>> defaults;
};

Reading readDefaults(QByteArrayView content)
{
    Reading reading;
    reading.lines = linesOf(content);
    bool inDefaults = false;
    for (const QByteArray &raw : std::as_const(reading.lines)) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('['))
            inDefaults = line == "[Default Applications]";
        reading.defaults << defaultLine(raw, inDefaults);
    }
    return reading;
}

QByteArray withoutEnd(QByteArray line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    return line;
}

void checkDefaults(QByteArrayView before, const QByteArray &after, const QByteArray &id,
                   const QStringList &claim, const QStringList &release)
{
    const Reading old = readDefaults(before);
    const Reading now = readDefaults(after);
    const auto touched = [&](const std::optional<DefaultLine> &d) {
        return d && (claim.contains(d->type) || release.contains(d->type));
    };

    std::map<QString, int> claimedLines;
    for (const std::optional<DefaultLine> &d : now.defaults) {
        if (!d)
            continue;
        if (claim.contains(d->type)) {
            require(d->apps == QList<QByteArray>{id}, "a claimed type names the player alone");
            ++claimedLines[d->type];
        }
        if (release.contains(d->type))
            require(!d->apps.contains(id), "a released type no longer names the player");
    }
    for (const QString &type : claim)
        require(claimedLines[type] > 0, "every claimed type has a default");

    // Every other line keeps its bytes and its order (a last line may gain its line end);
    // a defaults section is added only when the file had none.
    QList<QByteArray> kept;
    for (qsizetype i = 0; i < old.lines.size(); ++i) {
        if (!touched(old.defaults[i]))
            kept << old.lines[i];
    }
    QList<QByteArray> keptNow;
    for (qsizetype i = 0; i < now.lines.size(); ++i) {
        if (!touched(now.defaults[i]))
            keptNow << now.lines[i];
    }
    if (keptNow.size() == kept.size() + 1 && !claim.isEmpty() &&
        keptNow.last() == "[Default Applications]\n") {
        require(!std::any_of(
                    old.lines.cbegin(), old.lines.cend(),
                    [](const QByteArray &l) { return l.trimmed() == "[Default Applications]"; }),
                "a defaults section is added only when there is none");
        keptNow.removeLast();
    }
    require(keptNow.size() == kept.size(), "no other line is added or removed");
    for (qsizetype i = 0; i < kept.size(); ++i) {
        require(kept[i].endsWith('\n') ? keptNow[i] == kept[i] : withoutEnd(keptNow[i]) == kept[i],
                "every other line keeps its bytes");
    }
}

// A desktop entry's string value with its escapes resolved.
QString unescaped(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        out += next == u's'   ? QChar(u' ')
               : next == u'n' ? QChar(u'\n')
               : next == u't' ? QChar(u'\t')
               : next == u'r' ? QChar(u'\r')
                              : next;
    }
    return out;
}

// The arguments of an Exec value (escapes already resolved): quoted arguments with \" \`
// \$ and \\ inside, unquoted ones split at spaces; "%%" is a literal percent sign.
QStringList execArguments(const QString &exec)
{
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool inArgument = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size()) {
                current += exec[++i];
            } else if (c == u'"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == u' ') {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else if (c == u'"') {
            quoted = inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    require(!quoted, "a quote is closed");
    if (inArgument)
        arguments << current;
    for (QString &argument : arguments) {
        if (argument != QLatin1String("%f"))
            argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    return arguments;
}

void checkDesktopEntry(const QString &program, const QString &icon, const QStringList &types)
{
    const QByteArray entry = desktopEntry(program, icon, types);
    const QString text = QString::fromUtf8(entry);
    require(text.toUtf8() == entry, "a desktop entry is UTF-8");
    QStringList lines = text.split(QLatin1Char('\n'));
    require(lines.size() >= 2 && lines.first() == QLatin1String("[Desktop Entry]") &&
                lines.last().isEmpty(),
            "a desktop entry is its group and lines ending in LF");
    lines.removeFirst();
    lines.removeLast();
    std::map<QString, QString> values;
    for (const QString &line : std::as_const(lines)) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        require(equals > 0, "every line of the entry is a key and a value");
        require(values.emplace(line.left(equals), line.mid(equals + 1)).second,
                "every key is there once");
    }
    require(values[QStringLiteral("Type")] == QLatin1String("Application"), "it is a program");
    require(execArguments(unescaped(values[QStringLiteral("Exec")])) ==
                QStringList({program, QStringLiteral("%f")}),
            "Exec starts the program with the file");
    if (icon.isEmpty())
        require(!values.count(QStringLiteral("Icon")), "no icon, no Icon line");
    else
        require(unescaped(values[QStringLiteral("Icon")]) == icon, "Icon names the icon");
}

QString pathOf(FuzzedDataProvider &input)
{
    const std::string bytes = input.ConsumeRandomLengthString(300);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString id = input.ConsumeBool() ? QStringLiteral("zirbel.desktop")
                                           : QStringLiteral("org.zirbel.Zirbel.desktop");
    const auto choice = input.ConsumeIntegral<std::uint16_t>();
    QStringList claim, release;
    for (qsizetype t = 0; t < kTypes.size(); ++t) {
        const int bits = (choice >> (2 * t)) & 3;
        if (bits == 1)
            claim << kTypes[t];
        else if (bits == 2)
            release << kTypes[t];
    }
    // A program path has no NUL; the icon path is ours, in the user's data folder.
    const QString program = pathOf(input).remove(QChar(0));
    const QString icon = input.ConsumeBool() ? QString() : pathOf(input).remove(QChar(0));
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QByteArrayView content(rest.data(), qsizetype(rest.size()));

    const QByteArray updated = withDefaults(content, id, claim, release);
    checkDefaults(content, updated, id.toUtf8(), claim, release);
    require(withDefaults(updated, id, claim, release) == updated,
            "doing the same again changes nothing");
    const QByteArray taken = withDefaults(updated, id, {}, claim + release);
    checkDefaults(updated, taken, id.toUtf8(), {}, claim + release);

    checkDesktopEntry(program, icon, claim);
    return 0;
}
