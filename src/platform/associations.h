#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The desktop's association store (freedesktop.org): which program opens a file type. A
// program is a desktop entry in the user's applications folder; the defaults are the
// [Default Applications] lines of the user's mimeapps.list, MIME type = desktop entry.
namespace zirbel::platform {

class AssociationStore
{
public:
    // dataHome and configHome: the user's XDG data and configuration folders.
    // installedEntry: the desktop entry an installed player ships; empty for a player
    // that runs from its own folder and writes an entry of its own.
    AssociationStore(QString dataHome, QString configHome, QString installedEntry = {});
    // The folders of the user who runs the player, with the installed entry as the
    // program's file locations give it.
    static AssociationStore forUser(const QString &installedEntry = {});

    QString desktopEntryPath() const;
    QString mimeappsPath() const;
    QString iconPath() const;
    // The name the defaults give the desktop entry: the installed one's, else our own.
    QString desktopId() const;

    // Makes the player the default for the MIME types of the chosen extensions and takes
    // back those of the others where the player holds them. The desktop entry starts the
    // program with the file's path; its icon is iconFile turned into a PNG (none when it
    // cannot be read); an installed player writes neither and names its installed entry.
    // Every file is written through a temporary file renamed over it.
    bool associate(const QString &programPath, const QString &iconFile,
                   const QStringList &chosenExtensions, const QStringList &otherExtensions) const;
    // Removes the desktop entry and its icon (never an installed entry), and every default
    // that names the player.
    bool dissociate(const QStringList &extensions) const;

    // Asks the desktop to read the applications folder again, where its tool is installed.
    void refresh() const;

private:
    QString m_dataHome;
    QString m_configHome;
    QString m_installedEntry;
};

// mimeapps.list with desktopId the default of every type in claim, and removed from the
// defaults of every type in release; lines of other types and other sections keep their
// bytes and their places.
QByteArray withDefaults(QByteArrayView content, const QString &desktopId, const QStringList &claim,
                        const QStringList &release);

// The desktop entry that opens files with the program.
QByteArray desktopEntry(const QString &programPath, const QString &iconPath,
                        const QStringList &mimeTypes);

} // namespace zirbel::platform
