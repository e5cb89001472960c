#pragma once

#include <QString>
#include <QStringList>

// Where each file of the player lives. A portable program folder (the build's
// build/zirbel/, or a copy of it anywhere the user can write) keeps everything beside the
// executable. An installed program (bin/zirbel with share/zirbel/ beside bin/) or a program
// folder that cannot be written keeps what the player writes in the user's folders of the
// XDG base-directory rules, and joins the user's own skins to the shipped ones.
namespace zirbel::platform {

// The user's base folders, each absolute and ending in "/". A variable that is unset,
// empty or relative is ignored, as the XDG rules say, for the default under home.
struct UserFolders
{
    QString configHome; // $XDG_CONFIG_HOME, else ~/.config/
    QString cacheHome;  // $XDG_CACHE_HOME, else ~/.cache/
    QString dataHome;   // $XDG_DATA_HOME, else ~/.local/share/

    static UserFolders resolve(const QString &home, const QString &configHome,
                               const QString &cacheHome, const QString &dataHome);
    // From this process's environment (home from $HOME, else the password database).
    static UserFolders fromEnvironment();
};

class FileLocations
{
public:
    FileLocations() = default;

    // Everything beside the executable, as a writable program folder has it.
    static FileLocations portable(const QString &programFolder);
    // The decision, from the program folder's layout on disk, whether it may be written,
    // and the user's folders.
    static FileLocations decide(const QString &programFolder, bool programFolderWritable,
                                const UserFolders &user);
    // The decision for this process: the folder's write access probed, the user's folders
    // from the environment.
    static FileLocations forProgramFolder(const QString &programFolder);

    // True when everything lives in the program folder.
    bool isPortable() const { return m_portable; }
    const QString &programFolder() const { return m_programFolder; }

    // The folder of option.ini, list.m3u and lyric.rml, ending in "/".
    const QString &settingsFolder() const { return m_settingsFolder; }
    QString optionFile() const { return m_settingsFolder + QStringLiteral("option.ini"); }
    QString listFile() const { return m_settingsFolder + QStringLiteral("list.m3u"); }
    QString lyricFile() const { return m_settingsFolder + QStringLiteral("lyric.rml"); }

    // The folders that hold skins and icons, each ending in "/", the user's own before the
    // shipped ones: a name found in both is the user's.
    const QStringList &skinsFolders() const { return m_skinsFolders; }
    // The entry of that name (a skin folder, an icon file) in the first skins folder that
    // holds it; in the shipped skins folder when none does.
    QString skinsEntry(const QString &name) const;
    // A skin's folder, ending in "/".
    QString skinFolder(const QString &skinName) const { return skinsEntry(skinName) + u'/'; }

    // The region file of a skin: in the skin's own folder when portable, else in the
    // user's cache.
    QString regionFile(const QString &skinName) const;
    // Whether the region file must be scanned from the mask picture: when it is missing,
    // and, for a region file in the cache, when the mask is newer (an updated skin).
    bool regionFileOutdated(const QString &regionFile, const QString &maskFile) const;

    // The settings the program ships, copied into an empty settings folder by prepare():
    // share/zirbel/option.ini of an installed program, the program folder's own option.ini
    // of a read-only one.
    const QString &shippedOptions() const { return m_shippedOptions; }

    // The desktop entry an installed program ships (share/applications/ beside bin/), which
    // the file associations name; empty for a program folder, which writes an entry of its
    // own.
    const QString &installedDesktopEntry() const { return m_installedDesktopEntry; }

    // Makes the settings folder and seeds option.ini there from the shipped settings when
    // it has none. Nothing to do when portable. False when the folder cannot be made.
    bool prepare() const;

private:
    bool m_portable = true;
    QString m_programFolder;
    QString m_settingsFolder;
    QString m_regionsFolder; // empty when region files live in the skins' folders
    QString m_shippedOptions;
    QString m_installedDesktopEntry;
    QStringList m_skinsFolders;
};

} // namespace zirbel::platform
