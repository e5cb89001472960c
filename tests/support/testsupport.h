#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

namespace zirbel::test {

// The repository (ZIRBEL_SOURCE_DIR) and the built program folder (ZIRBEL_PROGRAM_DIR),
// as ctest passes them.
QString sourceDir();
QString programDir();

// A fixture file under tests/data/.
QString dataPath(const QString &relative);

QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);

// Every file under folder (hidden ones included), relative to it, sorted.
QStringList filesUnder(const QString &folder);

// Runs a program to its end; true when it exited with 0. Its standard output goes to
// *output when given.
bool runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr,
             int timeoutMs = 60000);

} // namespace zirbel::test

// Readable failures: texts print as UTF-8.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '{';
    for (const QString &text : list)
        *out << " \"" << text.toStdString() << '"';
    *out << " }";
}
inline std::ostream &operator<<(std::ostream &out, const QString &text)
{
    return out << text.toStdString();
}
QT_END_NAMESPACE
