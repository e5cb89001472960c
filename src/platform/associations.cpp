/*
 * Registers the player with the freedesktop association store and removes it again.
 * AssociationStore writes a desktop entry and a PNG icon into the user's data folder, or, for an
 * installed player, only names the installed entry. Either way the defaults go into mimeapps.list
 * through withDefaults, which edits the existing text line by line. Each write makes its folder
 * first and then replaces the whole file.
 */
#include "platform/associations.h"

#include "platform/files.h"
#include "platform/mediatypes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>

namespace zirbel::platform {
namespace {

const QByteArray kDefaultsSection = "[Default Applications]";

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    // The parent folder is made first, since a user may have no applications, icons or config
    // folder yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return replaceFile(path, bytes);
}

// A path as a desktop entry's Exec line quotes it: in double quotes, with ", `, $ and the
// backslash escaped by a backslash, and every backslash doubled again for the string value.
QString quotedArgument(const QString &path)
{
    QString quoted;
    // The path a"b becomes a\"b here and a\\"b after the doubling. The file then holds "a\\"b",
    // which the desktop reads back as the argument a"b.
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    // A percent sign starts a field code in Exec, so a literal one is written as %%.
    quoted.replace(u'%', QStringLiteral("%%"));
    // A line break would end the Exec line: the string value's escapes keep it one line.
    quoted.replace(u'\n', QStringLiteral("\\n"));
    quoted.replace(u'\r', QStringLiteral("\\r"));
    return u'"' + quoted + u'"';
}

// A string value of a desktop entry: no line breaks.
QString entryValue(QString text)
{
    // Backslashes are doubled first; replacing line breaks first would double the backslash of
    // each \n.
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'\n', QStringLiteral("\\n"));
    text.replace(u'\r', QStringLiteral("\\r"));
    return text;
}

QStringList mimeTypesOf(const QStringList &extensions)
{
    QStringList types;
    for (const QString &extension : extensions) {
        // A type shared by several extensions is kept once, at its first place.
        for (const QString &type : mimeTypesOfExtension(extension)) {
            if (!types.contains(type))
                types << type;
        }
    }
    return types;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty, so withDefaults then builds a new file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

AssociationStore::AssociationStore(QString dataHome, QString configHome, QString installedEntry)
    : m_dataHome(std::move(dataHome))
    , m_configHome(std::move(configHome))
    , m_installedEntry(std::move(installedEntry))
{}

AssociationStore AssociationStore::forUser(const QString &installedEntry)
{
    return AssociationStore(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                            installedEntry);
}

QString AssociationStore::desktopId() const
{
    return m_installedEntry.isEmpty() ? QStringLiteral("zirbel.desktop")
                                      : QFileInfo(m_installedEntry).fileName();
}

QString AssociationStore::desktopEntryPath() const
{
    return m_installedEntry.isEmpty() ? m_dataHome + QStringLiteral("/applications/") + desktopId()
                                      : m_installedEntry;
}

QString AssociationStore::mimeappsPath() const
{
    return m_configHome + QStringLiteral("/mimeapps.list");
}

QString AssociationStore::iconPath() const
{
    return m_dataHome + QStringLiteral("/icons/zirbel.png");
}

bool AssociationStore::associate(const QString &programPath, const QString &iconFile,
                                 const QStringList &chosenExtensions,
                                 const QStringList &otherExtensions) const
{
    const QStringList claim = mimeTypesOf(chosenExtensions);
    QStringList release = mimeTypesOf(otherExtensions);
    // A type in both lists stays claimed and is not released.
    release.removeIf([&claim](const QString &type) { return claim.contains(type); });
    // An installed player keeps its shipped entry and icon and only changes the defaults.
    if (!m_installedEntry.isEmpty())
        return writeWhole(mimeappsPath(),
                          withDefaults(readAll(mimeappsPath()), desktopId(), claim, release));

    // The largest picture the icon file holds.
    QImage icon;
    QImageReader reader(iconFile);
    // qMax(1, ...) still reads once from a reader that reports no image count. A failed jump ends
    // the loop only after the first picture.
    for (int i = 0, n = qMax(1, reader.imageCount()); i < n; ++i) {
        if (!reader.jumpToImage(i) && i > 0)
            break;
        const QImage picture = reader.read();
        // The starting null icon has width 0, so the first readable picture replaces it; a later
        // one only if wider.
        if (!picture.isNull() && picture.width() > icon.width())
            icon = picture;
    }
    QString iconPath;
    if (!icon.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The path is set only when the PNG was both encoded and written, so the entry never names
        // an icon that failed.
        if (icon.save(&buffer, "PNG") && writeWhole(this->iconPath(), png))
            iconPath = this->iconPath();
    }
    const bool entry = writeWhole(desktopEntryPath(), desktopEntry(programPath, iconPath, claim));
    const bool defaults = writeWhole(
        mimeappsPath(), withDefaults(readAll(mimeappsPath()), desktopId(), claim, release));
    // Both writes run even when the first fails. An icon that could not be saved does not make the
    // call fail.
    return entry && defaults;
}

bool AssociationStore::dissociate(const QStringList &extensions) const
{
    bool entry = true;
    if (m_installedEntry.isEmpty()) {
        // The icon's removal result is ignored; a desktop entry that is already gone counts as
        // removed.
        QFile::remove(iconPath());
        entry = !QFileInfo::exists(desktopEntryPath()) || QFile::remove(desktopEntryPath());
    }
    // Without a mimeapps.list there is no default to take back, and none is created.
    if (!QFileInfo::exists(mimeappsPath()))
        return entry;
    // Nothing is claimed; every type of the extensions is released, which drops only the player's
    // id from its lines.
    return writeWhole(mimeappsPath(), withDefaults(readAll(mimeappsPath()), desktopId(), {},
                                                   mimeTypesOf(extensions))) &&
           entry;
}

void AssociationStore::refresh() const
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (tool.isEmpty())
        return;
    // Started detached, so the caller does not wait and the tool's outcome is not checked.
    QProcess::startDetached(tool, {m_dataHome + QStringLiteral("/applications")});
}

