#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <taglib/fileref.h>
#include <taglib/tstring.h>

// The bridge between TagLib's texts and the player's: TagLib's strings to and from Qt's,
// and the one reading of one-byte ID3 text (the "Latin-1" of ID3v2's encoding 0 and the
// fields of ID3v1), which other programs' Chinese files hold as code-page bytes; and the
// one way the player's TagLib readers open a media file.
namespace zirbel::tags {

// Whether bytes are GB18030 text: each character one of its one-, two- or four-byte forms.
// Plain ASCII is.
bool isCodePageText(QByteArrayView bytes);

// One-byte tag text, cut at its first NUL: the code page where the bytes are valid
// GB18030, else ISO-8859-1 (every byte a character), which is what such text means to
// every other reader.
QString oneByteText(QByteArrayView bytes);

// Makes TagLib read every one-byte ID3 text with oneByteText: ID3v2's encoding 0 and
// the ID3v1 block, the latter stripped of its filling spaces. Process-wide and done once;
// every TagLib reader of the player calls it before reading.
void useCodePageForOneByteText();

QString fromTagLib(const TagLib::String &text);
TagLib::String toTagLib(const QString &text);

// TagLib's reader of the media file at path, with one-byte text read as oneByteText and a
// name that is not valid UTF-8 found by its bytes. Null for an empty path, anything but a
// regular file (a FIFO would block the reader forever) and a file in no format TagLib
// knows. Without audio properties TagLib reads no more of the stream than the tags.
TagLib::FileRef openMediaFile(const QString &path, bool audioProperties);

} // namespace zirbel::tags
