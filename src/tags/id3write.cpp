#include "tags/id3write.h"

#include "platform/textcodec.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zirbel::tags {
namespace {

// The frames in the order they are written, with the entry each one carries.
constexpr struct
{
    const char *id;
    Id3v2Field entry;
} kWrittenFrames[] = {
    {"TRCK", Id3v2Track},     {"TENC", Id3v2EncodedBy},      {"WXXX", Id3v2Url},
    {"TCOP", Id3v2Copyright}, {"TOPE", Id3v2FirstPerformer}, {"TCOM", Id3v2Composer},
    {"TCON", Id3v2Genre},     {"COMM", Id3v2Comment},        {"TYER", Id3v2Year},
    {"TALB", Id3v2Album},     {"TPE1", Id3v2Artist},         {"TIT2", Id3v2Title},
};

// The size field declares 11 bytes more than the frames take.
constexpr qint64 kSizeFieldExtra = 11;
constexpr qint64 kLargestSyncsafe = 0x0FFFFFFF;

// The old content is copied in pieces of this size.
constexpr qint64 kCopyChunk = 1024 * 1024;

void appendBigEndian(QByteArray &out, quint32 value)
{
    out.append(char(value >> 24 & 0xFF));
    out.append(char(value >> 16 & 0xFF));
    out.append(char(value >> 8 & 0xFF));
    out.append(char(value & 0xFF));
}

void appendSyncsafe(QByteArray &out, quint32 value)
{
    out.append(char(value >> 21 & 0x7F));
    out.append(char(value >> 14 & 0x7F));
    out.append(char(value >> 7 & 0x7F));
    out.append(char(value & 0x7F));
}

// The bytes of one frame's content after its encoding byte.
QByteArray frameContent(Id3v2Field entry, const QString &value)
{
    QByteArray content;
    if (entry == Id3v2Url)
        content.append('\0'); // the end of an empty description
    else if (entry == Id3v2Comment)
        content.append("eng", 3).append('\0'); // language, end of an empty description
    return content + platform::toAnsi(value);
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString describe(const QString &what, const QFileDevice &file)
{
    return what + QStringLiteral(" \"") + file.fileName() + QStringLiteral("\": ") +
           file.errorString();
}

bool syncToDisk(QFile &file)
{
    return file.flush() && ::fsync(file.handle()) == 0;
}

// Makes a rename in folder durable; a folder that cannot be synced costs only that.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Copies the bytes [begin, end) of in to out, a piece at a time.
bool copyRange(QFile &in, qint64 begin, qint64 end, QFile &out, QString *error)
{
    if (begin >= end)
        return true;
    if (!in.seek(begin)) {
        setError(error, describe(QStringLiteral("cannot seek in"), in));
        return false;
    }
    QByteArray buffer;
    for (qint64 left = end - begin; left > 0;) {
        buffer = in.read(qMin(left, kCopyChunk));
        if (buffer.isEmpty()) {
            setError(error, describe(QStringLiteral("cannot read"), in));
            return false;
        }
        if (out.write(buffer) != buffer.size()) {
            setError(error, describe(QStringLiteral("cannot write"), out));
            return false;
        }
        left -= buffer.size();
    }
    return true;
}

// Writes the new file to temp; the media file is only read.
bool writeNewFile(QFile &media, QFile &temp, mode_t mode, const Id3v2Fields &v2,
                  const Id3v1Fields &v1, QString *error)
{
    bool positionOk = false;
    const qint64 position = v2[Id3v2OldTagPosition].trimmed().toLongLong(&positionOk);
    if (!positionOk || position < 1) {
        setError(error, QStringLiteral("old-tag position \"%1\" is not 1 or more")
                            .arg(v2[Id3v2OldTagPosition]));
        return false;
    }
    const QByteArray tag = v2[Id3v2Write] == QLatin1String("1") ? renderId3v2(v2) : QByteArray();
    if (tag.size() - kId3v2HeaderSize + kSizeFieldExtra > kLargestSyncsafe) {
        setError(error, QStringLiteral("the ID3v2 tag is too large"));
        return false;
    }
    if (!media.open(QIODevice::ReadOnly)) {
        setError(error, describe(QStringLiteral("cannot open"), media));
        return false;
    }
    qint64 keptEnd = media.size();
    if (v1[Id3v1Found] == QLatin1String("1"))
        keptEnd -= kId3v1BlockSize;
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        setError(error, describe(QStringLiteral("cannot create"), temp));
        return false;
    }
    if (temp.write(tag) != tag.size()) {
        setError(error, describe(QStringLiteral("cannot write"), temp));
        return false;
    }
    if (!copyRange(media, position - 1, keptEnd, temp, error))
        return false;
    if (v1[Id3v1Write] == QLatin1String("1")) {
        const QByteArray block = renderId3v1(v1);
        if (temp.write(block) != block.size()) {
            setError(error, describe(QStringLiteral("cannot write"), temp));
            return false;
        }
    }
    // The mode bits as they stand, not as QFile reports them for the current user.
    if (::fchmod(temp.handle(), mode & 07777) != 0) {
        setError(error, QStringLiteral("cannot set the permissions of \"%1\": %2")
                            .arg(temp.fileName(), QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    if (!syncToDisk(temp)) {
        setError(error, describe(QStringLiteral("cannot flush"), temp));
        return false;
    }
    return true;
}

} // namespace

QByteArray renderId3v2(const Id3v2Fields &v2)
{
    QByteArray frames;
    for (const auto &frame : kWrittenFrames) {
        const QByteArray content = frameContent(frame.entry, v2[frame.entry]);
        frames.append(frame.id, 4);
        appendBigEndian(frames, quint32(1 + content.size()));
        frames.append(3, '\0'); // flags, encoding 00 (code page)
        frames.append(content);
    }
    QByteArray tag("ID3\x03\x00\x00", 6);
    appendSyncsafe(tag, quint32(frames.size() + kSizeFieldExtra));
    return tag + frames;
}

bool WriteID3(const QString &path, const Id3v2Fields &v2, const Id3v1Fields &v1, QString *error)
{
    setError(error, QString());
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    // Through a symbolic link the file it points to is rewritten; the link stays.
    const QString target = info.isSymLink() ? info.canonicalFilePath() : path;
    struct stat status = {};
    if (::stat(QFile::encodeName(target).constData(), &status) != 0) {
        setError(error, QStringLiteral("cannot read the attributes of \"%1\": %2")
                            .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }

    QFile media(target);
    QFile temp(target + QLatin1String(kId3TempSuffix));
    bool ok = writeNewFile(media, temp, status.st_mode, v2, v1, error);
    const bool created = temp.isOpen(); // a failure before that leaves any old file alone
    media.close();
    temp.close();
    // rename() replaces the media file in one step: it is either the old or the new file.
    if (ok && std::rename(QFile::encodeName(temp.fileName()).constData(),
                          QFile::encodeName(target).constData()) != 0) {
        setError(error,
                 QStringLiteral("cannot rename \"%1\" to \"%2\": %3")
                     .arg(temp.fileName(), target, QString::fromLocal8Bit(std::strerror(errno))));
        ok = false;
    }
    if (!ok) {
        if (created)
            temp.remove();
        return false;
    }
    syncFolder(QFileInfo(target).absolutePath());
    return true;
}

} // namespace zirbel::tags
