#pragma once

#include <QList>
#include <QString>

#include <optional>

// The lyric a media file carries in its own tags: ID3v2's SYLT (synchronised lines, their
// times in milliseconds) or USLT, the Vorbis comments LYRICS and UNSYNCEDLYRICS (Ogg
// Vorbis, Opus, FLAC), MP4's ©lyr and APE's LYRICS, all read through TagLib.
namespace zirbel::tags {

struct SyncedLine
{
    quint32 ms = 0;
    QString text;
};

// Synchronised lines as LRC text: "[mm:ss.xx]" and the text, one line each, in their
// order. Line breaks inside a text are left out, and so are lines without text; times
// beyond 99:59.99 are written as that.
QString lrcOfSyncedLines(const QList<SyncedLine> &lines);

// The lyric inside the tags of the file at path: a synchronised one (as LRC text) first,
// else LYRICS (ID3v2's USLT, the Vorbis comment, MP4's ©lyr), else UNSYNCEDLYRICS.
// nullopt when the file holds none, is no regular file or is no format TagLib reads.
std::optional<QString> readEmbeddedLyric(const QString &path);

} // namespace zirbel::tags
