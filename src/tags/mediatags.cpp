#include "tags/mediatags.h"

#include "platform/files.h"
#include "tags/taglibtext.h"

#include <QFileInfo>

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <sys/stat.h>

namespace zirbel::tags {

std::optional<MediaTags> readMediaTags(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    useCodePageForOneByteText();
    const QByteArray name = platform::fileSystemPath(QFileInfo(path).absoluteFilePath());
    // Only regular files: a FIFO would block the reader forever.
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const TagLib::FileRef file(name.constData(), true, TagLib::AudioProperties::Average);
    if (file.isNull())
        return std::nullopt;
    MediaTags tags;
    if (const TagLib::Tag *tag = file.tag()) {
        tags.title = fromTagLib(tag->title()).trimmed();
        tags.artist = fromTagLib(tag->artist()).trimmed();
        tags.album = fromTagLib(tag->album()).trimmed();
    }
    if (const TagLib::AudioProperties *properties = file.audioProperties())
        tags.lengthMs = qMax(0, properties->lengthInMilliseconds());
    return tags;
}

} // namespace zirbel::tags
