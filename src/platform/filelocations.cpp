/*
 * Works out where the player keeps its settings, skins and skin region caches. A writable program
 * folder that is not an installation holds everything (portable). Otherwise settings go to the
 * user's XDG config folder and region caches to the cache folder. Skins are then looked up first
 * in the user's data folder, then beside the program or in its share folder. prepare makes the
 * settings folder and seeds the option file from the shipped one.
 */
#include "platform/filelocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zirbel::platform {
namespace {

QString asFolder(QString path)
{
    // cleanPath drops a trailing slash except on the root. So "/opt/zirbel/" and "/opt/zirbel"
    // both become "/opt/zirbel/", and "/" stays "/".
    path = QDir::cleanPath(path);
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString baseFolder(const QString &value, const QString &home, const QString &fallback)
{
    // An empty or relative XDG value is ignored, as the XDG base directory rules require; home
    // plus the standard folder is used instead.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return asFolder(value);
    return asFolder(home + u'/' + fallback);
}

bool isFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

} // namespace

UserFolders UserFolders::resolve(const QString &home, const QString &configHome,
                                 const QString &cacheHome, const QString &dataHome)
{
    return {baseFolder(configHome, home, QStringLiteral(".config")),
            baseFolder(cacheHome, home, QStringLiteral(".cache")),
            baseFolder(dataHome, home, QStringLiteral(".local/share"))};
}

UserFolders UserFolders::fromEnvironment()
{
    // QDir::homePath() reads $HOME, and the password database when it is unset.
    return resolve(QDir::homePath(), qEnvironmentVariable("XDG_CONFIG_HOME"),
                   qEnvironmentVariable("XDG_CACHE_HOME"), qEnvironmentVariable("XDG_DATA_HOME"));
}

FileLocations FileLocations::portable(const QString &programFolder)
{
    FileLocations files;
    files.m_programFolder = asFolder(programFolder);
    files.m_settingsFolder = files.m_programFolder;
    files.m_skinsFolders = {files.m_programFolder + QStringLiteral("skins/")};
    return files;
}

FileLocations FileLocations::decide(const QString &programFolder, bool programFolderWritable,
                                    const UserFolders &user)
{
    FileLocations files = portable(programFolder);
    const QString folder = files.m_programFolder;
    // An installed program finds its skins in share/zirbel/ beside its bin/ folder; a
    // program folder that carries skins/ of its own is a portable one, wherever it stands
    // (a folder the user may write, even as root, is not taken for an installed program).
    const QString shared = asFolder(folder + QStringLiteral("../share/zirbel"));
    // A program in /usr/bin/ with /usr/share/zirbel/skins and no /usr/bin/skins counts as
    // installed, and home becomes /usr/share/zirbel/.
    const bool installed =
        !isFolder(folder + QStringLiteral("skins")) && isFolder(shared + QStringLiteral("skins"));
    if (programFolderWritable && !installed)
        return files;

    files.m_portable = false;
    files.m_settingsFolder = user.configHome + QStringLiteral("zirbel/");
    files.m_regionsFolder = user.cacheHome + QStringLiteral("zirbel/skins/");
    // A read-only portable folder still supplies option.ini and skins/, while settings move to the
    // user's folder.
    const QString home = installed ? shared : folder;
    files.m_shippedOptions = home + QStringLiteral("option.ini");
    const QFileInfo entry(folder +
                          QStringLiteral("../share/applications/org.zirbel.Zirbel.desktop"));
    // The shipped desktop entry is recorded only for an installation, and only when the file is
    // there.
    if (installed && entry.isFile())
        files.m_installedDesktopEntry = QDir::cleanPath(entry.absoluteFilePath());
    // The user's skins folder comes first, so its skins shadow shipped ones of the same name.
    files.m_skinsFolders = {user.dataHome + QStringLiteral("zirbel/skins/"),
                            home + QStringLiteral("skins/")};
    return files;
}

FileLocations FileLocations::forProgramFolder(const QString &programFolder)
{
    return decide(programFolder, QFileInfo(programFolder).isWritable(),
                  UserFolders::fromEnvironment());
}

QString FileLocations::skinsEntry(const QString &name) const
{
    for (const QString &folder : m_skinsFolders) {
        if (!name.isEmpty() && QFileInfo::exists(folder + name))
            return folder + name;
    }
    // An empty name, or a name found nowhere, gives a path in the last, shipped folder.
    return m_skinsFolders.value(m_skinsFolders.size() - 1) + name;
}

QString FileLocations::regionFile(const QString &skinName) const
{
    if (m_regionsFolder.isEmpty())
        return skinFolder(skinName) + QStringLiteral("rgn");
    return m_regionsFolder + skinName + QStringLiteral("/rgn");
}

bool FileLocations::regionFileOutdated(const QString &regionFile, const QString &maskFile) const
{
    const QFileInfo region(regionFile);
    if (!region.exists())
        return true;
    // Portable region files sit in the skin folder and are rebuilt only when missing, never for
    // age.
    if (m_regionsFolder.isEmpty())
        return false;
    const QFileInfo mask(maskFile);
    // A missing mask leaves an existing cache as it is.
    return mask.isFile() && mask.lastModified() > region.lastModified();
}

bool FileLocations::prepare() const
{
    if (m_portable)
        return true;
    if (!QDir().mkpath(m_settingsFolder))
        return false;
    const QString options = optionFile();
    // The copy is made only when the user has no option file yet, so their edits are never
    // overwritten.
    if (!QFileInfo::exists(options) && QFileInfo(m_shippedOptions).isFile() &&
        QFile::copy(m_shippedOptions, options)) {
        // A copy keeps the shipped file's read-only mode; the user's copy is theirs to write.
        QFile::setPermissions(options, QFile::permissions(options) | QFile::WriteOwner);
    }
    return true;
}

} // namespace zirbel::platform
