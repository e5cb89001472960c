#include "playlist/listfile.h"

#include "platform/files.h"
#include "platform/mediatypes.h"
#include "platform/textcodec.h"
#include "playlist/pathpart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QUrl>

namespace zirbel::playlist {
namespace {

using platform::isPlsPath;
using platform::isUtf8ListPath;

// The file a path names: the file system sees it up to its first NUL, as pathPart does.
// A nested list is opened and known by that file. Known by the whole line instead, lines
// that differ only after a NUL would each pass the cycle test and read the same list
// again, each inside the other: n such lines read it n! times.
QString untilNul(const QString &path)
{
    const qsizetype nul = path.indexOf(QChar(0));
    return nul < 0 ? path : path.first(nul);
}

// A line as the file system should see it: a file:// URL becomes its local path and a
// relative path is taken from the list's own folder, as other programs write and mean
// them. Absolute paths, "#" directives and other URLs stay as they are.
QString resolveLine(const QString &line, const QString &listFolder)
{
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char('/')))
        return line;
    if (line.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(line);
        return url.isLocalFile() ? url.toLocalFile() : line;
    }
    if (line.contains(QLatin1String("://")))
        return line;
    return QDir::cleanPath(listFolder + QLatin1Char('/') + line);
}

// The lines of a list file's bytes, ending at CR, LF or CR LF. An ".m3u8" list is UTF-8
// whatever its bytes (its byte-order mark left out); every other list is read as
// platform::decodeText reads the texts other programs write.
QStringList textLines(const QByteArray &content, const QString &file)
{
    QString text;
    if (isUtf8ListPath(file)) {
        const QByteArrayView mark("\xEF\xBB\xBF");
        text = QString::fromUtf8(content.startsWith(mark) ? content.sliced(mark.size()) : content);
    } else {
        text = platform::decodeText(content);
    }
    QStringList lines;
    const QChar *const chars = text.constData();
    const qsizetype size = text.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && chars[end] != QLatin1Char('\r') && chars[end] != QLatin1Char('\n'))
            ++end;
        lines.append(QString(chars + start, end - start));
        start = end + 1;
        if (end + 1 < size && chars[end] == QLatin1Char('\r') &&
            chars[end + 1] == QLatin1Char('\n'))
            ++start;
    }
    return lines;
}

// The entries of a ".pls" list: the values of its FileN= keys (any case, blanks around the
// key and the value left out) in the order of N; a number given twice keeps its first
// value. Title, length and every other key are left out: the player names an entry by
// its file.
QStringList plsEntries(const QStringList &lines)
{
    QMap<qint64, QString> entries;
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.first(equals).trimmed();
        if (!key.startsWith(QLatin1String("file"), Qt::CaseInsensitive))
            continue;
        bool number = false;
        const qint64 n = key.sliced(4).toLongLong(&number);
        if (number && !entries.contains(n))
            entries.insert(n, line.sliced(equals + 1).trimmed());
    }
    return entries.values();
}

// The lists being read, from the outermost in, by their canonical paths.
bool readNested(const QString &file, QStringList &target, QStringList &reading)
{
    QStringList lines;
    QString identity;
    const bool complete = readListLines(file, lines, &identity);
    if (identity.isEmpty())
        return false;
    reading.append(identity);
    // The file system is asked about every entry line at once (a list's entries mostly
    // share a few folders), then the lines are taken in order, nested lists read in place.
    const QList<bool> taken = haveNameParts(lines);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (platform::isListPath(line)) {
            const QString nested = QFileInfo(untilNul(line)).canonicalFilePath();
            if (!nested.isEmpty() && !reading.contains(nested))
                readNested(line, target, reading);
            continue;
        }
        if (taken[i]) {
            QString path = line;
            target.append(path.remove(QChar(0)));
        }
    }
    reading.removeLast();
    return complete;
}

} // namespace

bool readListLines(const QString &file, QStringList &lines, QString *identity)
{
    QFile in(untilNul(file));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    if (identity)
        *identity = QFileInfo(in.fileName()).canonicalFilePath();
    const QByteArray content = in.readAll();
    const bool complete = in.error() == QFileDevice::NoError;
    const QString folder = QFileInfo(in.fileName()).absolutePath();
    const QStringList text = textLines(content, in.fileName());
    for (const QString &line : isPlsPath(in.fileName()) ? plsEntries(text) : text)
        lines.append(resolveLine(line, folder));
    return complete;
}

void removeDuplicates(QStringList &list)
{
    QSet<QString> seen;
    seen.reserve(list.size());
    qsizetype kept = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const qsizetype before = seen.size();
        seen.insert(list[i]);
        if (seen.size() == before)
            continue;
        if (kept != i)
            list[kept] = list[i];
        ++kept;
    }
    list.resize(kept);
}

bool readListFile(const QString &file, QStringList &target)
{
    QStringList reading;
    return readNested(file, target, reading);
}

QByteArray renderListFile(const QStringList &paths)
{
    QString text;
    for (const QString &path : paths) {
        text += path;
        text += QLatin1String("\r\n");
    }
    return platform::encodeText(text);
}

bool writeListFile(const QString &file, const QStringList &paths, bool atomically)
{
    const QByteArray text = renderListFile(paths);
    if (atomically)
        return platform::replaceFile(file, text);
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(text) == text.size() &&
           out.flush();
}

} // namespace zirbel::playlist
