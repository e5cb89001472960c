#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>

class QIODevice;

// The ID3v2 tag at the start of an MP3 file, as the tag editor reads it.
//
//   offset 0   3  "ID3"
//   offset 3   2  version (2, 3 or 4) and revision
//   offset 5   1  flags: unsynchronisation, extended header, (2.4) footer
//   offset 6   4  size S of the tag area after the header, syncsafe (7 bits a byte)
//   offset 10     frames, then padding (zero bytes); a 2.4 footer of 10 bytes after them
//
// The tag is parsed by TagLib: versions 2.2 (three-letter frame IDs), 2.3 and 2.4,
// unsynchronisation of the whole tag or of single frames, extended headers, compressed
// frames and data-length indicators. Every frame TagLib does not know is stepped over.
namespace zirbel::tags {

// The texts through which the reader, the writer and the tag editor exchange the tag.
enum Id3v2Field : int {
    Id3v2Track = 0,           // TRCK
    Id3v2Title = 1,           // TIT2
    Id3v2Artist = 2,          // TPE1
    Id3v2Album = 3,           // TALB
    Id3v2Year = 4,            // TYER (v2.4: TDRC)
    Id3v2Comment = 5,         // COMM with an empty description
    Id3v2Composer = 6,        // TCOM
    Id3v2FirstPerformer = 7,  // TOPE
    Id3v2Copyright = 8,       // TCOP
    Id3v2Url = 9,             // WXXX with an empty description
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
// with a complete header ("ID3", a version, flags and four size bytes below 80 hex).
int id3v2DeclaredSize(QByteArrayView bytes);

// Where the ID3v2 tags at the start of a file end.
struct Id3v2Extent
{
    qint64 tagEnd = 0; // the end of the first tag: header, area and a 2.4 footer
    qint64 keptAt = 0; // the first byte a rewrite keeps: the end of every tag that follows
                       // the first at once (a faulty writer's second tag), and for a tag
                       // whose area reaches 11 bytes past its frames into other bytes
                       // (how the player's earlier rewrite declared its size) the end of
                       // those frames
};

// The extent of the tags at the start of device (read from offset 0; 0 and 0 without a tag).
// Never beyond the device's size.
Id3v2Extent id3v2Extent(QIODevice &device);

// The first tag's bytes, header to its end, from the start of a file's bytes; empty without
// a tag. Cut off where bytes end.
QByteArray id3v2TagBytes(QByteArrayView bytes);

// Parses the tag at the start of bytes (the file's first bytes, as many of them as are
// at hand) into entries 0 to 12 and returns the old-tag position: the 1-based position
// of the first byte a rewrite keeps (Id3v2Extent::keptAt + 1), kNoId3v2Tag without a tag.
//
// Without a tag only entry 12 is set ("0"). With one, entries 0 to 11 are set, empty for
// a frame that is not there, and entry 12 is "1". Of two frames of one ID the first gives
// the value; one-byte text (encoding 0) is the code page where it is valid GB18030.
int parseId3v2(QByteArrayView bytes, Id3v2Fields &fields);

// Reads the tag of the file at path with parseId3v2 and returns its old-tag position.
// A missing or unreadable file, or one of 20 bytes or fewer, has no tag. At most the
// tags' bytes are read, and never more than the file holds.
int readId3v2(const QString &path, Id3v2Fields &fields);

// The first tag's bytes of the file at path (what id3v2TagBytes gives); empty without one.
QByteArray readId3v2Tag(const QString &path);

} // namespace zirbel::tags
