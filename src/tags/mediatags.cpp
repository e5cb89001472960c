/*
 * Opens the file through openMediaFile with audio properties and copies the generic title, artist
 * and album, each trimmed, plus the length into a MediaTags.
 */
#include "tags/mediatags.h"

#include "tags/taglibtext.h"

#include <taglib/audioproperties.h>
#include <taglib/tag.h>

namespace zirbel::tags {

std::optional<MediaTags> readMediaTags(const QString &path)
{
    const TagLib::FileRef file = openMediaFile(path, true);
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
