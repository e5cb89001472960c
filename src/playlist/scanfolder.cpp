#include "playlist/scanfolder.h"

#include "platform/mediatypes.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <utility>

namespace zirbel::playlist {
namespace {

struct Entry
{
    QString name;
    bool folder = false;
    bool file = false;
};

// The folder's entries in the file system's order, "." and ".." left out. Folders and
// files are told apart through links; the listing's own type saves a stat() for most.
QList<Entry> listFolder(const QByteArray &folder)
{
    QList<Entry> entries;
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.constData()), ::closedir);
    if (!dir)
        return entries;
    while (const dirent *item = ::readdir(dir.get())) {
        const QByteArrayView name(item->d_name);
        if (name == "." || name == "..")
            continue;
        Entry entry{QFile::decodeName(item->d_name)};
        unsigned char type = item->d_type;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat status = {};
            type = ::stat((folder + item->d_name).constData(), &status) != 0 ? DT_UNKNOWN
                   : S_ISDIR(status.st_mode)                                 ? DT_DIR
                   : S_ISREG(status.st_mode)                                 ? DT_REG
                                                                             : DT_UNKNOWN;
        }
        entry.folder = type == DT_DIR;
        entry.file = type == DT_REG;
        entries.append(std::move(entry));
    }
    return entries;
}

// Whether the scan takes an ordinary file: the name part of its full path is not empty
// (the path's last "." must not lie in a folder name) and its extension is a media type's.
// A path without any "." has the empty extension, which is taken; a name ending in "." has
// an empty extension after its dot, which is not.
bool takes(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (dot < 0)
        return platform::isMediaExtension(QStringView());
    if (dot < slash || dot + 1 == path.size())
        return false;
    return platform::isMediaExtension(QStringView(path).sliced(dot + 1));
}

// The file system's wildcards: "*" any run of characters, "?" any one; brackets and every
// other character stand for themselves.
QString namePattern(const QString &pattern)
{
    QString expression;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*'))
            expression += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression::anchoredPattern(expression);
}

class Scan
{
public:
    Scan(const QString &pattern, const ScanFlag &flag, QStringList &results,
         const std::function<void(const QString &)> &enteredFolder)
        : m_everything(!pattern.isEmpty() && pattern.count(QLatin1Char('*')) == pattern.size())
        , m_pattern(namePattern(pattern), QRegularExpression::CaseInsensitiveOption)
        , m_flag(flag)
        , m_results(results)
        , m_enteredFolder(enteredFolder)
    {}

    // The folders never to enter, by device and inode; the start is always entered.
    void skip(const QStringList &folders, const QString &start)
    {
        const std::optional<FolderId> startId = idOf(start);
        for (const QString &folder : folders) {
            const std::optional<FolderId> id = idOf(folder);
            if (id && id != startId)
                m_visited.insert(*id);
        }
    }

    void visit(const QString &folder)
    {
        if (m_enteredFolder)
            m_enteredFolder(folder);
        const QByteArray encoded = QFile::encodeName(folder);
        const std::optional<FolderId> id = idOf(folder);
        if (!id || m_visited.contains(*id))
            return;
        m_visited.insert(*id);

        const QList<Entry> entries = listFolder(encoded);
        QStringList subfolders;
        for (const Entry &entry : entries) {
            if (entry.folder && !entry.name.startsWith(QLatin1Char('.')))
                subfolders.append(entry.name);
        }
        if (m_flag.value() == ScanFlag::kStop)
            return;

        for (const Entry &entry : entries) {
            if (!entry.file || entry.name.startsWith(QLatin1Char('.')) || !matches(entry.name))
                continue;
            const QString path = folder + entry.name;
            if (takes(path))
                m_results.append(path);
        }
        for (const QString &subfolder : std::as_const(subfolders))
            visit(folder + subfolder + QLatin1Char('/'));
    }

private:
    bool matches(const QString &name) const
    {
        return m_everything || m_pattern.match(name).hasMatch();
    }

    struct FolderId
    {
        dev_t device;
        ino_t inode;
        bool operator==(const FolderId &other) const = default;
    };
    friend size_t qHash(const FolderId &id, size_t seed)
    {
        return qHashMulti(seed, id.device, id.inode);
    }
    static std::optional<FolderId> idOf(const QString &folder)
    {
        struct stat status = {};
        if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
            return std::nullopt;
        return FolderId{status.st_dev, status.st_ino};
    }

    bool m_everything;
    QRegularExpression m_pattern;
    const ScanFlag &m_flag;
    QStringList &m_results;
    const std::function<void(const QString &)> &m_enteredFolder;
    QSet<FolderId> m_visited;
};

} // namespace

void scanFolder(const QString &folder, const QString &pattern, const ScanFlag &flag,
                QStringList &results, const std::function<void(const QString &)> &enteredFolder)
{
    Scan(pattern, flag, results, enteredFolder).visit(folder);
}

void scanFolder(const QString &folder, const QString &pattern, const ScanFlag &flag,
                QStringList &results, const QStringList &skipped,
                const std::function<void(const QString &)> &enteredFolder)
{
    Scan scan(pattern, flag, results, enteredFolder);
    scan.skip(skipped, folder);
    scan.visit(folder);
}

} // namespace zirbel::playlist
