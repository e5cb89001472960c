#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zirbel::test {

// The repository (ZIRBEL_SOURCE_DIR) and the built program folder (ZIRBEL_PROGRAM_DIR),
// as ctest passes them.
QString sourceDir();
QString programDir();

// A fixture file under tests/data/.
QString dataPath(const QString &relative);

QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);

// Runs a program to its end; true when it exited with 0. Its standard output goes to
// *output when given.
bool runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr,
             int timeoutMs = 60000);

} // namespace zirbel::test
