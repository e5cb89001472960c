#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>

// The ID3v1 tag: the 128-byte block at the very end of an MP3 file.
//
//   offset  0   3  "TAG"
//   offset  3  30  title      text fields are code-page bytes; written padded with
//   offset 33  30  artist     spaces, read padded with spaces or NUL bytes
//   offset 63  30  album
//   offset 93   4  year
//   offset 97  30  comment    (the last two bytes carry no track number for us)
//   offset 127  1  genre byte, an index into id3Genres()
namespace zirbel::tags {

// The texts through which the reader, the writer and the tag editor exchange the tag.
enum Id3v1Field : int {
    Id3v1Title = 0,
    Id3v1Artist = 1,
    Id3v1Album = 2,
    Id3v1Year = 3,
    Id3v1Comment = 4,
    Id3v1Genre = 5, // genre index as decimal text
    Id3v1Found = 6, // "1" when the last read found a tag, otherwise "0"
    Id3v1Write = 7, // "1" when the next write is to end the file with a tag
};
using Id3v1Fields = std::array<QString, 8>;

constexpr qsizetype kId3v1BlockSize = 128;

// The longest leading part of text that takes at most n code-page bytes; a character is
// never split (it is dropped whole when only part of it would fit). With pad the result
// is filled up with spaces to exactly n bytes. n below 1 gives an empty text.
QString fitBytes(const QString &text, qsizetype n, bool pad);

// Parses one 128-byte block into entries 0 to 6. A block that is not 128 bytes or does
// not start with "TAG" only sets entry 6 to "0"; false then. A genre byte above 147
// reads as 12 ("Other").
bool parseId3v1(QByteArrayView block, Id3v1Fields &fields);

// The 128-byte block of entries 0 to 5. Each text field is fitted with fitBytes (pad
// true), so the block always has its full size whatever the entries hold; a genre that
// is not a number from 0 to 147 is written as 12 ("Other").
QByteArray renderId3v1(const Id3v1Fields &fields);

// Fills entries 0 to 6 from the tag at the end of the file at path. A missing or
// unreadable file, one shorter than 128 bytes or one without "TAG" there only sets
// entry 6 to "0"; the other entries are left as they are. Entry 7 is never touched.
void readId3v1(const QString &path, Id3v1Fields &fields);

} // namespace zirbel::tags
