#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The "ANSI code page" of every file text the player reads or writes (option.ini,
// skin.ini, M3U lists, lyric.rml, LRC, ID3): GB18030. It reads every GBK file exactly
// as GBK does and can write every character, so no path or title is lost. Files carry
// no byte-order mark and no encoding declaration.
namespace zirbel::platform {

// Text to code-page bytes. Never fails: a lone surrogate becomes "?".
QByteArray toAnsi(const QString &text);

// Code-page bytes to text. A byte sequence that is not GB18030 becomes U+FFFD
// and decoding goes on with the next byte.
QString fromAnsi(QByteArrayView bytes);

// Number of code-page bytes of the text.
qsizetype ansiLength(const QString &text);

// Length in bytes of one code-page character starting at bytes[pos]: 1, 2 or 4
// (1 for a byte that starts no valid sequence, or a sequence cut by the end).
qsizetype ansiCharLength(QByteArrayView bytes, qsizetype pos);

// The text of a file another program may have written (M3U lists, LRC lyrics): a
// byte-order mark decides (UTF-8, UTF-16, UTF-32 or the code page's own, the mark
// dropped); else bytes that are valid UTF-8 and hold a byte outside ASCII are UTF-8; else
// the code page. Linux tools write UTF-8, the player's own files and older lists are in
// the code page.
QString decodeText(QByteArrayView bytes);

// The bytes of a text file the player writes for decodeText to read (M3U lists): the code
// page. Where those bytes happen to be valid UTF-8 as well ("路" is C2 B7, which UTF-8
// reads as "·"), decodeText would read another text, so the code page's byte-order mark
// goes first; every other text is written without one, as other programs expect.
QByteArray encodeText(const QString &text);

// The longest prefix of at most maxBytes bytes that ends on a character boundary.
QByteArrayView cutAnsi(QByteArrayView bytes, qsizetype maxBytes);

} // namespace zirbel::platform
