#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zirbel::platform {
namespace {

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
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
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

QString ExpandShortPath(const QString &path)
{
    return isOrdinaryFile(path) ? path : QString();
}

bool replaceFile(const QString &path, QByteArrayView bytes)
{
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
