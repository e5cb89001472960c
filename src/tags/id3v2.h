#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>

// The ID3v2 tag at the start of an MP3 file, as the tag editor reads it.
//
//   offset 0   3  "ID3"
//   offset 3   2  version (3 or 4) and revision
//   offset 5   1  flags (not looked at)
//   offset 6   4  size S of the tag area after the header, syncsafe (7 bits a byte)
//   offset 10     frames: ID (4), size (4: plain big-endian in 2.3, syncsafe in 2.4),
//                 flags (2), then the content; padding (zero bytes) after the last one
//
// Only twelve frames are taken; every other frame is stepped over by its size.
namespace zirbel::tags {

// The texts through which the reader, the writer and the tag editor exchange the tag.
enum Id3v2Field : int {
    Id3v2Track = 0,           // TRCK
    Id3v2Title = 1,           // TIT2
    Id3v2Artist = 2,          // TPE1
    Id3v2Album = 3,           // TALB
    Id3v2Year = 4,            // TYER
    Id3v2Comment = 5,         // COMM
    Id3v2Composer = 6,        // TCOM
    Id3v2FirstPerformer = 7,  // TOPE
    Id3v2Copyright = 8,       // TCOP
    Id3v2Url = 9,             // WXXX
    Id3v2EncodedBy = 10,      // TENC
    Id3v2Genre = 11,          // TCON: the genre index as decimal text after a read
    Id3v2Found = 12,          // "1" when the last read found a tag, otherwise "0"
    Id3v2Write = 13,          // "1" when the next write is to write a tag
    Id3v2OldTagPosition = 14, // decimal text, the result of parseId3v2
    Id3v2Path = 15,           // the file the values belong to
};
using Id3v2Fields = std::array<QString, 16>;

constexpr qsizetype kId3v2HeaderSize = 10;

// The old-tag position of a file without an ID3v2 tag: a rewrite keeps the file whole.
constexpr int kNoId3v2Tag = 1;

// The size S of the tag area that a header declares, or -1 when bytes does not start
// with a complete header ("ID3" and ten bytes).
int id3v2DeclaredSize(QByteArrayView bytes);

// Parses the tag at the start of bytes (the file's first bytes, as many of them as are
// at hand) into entries 0 to 12 and returns the old-tag position: the 1-based file
// position from which a rewrite keeps the old content. That is S for a tag (a rewrite
// keeps the last 11 bytes of the declared area, which for our own tags are the first
// 11 bytes after the frames), and kNoId3v2Tag without one.
//
// Without a tag only entry 12 is set ("0"). With one, entries 0 to 11 are set, empty
// for a frame that was not met, and entry 12 is "1". Frames are read only inside the
// declared area and inside bytes; the walk stops at the first unknown frame ID (the
// padding) or at a frame that does not fit, keeping what was read before it.
int parseId3v2(QByteArrayView bytes, Id3v2Fields &fields);

// Reads the tag of the file at path with parseId3v2 and returns its old-tag position.
// A missing or unreadable file, or one of 20 bytes or fewer, has no tag. At most the
// declared tag area is read, and never more than the file holds.
int ReadID3v2(const QString &path, Id3v2Fields &fields);

} // namespace zirbel::tags
