/*
 * Fills a fresh temporary folder with copies of the built executable, its tag module and the skin
 * tree, so a test runs the player from a folder it may change freely; m_valid records whether
 * every copy succeeded.
 */
#include "support/programfolder.h"

#include "support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace zirbel::test {
namespace {

bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // Maps each entry below from to the same relative place below to:
        // ".../skins/blue/skin.ini" becomes to + "/blue/skin.ini".
        const QString target = to + source.mid(from.size());
        const bool ok = it.fileInfo().isDir() ? QDir().mkpath(target) : QFile::copy(source, target);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

ProgramFolder::ProgramFolder()
{
    const QString built = programDir();
    // The && chain stops at the first step that fails and leaves m_valid false.
    m_valid = m_dir.isValid() && QFile::copy(built + QStringLiteral("/zirbel"), executable()) &&
              QFile::copy(built + QStringLiteral("/zirbel-tags.so"),
                          path() + QStringLiteral("zirbel-tags.so")) &&
              copyTree(built + QStringLiteral("/skins"), path() + QStringLiteral("skins"));
}

QString ProgramFolder::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString ProgramFolder::executable() const
{
    return path() + QStringLiteral("zirbel");
}

bool ProgramFolder::writeOptions(const QByteArray &iniText) const
{
    return writeFile(file(QStringLiteral("option.ini")), iniText);
}

} // namespace zirbel::test
