#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace zirbel::lyrics {

// What the lyric window shows for one LRC text: the header line (title,
// "-----", artist) and the timed lines, each a time tag directly followed by a non-empty
// text, in ascending order of their time key.
struct LyricSheet
{
    QString header;
    QStringList lines;
    // The lines of a lyric text without any timing (from a medium's tags), shown under
    // the header as they come while the highlight stays on the header. Empty for LRC.
    QStringList untimed;
};

// The entries the LRC grammar yields for a text, sorted by time key: time tags with the
// text they received, and every other tag bare (headers such as [ti:...] and [ar:...]
// included). Text before the first "[" is ignored, and so is text on a line that does
// not start with a tag. A "[" with no "]" after it ends parsing: it and everything after
// it are dropped.
//
// Besides [mm:ss] and [mm:ss.xx], time tags with one-digit minutes (given a leading "0")
// and with three digits of fraction take text. The last [offset:n] tag (milliseconds,
// positive shows the lines earlier) moves every time tag before the sort.
QStringList lrcEntries(const QString &text);

// A time tag: "[", one or two digits of minutes, ":", two digits of seconds, optionally
// "." and two or three digits of fraction, "]".
bool isTimeTag(QStringView tag);

// The entry with its time tag moved by deltaMs, written in the form it had (two digits
// of minutes, the same number of fraction digits), kept within 00:00 and 99:59.
// Entries without a two-digit-minute time tag come back unchanged.
QString shiftTimeTag(const QString &entry, qint64 deltaMs);

// The time key of an entry: its characters 2 to 6 (mm:ss after the "["). Keys compare
// as text by character code; hundredths never take part.
QString lrcTimeKey(const QString &entry);

// Parses an LRC text and builds the header: the title from the last [ti: entry (else
// baseName, the media file's name without folder and extension), the artist from the
// last [ar: entry (else "未知歌手"). Both header entries and every entry without text
// after its tag are dropped from the lines.
LyricSheet parseLyric(const QString &text, const QString &baseName);

// The text of LRC file bytes, decoded as every text file from other programs is
// (platform::decodeText: a byte-order mark, else valid UTF-8, else the code page).
QString decodeLrc(QByteArrayView bytes);

} // namespace zirbel::lyrics
