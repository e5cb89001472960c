#pragma once

#include "tags/id3v1.h"
#include "tags/id3v2.h"

#include <QByteArray>
#include <QString>

// Writing the tags back: an ID3v2.3 tag of twelve text frames at the front, the file's
// old content after it, and optionally the 128-byte ID3v1 block at the end.
//
//   "ID3" 03 00 00, size D (syncsafe), then TRCK TENC WXXX TCOP TOPE TCOM TCON COMM
//   TYER TALB TPE1 TIT2, each: ID (4), size (4, big-endian), flags 00 00, encoding 00,
//   the value's code-page bytes (WXXX: 00 first, COMM: "eng" 00 first).
//
// D declares 11 bytes more than the frames take, so the tag area as the header states
// it takes in the first 11 bytes of the kept content; parseId3v2 returns D as the
// old-tag position, which makes a second rewrite keep exactly what followed the frames.
namespace zirbel::tags {

// The text of the message box the tag editor shows when a rewrite failed.
inline constexpr char kWriteId3FailedMessage[] = "修改不成功，文件正被使用或读取出错！";

// Appended to the media file's path: the file a rewrite writes before it replaces it.
inline constexpr char kId3TempSuffix[] = ".Temp.Mp3Bak";

// The ID3v2.3 tag of entries 0 to 11: header and the twelve frames, no padding.
QByteArray renderId3v2(const Id3v2Fields &v2);

// Rewrites the MP3 file at path: the tag of renderId3v2 when entry 13 of v2 is "1", the
// old content from the old-tag position (entry 14) on, without the last 128 bytes when
// entry 6 of v1 is "1", and the ID3v1 block when entry 7 of v1 is "1". Neither array is
// changed.
//
// The new file is written beside the media file under path + kId3TempSuffix, flushed to
// the disk and renamed over the media file in one step with the media file's permission
// bits, so a failure at any point leaves the media file as it was; the temporary file
// is removed then. The old content is copied in pieces, never held whole in memory. A
// symbolic link is followed: the file it points to is rewritten, the link stays.
//
// Returns false without an error text when path is empty or names no file, and false
// with *error set to the reason (for a log; the user is shown kWriteId3FailedMessage)
// when the rewrite failed.
//
// When the file is the medium that is playing, the caller releases it beforehand (the
// medium is stopped and closed) and starts playback again afterwards unless it was
// paused; this function does not know about the player.
bool WriteID3(const QString &path, const Id3v2Fields &v2, const Id3v1Fields &v1,
              QString *error = nullptr);

} // namespace zirbel::tags
