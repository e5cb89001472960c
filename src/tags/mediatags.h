#pragma once

#include <QString>

#include <optional>

// What any media file says about itself, whatever its format: the titles the desktop's
// media controls and the lyric search show. Read through TagLib from ID3v2 and ID3v1
// (one-byte text in the code page where it is valid GB18030), Vorbis comments (Ogg
// Vorbis, Opus, FLAC), MP4 atoms and APE tags.
namespace zirbel::tags {

struct MediaTags
{
    QString title;
    QString artist;
    QString album;
    qint64 lengthMs = 0; // 0 when the format does not tell
};

// The tags of the file at path; empty fields where it has none. A name that is not valid
// UTF-8 is found by its bytes. nullopt when path is no regular file or TagLib cannot read
// it as any format it knows.
std::optional<MediaTags> readMediaTags(const QString &path);

} // namespace zirbel::tags