QByteArray withDefaults(QByteArrayView content, const QString &desktopId, const QStringList &claim,
                        const QStringList &release)
{
    const QByteArray id = desktopId.toUtf8();
    QList<QByteArray> lines;
    // Lines keep their own ends, so that whatever is not touched stays byte for byte.
    for (qsizetype start = 0; start < content.size();) {
        qsizetype end = content.indexOf('\n', start);
        end = end < 0 ? content.size() : end + 1;
        lines << content.sliced(start, end - start).toByteArray();
        start = end;
    }
    QStringList unclaimed = claim;
    bool inDefaults = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.startsWith('[')) {
            // Every [Default Applications] section is edited, not only the first; any other header
            // ends it.
            inDefaults = line == kDefaultsSection;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Lines without '=' or starting with it carry no key and are skipped.
        if (!inDefaults || equals <= 0)
            continue;
        const QString type = QString::fromUtf8(line.left(equals).trimmed());
        // A rewritten line keeps its own line end.
        const QByteArray ending = lines[i].endsWith("\r\n") ? QByteArray("\r\n")
                                  : lines[i].endsWith('\n') ? QByteArray("\n")
                                                            : QByteArray();
        // A claimed type's line is replaced outright, dropping other programs listed for it.
        // unclaimed keeps the types that still need a new line.
        if (claim.contains(type)) {
            lines[i] = type.toUtf8() + '=' + id + ending;
            unclaimed.removeAll(type);
        } else if (release.contains(type)) {
            // The desktop reads the value without the blanks around it ("type = a;b").
            QList<QByteArray> apps = line.mid(equals + 1).trimmed().split(';');
            // "video/mp4=zirbel.desktop;other.desktop;" becomes "video/mp4=other.desktop;". The
            // trailing ';' leaves an empty piece, which is removed along with the id.
            if (!apps.contains(id))
                continue;
            apps.removeAll(id);
            apps.removeAll(QByteArray());
            if (apps.isEmpty())
                lines.removeAt(i--);
            else
                lines[i] = type.toUtf8() + '=' + apps.join(';') + ';' + ending;
        }
    }
    // New defaults go after the last line of the first defaults section.
    qsizetype sectionEnd = -1;
    inDefaults = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.startsWith('[')) {
            if (sectionEnd >= 0)
                break;
            inDefaults = line == kDefaultsSection;
            if (inDefaults)
                sectionEnd = i + 1;
        } else if (inDefaults && !line.isEmpty()) {
            // Blank lines are not counted, so new lines go before the gap that separates the
            // section from the next.
            sectionEnd = i + 1;
        }
    }
    QList<QByteArray> added;
    for (const QString &type : std::as_const(unclaimed))
        added << type.toUtf8() + '=' + id + '\n';
    if (!added.isEmpty()) {
        if (sectionEnd < 0) {
            // The last line may lack a line end; one is added before the new section header.
            if (!lines.isEmpty() && !lines.last().endsWith('\n'))
                lines.last() += '\n';
            lines << kDefaultsSection + '\n';
            sectionEnd = lines.size();
        } else if (!lines[sectionEnd - 1].endsWith('\n')) {
            lines[sectionEnd - 1] += '\n';
        }
        for (qsizetype k = 0; k < added.size(); ++k)
            lines.insert(sectionEnd + k, added[k]);
    }
    return lines.join();
}

QByteArray desktopEntry(const QString &programPath, const QString &iconPath,
                        const QStringList &mimeTypes)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Zirbel\n"
                                  "Exec=") +
                   quotedArgument(programPath) + QStringLiteral(" %f\n");
    if (!iconPath.isEmpty())
        text += QStringLiteral("Icon=") + entryValue(iconPath) + u'\n';
    text += QStringLiteral("Terminal=false\nCategories=AudioVideo;Audio;Video;Player;\n");
    if (!mimeTypes.isEmpty())
        text += QStringLiteral("MimeType=") + mimeTypes.join(u';') + QStringLiteral(";\n");
    return text.toUtf8();
}

} // namespace zirbel::platform
