#include "lyrics/lyricsearch.h"

#include "platform/files.h"
#include "playlist/pathpart.h"

#include <QFile>

#include <array>

#include <sys/stat.h>

namespace zirbel::lyrics {

namespace {

// ".lrc" in all eight letter cases, the two usual ones first. The search tries each name
// with one stat() instead of listing the folder: a folder of 20,000 songs costs a listing
// of 20,000 names, a missing name one look-up in the file system's name index.
constexpr std::array<const char *, 8> kLrcExtensions = {".lrc", ".LRC", ".Lrc", ".lRc",
                                                        ".lrC", ".LRc", ".LrC", ".lRC"};

// The file type bits of what path names, links followed; 0 when nothing is there.
mode_t typeOf(const QByteArray &path)
{
    struct stat status = {};
    return ::stat(path.constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

bool isFolder(const QByteArray &path)
{
    return S_ISDIR(typeOf(path));
}

bool isRegularFile(const QByteArray &path)
{
    return S_ISREG(typeOf(path));
}

// The file name of a path without its extension (from its last "."), or empty for a
// hidden file, whose lyric would be hidden as well.
QString nameWithoutExtension(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (name.startsWith(u'.'))
        return {};
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// The first ordinary file folder + name + ".lrc" in any letter case other than the medium
// itself.
QString lrcIn(const QString &folder, const QString &name, const QString &mediaPath)
{
    const QString lower = folder + name + QLatin1String(kLrcExtensions[0]);
    // A name Qt could not read as UTF-8 is found again by its bytes once; the extensions'
    // bytes then take the place of the last four.
    QByteArray candidate = platform::fileSystemPath(lower);
    const qsizetype stem = candidate.size() - 4;
    for (const char *extension : kLrcExtensions) {
        candidate.replace(stem, 4, extension, 4);
        if (!isRegularFile(candidate))
            continue;
        QString path = folder + name + QLatin1String(extension);
        if (path != mediaPath)
            return path;
    }
    return {};
}

// Text lines of an untimed lyric: no blank lines before the first text and after the last,
// no line that is a lone tag ([ti:...] and the like give the header instead).
QStringList untimedLines(const QString &text)
{
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(u'\r', u'\n');
    QStringList lines;
    for (const QString &raw : unified.split(u'\n')) {
        const QString line = raw.trimmed();
        const bool loneTag =
            line.startsWith(u'[') && line.endsWith(u']') && line.indexOf(u']') == line.size() - 1;
        if (loneTag || (line.isEmpty() && lines.isEmpty()))
            continue;
        lines.append(line);
    }
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

} // namespace

QStringList sharedLyricFolders(const QString &home, const QString &musicFolder)
{
    const auto lyricsIn = [](const QString &folder) {
        return folder.endsWith(u'/') ? folder + QLatin1String("Lyrics/")
                                     : folder + QLatin1String("/Lyrics/");
    };
    QStringList folders;
    if (!home.isEmpty())
        folders.append(lyricsIn(home + QLatin1String("/Music")));
    if (!musicFolder.isEmpty() && !folders.contains(lyricsIn(musicFolder)))
        folders.append(lyricsIn(musicFolder));
    return folders;
}

QString findLyricFile(const QString &mediaPath, const QStringList &sharedFolders)
{
    const QString name = nameWithoutExtension(mediaPath);
    if (name.isEmpty())
        return {};
    const QString beside = folderOf(mediaPath);
    QString found = lrcIn(beside, name, mediaPath);
    if (!found.isEmpty())
        return found;
    QStringList folders{beside + QLatin1String("Lyrics/")};
    folders += sharedFolders;
    for (const QString &folder : std::as_const(folders)) {
        // A missing folder costs one look-up instead of eight.
        if (!isFolder(platform::fileSystemPath(folder)))
            continue;
        found = lrcIn(folder, name, mediaPath);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

LyricSheet tagLyricSheet(const QString &text, const QString &baseName)
{
    LyricSheet sheet = parseLyric(text, baseName);
    if (sheet.lines.isEmpty())
        sheet.untimed = untimedLines(text);
    return sheet;
}

FoundLyric reloadLyric(LyricAssociations &list, const QString &mediaPath, const LyricSearch &search)
{
    const QString baseName = playlist::pathPart(mediaPath, 1);
    FoundLyric found;
    found.file = list.lookUp(mediaPath);
    if (list.isAssociated()) {
        found.origin = LyricOrigin::Association;
    } else if (!baseName.isEmpty()) {
        found.file = findLyricFile(mediaPath, search.sharedFolders);
        if (!found.file.isEmpty()) {
            found.origin = LyricOrigin::File;
        } else if (search.tagLyric) {
            const std::optional<QString> text = search.tagLyric(mediaPath);
            if (text && !text->trimmed().isEmpty()) {
                found.origin = LyricOrigin::Tags;
                found.sheet = tagLyricSheet(*text, baseName);
                return found;
            }
        }
    }

    if (found.origin == LyricOrigin::None) {
        if (mediaPath.isEmpty()) {
            found.sheet.header =
                QStringLiteral("  ***  Zirbel_歌词SHOW  ***  Zirbel_歌词SHOW  ***");
        } else {
            const QString stars = QStringLiteral("  ***  ");
            found.sheet.header = stars + baseName + stars + baseName + stars;
        }
        return found;
    }
    QFile file(found.file);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    found.sheet = parseLyric(decodeLrc(bytes), baseName);
    return found;
}

} // namespace zirbel::lyrics
