#pragma once

#include "tags/id3v1.h"
#include "tags/id3v2.h"

#include <QByteArray>
#include <QString>

// Writing the tags back: the ID3v2 tag at the front with the editor's twelve fields set in
// it and every other frame kept, the file's audio after it, and optionally the 128-byte
// ID3v1 block at the end.
//
// TagLib renders the tag; the file is written here, streamed through a temporary file.
// The tag keeps its version when it is 2.3 or 2.4 (TagLib would drop the frames 2.3 has no
// place for, RVA2, TSST, TMOO, TDRL, ...); a 2.2 tag, whose three-letter IDs TagLib cannot
// write, and a new tag are 2.3. A field that is the same as the tag holds (after the
// editor's byte limit) leaves its frame alone; a changed one replaces its frame, in
// encoding 0 when it is plain ASCII and in UTF-16 with a byte-order mark otherwise, and an
// empty one removes it. 1,024 zero bytes of padding follow the frames.
namespace zirbel::tags {

// The text of the message box the tag editor shows when a rewrite failed.
inline constexpr char kWriteId3FailedMessage[] = "修改不成功，文件正被使用或读取出错！";

// Appended to the media file's path: the file a rewrite writes before it replaces it.
inline constexpr char kId3TempSuffix[] = ".Temp.Mp3Bak";

// The tag of entries 0 to 11 made from the old tag (its bytes, header to its end; empty for
// a new tag): the frames of the changed fields replaced, every other frame kept.
QByteArray renderId3v2(const Id3v2Fields &v2, QByteArrayView oldTag = {});

// Rewrites the MP3 file at path: the tag of renderId3v2 when entry 13 of v2 is "1", made
// from baseTag when given (the tag of the dialog's opening, for Undo) and else from the
// file's own tag; the file's content after its ID3v2 tags (as id3v2Extent finds them when
// the file is written), without the last 128 bytes when entry 6 of v1 is "1"; and the
// ID3v1 block when entry 7 of v1 is "1". Neither array is changed.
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
bool writeId3(const QString &path, const Id3v2Fields &v2, const Id3v1Fields &v1,
              QString *error = nullptr, const QByteArray *baseTag = nullptr);

} // namespace zirbel::tags
