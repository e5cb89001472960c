/*
 * Small helpers shared by the tests: paths from the environment that ctest sets, whole-file reads
 * and writes, a sorted listing of a tree, and running an outside tool to its end.
 */
#include "support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

namespace zirbel::test {

QString sourceDir()
{
    return qEnvironmentVariable("ZIRBEL_SOURCE_DIR");
}

QString programDir()
{
    return qEnvironmentVariable("ZIRBEL_PROGRAM_DIR");
}

QString dataPath(const QString &relative)
{
    return sourceDir() + QStringLiteral("/tests/data/") + relative;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // An unreadable file and an empty one both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // Sorting makes listings compare equal whatever order the file system gives.
    files.sort();
    return files;
}

bool runTool(const QString &program, const QStringList &arguments, QByteArray *output,
             int timeoutMs)
{
    QProcess process;
    // Without output, the tool's stderr goes to the test's own stderr; with output, stderr is kept
    // apart from the captured stdout.
    process.setProcessChannelMode(output ? QProcess::SeparateChannels
                                         : QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        // A tool that hangs or never starts is killed and waited for before the QProcess goes, and
        // the call returns false.
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace zirbel::test
