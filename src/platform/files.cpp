#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <unistd.h>

namespace zirbel::platform {
namespace {

bool existsAt(const QByteArray &path)
{
    struct stat status = {};
    return ::lstat(path.constData(), &status) == 0;
}

// A name as read with U+FFFD for unreadable bytes, each run of them as one: readers differ
// in how many they make of a cut multi-byte sequence (QFile::decodeName, QUrl).
QString unreadablesJoined(QString name)
{
    const QString two(2, QChar::ReplacementCharacter);
    while (name.contains(two))
        name.replace(two, QString(QChar::ReplacementCharacter));
    return name;
}

// The entry of a folder whose name Qt reads as name, the first in byte order; empty when
// none does.
QByteArray entryReadAs(const QByteArray &folder, const QString &name)
{
    const QString wanted = unreadablesJoined(name);
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(
        ::opendir(folder.isEmpty() ? "." : folder.constData()), &::closedir);
    if (!dir)
        return {};
    QByteArray found;
    while (const dirent *item = ::readdir(dir.get())) {
        const QByteArray entry(item->d_name);
        if (unreadablesJoined(QFile::decodeName(entry)) == wanted &&
            (found.isEmpty() || entry < found))
            found = entry;
    }
    return found;
}

// fileSystemPath for a path that names nothing as QFile::encodeName makes it.
QByteArray lookUpUnreadableNames(const QString &path)
{
    QByteArray resolved = path.startsWith(QLatin1Char('/')) ? QByteArray("/") : QByteArray();
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        QByteArray name = QFile::encodeName(part);
        if (part.contains(QChar::ReplacementCharacter) && !existsAt(resolved + name)) {
            name = entryReadAs(resolved, part);
            if (name.isEmpty())
                return QFile::encodeName(path);
        }
        resolved += name;
        if (i + 1 < parts.size())
            resolved += '/';
    }
    return resolved;
}

bool isOrdinary(const QFileInfo &info)
{
    return !info.fileName().startsWith(QLatin1Char('.')) && info.isFile();
}

// The common case without wildcards, straight to stat(): the playlist asks this for every
// entry it reads or shows.
bool isOrdinaryPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (path.size() > slash + 1 && path[slash + 1] == QLatin1Char('.'))
        return false;
    struct stat status = {};
    return ::stat(fileSystemPath(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

QString programFolder()
{
    QString folder = QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool isOrdinaryFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QStringView name = QStringView(path).sliced(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?')))
        return !name.isEmpty() && isOrdinaryPath(path);

    const QFileInfo info(path);

    QDir folder = info.dir();
    folder.setNameFilters({name.toString()});
    folder.setFilter(QDir::Files | QDir::System);
    const QFileInfoList matches = folder.entryInfoList();
    for (const QFileInfo &match : matches) {
        if (isOrdinary(match))
            return true;
    }
    return false;
}

namespace {

// A folder is listed for the paths in it when at least this many share it, and given up
// for stat() when it holds more than kEntriesPerPath entries for each of them: a big
// folder read whole for a few names costs more than their stat() calls.
constexpr qsizetype kListedFrom = 8;
constexpr qsizetype kEntriesPerPath = 32;

// The entries of a folder (its path in bytes, ending in "/") with the types its listing
// gives (DT_REG, DT_DIR, DT_LNK, DT_UNKNOWN, ...); nothing when it cannot be listed or
// holds more than limit entries.
std::optional<QHash<QByteArray, unsigned char>> listedTypes(const QByteArray &folder,
                                                            qsizetype limit)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.constData()), &::closedir);
    if (!dir)
        return std::nullopt;
    QHash<QByteArray, unsigned char> types;
    while (const dirent *item = ::readdir(dir.get())) {
        if (types.size() >= limit)
            return std::nullopt;
        types.insert(QByteArray(item->d_name), item->d_type);
    }
    return types;
}

// areOrdinaryFiles for the paths at `indices`, all of them in `folder` (ending in "/"),
// none hidden, none with a wildcard, a NUL or an unreadable name.
void answerInFolder(QStringView folder, const QList<qsizetype> &indices, const QStringList &paths,
                    QList<bool> &answers)
{
    const auto statEach = [&] {
        for (const qsizetype i : indices)
            answers[i] = isOrdinaryPath(paths[i]);
    };
    const std::optional<QHash<QByteArray, unsigned char>> types =
        indices.size() < kListedFrom
            ? std::nullopt
            : listedTypes(QFile::encodeName(folder.toString()), indices.size() * kEntriesPerPath);
    if (!types) {
        statEach();
        return;
    }
    bool confirmed = false;
    for (const qsizetype i : indices) {
        // QFile::encodeName's bytes of the name alone.
        const QByteArray name = QStringView(paths[i]).sliced(folder.size()).toLocal8Bit();
        const unsigned char type = types->value(name, DT_UNKNOWN);
        if (type == DT_LNK || type == DT_UNKNOWN) {
            answers[i] = isOrdinaryPath(paths[i]);
        } else if (type == DT_REG && !confirmed) {
            // The first file the listing calls regular is asked with stat() too: a folder
            // that can be listed but not searched lists files that nothing can open.
            if (!isOrdinaryPath(paths[i])) {
                statEach();
                return;
            }
            confirmed = true;
            answers[i] = true;
        } else {
            answers[i] = type == DT_REG;
        }
    }
}

} // namespace

QList<bool> areOrdinaryFiles(const QStringList &paths)
{
    QList<bool> answers(paths.size(), false);
    QHash<QStringView, QList<qsizetype>> byFolder;
    // A list's entries mostly come folder by folder: the folder of the entry before is
    // found again without hashing.
    QStringView lastFolder;
    QList<qsizetype> *lastIndices = nullptr;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString &path = paths[i];
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QStringView name = QStringView(path).sliced(slash + 1);
        if (slash < 0 || name.isEmpty() || name.startsWith(QLatin1Char('.')) ||
            name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')) ||
            path.contains(QChar(0)) || path.contains(QChar::ReplacementCharacter)) {
            answers[i] = isOrdinaryFile(path);
            continue;
        }
        const QStringView folder = QStringView(path).first(slash + 1);
        if (!lastIndices || folder != lastFolder) {
            lastFolder = folder;
            lastIndices = &byFolder[folder];
        }
        lastIndices->append(i);
    }
    for (auto folder = byFolder.cbegin(); folder != byFolder.cend(); ++folder)
        answerInFolder(folder.key(), folder.value(), paths, answers);
    return answers;
}

