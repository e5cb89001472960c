#include "playlist/listfile.h"

#include "platform/textcodec.h"
#include "playlist/pathpart.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace zirbel::playlist {
namespace {

bool endsWithM3u(const QString &line)
{
    return line.right(4).toLower() == QLatin1String(".m3u");
}

// The file a path names: the file system sees it up to its first NUL, as PathPart does.
// A nested list is opened and known by that file. Known by the whole line instead, lines
// that differ only after a NUL would each pass the cycle test and read the same list
// again, each inside the other: n such lines read it n! times.
QString untilNul(const QString &path)
{
    const qsizetype nul = path.indexOf(QChar(0));
    return nul < 0 ? path : path.first(nul);
}

// The lists being read, from the outermost in, by their canonical paths.
bool readNested(const QString &file, QStringList &target, QStringList &reading)
{
    QFile in(untilNul(file));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QString identity = QFileInfo(in.fileName()).canonicalFilePath();
    reading.append(identity);

    // GB18030 never uses CR inside a character, so the bytes split safely at CR.
    const QByteArray content = in.readAll();
    const bool complete = in.error() == QFileDevice::NoError;
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf('\r', start);
        if (end < 0)
            end = content.size();
        const QString line = platform::fromAnsi(QByteArrayView(content).sliced(start, end - start));
        start = end + 1;
        if (start < content.size() && content[start] == '\n')
            ++start;

        if (endsWithM3u(line)) {
            const QString nested = QFileInfo(untilNul(line)).canonicalFilePath();
            if (!nested.isEmpty() && !reading.contains(nested))
                readNested(line, target, reading);
            continue;
        }
        if (!PathPart(line, 1).isEmpty()) {
            QString path = line;
            target.append(path.remove(QChar(0)));
        }
    }
    reading.removeLast();
    return complete;
}

} // namespace

void RemoveDuplicates(QStringList &list)
{
    QSet<QString> seen;
    seen.reserve(list.size());
    qsizetype kept = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (seen.contains(list[i]))
            continue;
        seen.insert(list[i]);
        if (kept != i)
            list[kept] = list[i];
        ++kept;
    }
    list.resize(kept);
}

bool ReadListFile(const QString &file, QStringList &target)
{
    QStringList reading;
    return readNested(file, target, reading);
}

QByteArray renderListFile(const QStringList &paths)
{
    QByteArray text;
    for (const QString &path : paths) {
        text += platform::toAnsi(path);
        text += "\r\n";
    }
    return text;
}

bool writeListFile(const QString &file, const QStringList &paths, bool atomically)
{
    const QByteArray text = renderListFile(paths);
    if (atomically) {
        QSaveFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.commit();
    }
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(text) == text.size();
}

} // namespace zirbel::playlist
