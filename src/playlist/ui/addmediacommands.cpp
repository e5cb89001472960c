/*
 * Turns the file dialog, the folder chooser and drops into playlist edits: each command gathers
 * paths, hands them to the matching addmedia function (with a scan callback for folders), and
 * passes the resulting AddOutcome to finish, which plays, rebuilds the display list and selects.
 * The file dialog is shared, so each command sets its mode, options and selection again before
 * showing it.
 */
#include "playlist/ui/addmediacommands.h"

#include "menus/ui/menubuilder.h"
#include "platform/mediatypes.h"
#include "playlist/playlistmodel.h"
#include "playlist/scanfolder.h"
#include "playlist/ui/scanrunner.h"
#include "windowing/ui/stacking.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFileDialog>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>

namespace zirbel::playlist {
namespace {

// The file dialog's filter as the player describes it: label and pattern pairs joined by
// "|", patterns joined by ";". The media entry holds every type of the media table.
QString dialogFilter()
{
    const QString patterns = platform::dialogPatterns().join(QLatin1Char(';'));
    return QStringLiteral("媒体文件(") + patterns + QStringLiteral(")|") + patterns +
           QStringLiteral("|所有文件(*.*)|*.*");
}

} // namespace

QStringList mediaFileFilters()
{
    // Qt writes a filter as "label (pattern pattern ...)". "*.*" means every file, also
    // one without an extension, as it does on the system the filter was written for.
    const QStringList parts = dialogFilter().split(QLatin1Char('|'));
    QStringList filters;
    // Parts come in label and pattern pairs, and i + 1 < size stops before a trailing label
    // without its pattern; "A|*.mp3;*.wav|B|*.*" gives "A (*.mp3 *.wav)" and "B (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (patterns == QLatin1String("*.*"))
            patterns = QStringLiteral("*");
        filters.append(parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters;
}

std::optional<QStringList> droppedFiles(const QMimeData &data)
{
    QStringList files;
    const QList<QUrl> urls = data.urls();
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        QString path = url.toLocalFile();
        // Trailing slashes are chopped so that a dropped folder gets a bare path, while "/" itself
        // stays "/".
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        files.append(path);
    }
    // nullopt, not an empty list, marks a drop that carries no local file.
    if (files.isEmpty())
        return std::nullopt;
    return files;
}

AddMediaCommands::AddMediaCommands(Needs needs, QObject *parent)
    : QObject(parent)
    , m_needs(std::move(needs))
{}

void AddMediaCommands::connectItems(const QObject *owner)
{
    // An item not found under owner is skipped, so a menu that lacks some of these names still
    // gets the others connected.
    const auto onItem = [this, owner](const char *name, auto command) {
        if (QAction *item = menus::findItem(owner, QString::fromLatin1(name)))
            connect(item, &QAction::triggered, this, command);
    };
    const QString add = QStringLiteral("添加媒体文件");
    onItem("add", [this, add] { addMediaFiles(add, AddFiles::Add); });
    onItem("openonefile",
           [this] { addMediaFiles(QStringLiteral("打开媒体文件"), AddFiles::Open); });
    onItem("addonefile", [this, add] { addMediaFiles(add, AddFiles::AddQuietly); });
    onItem("open", [this] { addMediaFolder(AddFolder::Open); });
    onItem("opendirfile", [this] { addMediaFolder(AddFolder::Open); });
    onItem("adddirfile", [this] { addMediaFolder(AddFolder::Add); });
}

void AddMediaCommands::addMediaFiles(const QString &title, AddFiles mode)
{
    QFileDialog &dialog = m_needs.dialog();
    dialog.setWindowTitle(title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name is taken as it stands, also one of a file that is not there (playing it
    // removes it again); several files may still be chosen in the list.
    dialog.setFileMode(QFileDialog::AnyFile);
    for (const char *name : {"listView", "treeView"}) {
        if (auto *view = dialog.findChild<QAbstractItemView *>(QLatin1String(name)))
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    dialog.setOption(QFileDialog::ShowDirsOnly, false);
    // Each label names its patterns: the filter box shows it alone.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(mediaFileFilters());
    dialog.selectFile(QString());
    // Any answer but Accepted, Cancel among them, leaves the playlist untouched.
    if (m_needs.stacking.modal([&] { return dialog.exec(); }) != QDialog::Accepted)
        return;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return;
    finish(playlist::addMediaFiles(m_needs.playlist, chosen, mode));
}

void AddMediaCommands::addMediaFolder(AddFolder mode)
{
    QFileDialog &dialog = m_needs.dialog();
    dialog.setWindowTitle(QStringLiteral("选择媒体文件目录..."));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    dialog.selectFile(QString());
    const int answer = m_needs.stacking.modal([&] { return dialog.exec(); });
    // ShowDirsOnly is reset right after exec, before the early return, so the shared dialog is not
    // left showing only folders for its next use.
    dialog.setOption(QFileDialog::ShowDirsOnly, false);
    if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString folder = dialog.selectedFiles().constFirst();
    if (folder.isEmpty())
        return;
    // The scan builds entry paths by plain concatenation, so the folder must end in "/".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    // Held until the function returns, so it covers both the scan and finish.
    const BusyPointer busy;
    finish(playlist::addMediaFolder(m_needs.playlist, scan(folder), mode));
}

void AddMediaCommands::dropOnPlayer(const QMimeData &data)
{
    const BusyPointer busy;
    finish(playlist::dropOnPlayer(m_needs.playlist, droppedFiles(data),
                                  [this](const QString &folder) { return scan(folder); }));
}

void AddMediaCommands::dropOnPlaylist(const QMimeData &data, int hover)
{
    const BusyPointer busy;
    // false: after a drop on the list, the current entry is not selected.
    finish(playlist::dropOnPlaylist(m_needs.playlist, droppedFiles(data), hover,
                                    [this](const QString &folder) { return scan(folder); }),
           false);
}

QStringList AddMediaCommands::scan(const QString &folder)
{
    // The pattern "*" alone makes the scan take every name without running its expression.
    return runScanFolder(folder, QStringLiteral("*"), m_needs.scanFlag);
}

void AddMediaCommands::finish(const AddOutcome &outcome, bool select)
{
    // Nothing happens unless the edit asks for a rebuild, so a play index alone is ignored.
    if (!outcome.rebuild)
        return;
    // The entry is started before the display list is rebuilt, and selecting comes last so that it
    // finds the rebuilt entries.
    if (outcome.play >= 0)
        m_needs.playItem(outcome.play);
    m_needs.playlist.rebuildDisplayList();
    if (select)
        m_needs.selectCurrent();
}

} // namespace zirbel::playlist