QByteArray fileSystemPath(const QString &path)
{
    QByteArray encoded = QFile::encodeName(path);
    if (!path.contains(QChar::ReplacementCharacter) || existsAt(encoded))
        return encoded;
    return lookUpUnreadableNames(path);
}

QString expandShortPath(const QString &path)
{
    return isOrdinaryFile(path) ? path : QString();
}

namespace {

// True when the file at path holds exactly bytes.
bool holds(const QString &path, QByteArrayView bytes)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != bytes.size())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

} // namespace

bool replaceFile(const QString &path, QByteArrayView bytes)
{
    // A file that holds the bytes already is left alone: start-up and the exit write many
    // settings that did not change, and every rewrite waits for the disk.
    if (holds(path, bytes))
        return true;
    QSaveFile out(path);
    // Unbuffered, each write reaches the file at once: QSaveFile's commit would count
    // neither a short write nor a failure of the flush that closing makes, and would rename
    // a half file over the old one (a full disk does both).
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (out.write(bytes.data(), bytes.size()) != bytes.size() || ::fsync(out.handle()) != 0) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool renameNoReplace(const QString &from, const QString &to, QString *error)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    int result =
        ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // The file system cannot promise it: a link fails on an existing target as well.
        result = ::link(source.constData(), target.constData());
        if (result == 0 && ::unlink(source.constData()) != 0) {
            const int failure = errno;
            ::unlink(target.constData());
            errno = failure;
            result = -1;
        }
    }
    if (result != 0 && error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return result == 0;
}

bool moveToTrash(const QString &path)
{
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QStringLiteral("/Trash/");
    if (!QDir().mkpath(trash + QStringLiteral("files")) ||
        !QDir().mkpath(trash + QStringLiteral("info")))
        return false;
    return QFile::moveToTrash(path);
}

} // namespace zirbel::platform
