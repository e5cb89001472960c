/*
 * Rewrites an MP3's tags with writeId3 and, when the file is the current medium, releases that
 * medium first and resumes it afterwards. Resume runs even after a failed write, so playback comes
 * back whatever the outcome.
 */
#include "tags/tagupdate.h"

#include "tags/id3write.h"

#include <QFileInfo>

namespace zirbel::tags {

bool updateTags(const QString &path, const Id3v2Fields &v2, const Id3v1Fields &v1,
                const PlayingMedium &medium,
                const std::function<void(const QString &reason)> &reportFailure,
                const QByteArray *baseTag)
{
    // The path is checked before the medium is touched, so a bad path never stops playback.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    // Linux file names are case-sensitive: only the very same path is the playing file.
    const bool inUse = !medium.currentPath.isEmpty() && path == medium.currentPath;
    if (inUse && medium.release)
        medium.release();
    QString error;
    const bool written = writeId3(path, v2, v1, &error, baseTag);
    if (!written && reportFailure)
        reportFailure(error);
    if (inUse && medium.resume)
        medium.resume();
    return written;
}

} // namespace zirbel::tags
