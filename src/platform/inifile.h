#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// INI files in the manner of the classic private-profile functions: section headers in
// square brackets, "key=value" lines, names matched without regard to case, text in the
// ANSI code page (textcodec.h), CR LF line ends. Every call opens and closes the file;
// nothing is cached.
namespace zirbel::platform {

// The longest value a read returns, in code-page bytes (a 128-byte buffer with its NUL).
inline constexpr qsizetype kIniValueMaxBytes = 127;

// Reads section/key of the file:
//   - file, section or key missing -> "0" (the default text);
//   - key present with nothing after "=" -> "" (the empty value);
//   - a value of 128 bytes or more -> its first 127 bytes, never splitting a character;
//   - otherwise the value, trimmed of blanks, one pair of enclosing quotes removed.
QString readIni(const QString &file, const QString &section, const QString &key);

// Writes section/key = value, creating the file, the section and the key as needed.
// Every other line keeps its bytes and its place. The new file is written beside the
// old one under a temporary name and renamed over it, so a crash never leaves a
// half-written file; a key that holds the value already leaves the file untouched. A
// section, key or value holding a line break (CR or LF) cannot be one line and is not
// written. Returns false when the file could not be written; callers of the settings store
// ignore that, as a failed write goes unnoticed.
bool writeIni(const QString &file, const QString &section, const QString &key,
              const QString &value);

// The parse/render pair behind readIni and writeIni, on file content in memory.
// iniLookup gives the raw value bytes of the first matching key of the first matching
// section (trimmed, quotes removed, not yet cut), or nothing when there is none.
std::optional<QByteArray> iniLookup(QByteArrayView content, const QString &section,
                                    const QString &key);
QByteArray iniAssign(QByteArrayView content, const QString &section, const QString &key,
                     const QString &value);

// Typed readers of a value text. Each returns false and leaves target unchanged when the
// text cannot be converted.
//   integer: optional sign and decimal digits, blanks around; the empty value is 0.
//   boolean: "True"/"False" in any case, or an integer (0 false, else true); empty false.
//   real:    decimal text with "." as the point; the empty value is 0.
bool iniToInt(const QString &text, int &target);
bool iniToBool(const QString &text, bool &target);
bool iniToReal(const QString &text, double &target);

// Value texts as the writers store them: "True"/"False", and a real as a
// single-precision number converts to text ("10.5", "3885").
QString iniBoolText(bool value);
QString iniRealText(double value);

} // namespace zirbel::platform
