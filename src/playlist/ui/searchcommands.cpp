/*
 * Binds the "listfind" and "diskfind" menu items to two searches that share the needs given at
 * construction. listSearch asks for a text in a modal box and hands it, with the playlist's paths
 * and current index, to listSearchMatch; it then plays the hit or reports that there is none.
 * diskSearch uses the diskfind caption as its state: when idle it marks the item as running, asks
 * for patterns and runs search, and while running it offers to stop the scan through the shared
 * ScanFlag. search scans on a worker thread, expands the list files it found, drops duplicates and
 * replaces the playlist.
 */
#include "playlist/ui/searchcommands.h"

#include "menus/ui/menubuilder.h"
#include "platform/mediatypes.h"
#include "playlist/disksearch.h"
#include "playlist/listfile.h"
#include "playlist/listsearch.h"
#include "playlist/playlistmodel.h"
#include "playlist/scanfolder.h"
#include "playlist/ui/boxes.h"
#include "playlist/ui/scanrunner.h"
#include "windowing/ui/stacking.h"

#include <QAction>
#include <QApplication>

namespace zirbel::playlist {
namespace {

const QString kTitle = QStringLiteral("Zirbel");

} // namespace

const QString SearchCommands::kDiskSearchIdle = QStringLiteral("在硬盘中搜索媒体文件     G");
const QString SearchCommands::kDiskSearchRunning = QStringLiteral("正在硬盘中搜索媒体文件...");

// Needs holds references, so the playlist, owner, stacking and flag it names must outlive this
// object.
SearchCommands::SearchCommands(Needs needs, QObject *parent)
    : QObject(parent)
    , m_needs(std::move(needs))
{}

void SearchCommands::connectItems(const QObject *owner)
{
    menus::onItem(owner, QStringLiteral("listfind"), this, [this] { listSearch(); });
    menus::onItem(owner, QStringLiteral("diskfind"), this, [this] { diskSearch(); });
}

void SearchCommands::listSearch()
{
    // Cancel gives the empty text, which searches for nothing and says nothing.
    const QString input = m_needs.stacking.modal([this] {
        return inputBox(m_needs.owner, kTitle,
                        QStringLiteral("请输入要搜索的媒体文件:（列表中搜索）"));
    });
    if (input.isEmpty())
        return;
    // An index into the playlist's paths; a negative value means no entry matched.
    const int found =
        listSearchMatch(m_needs.playlist.paths(), m_needs.playlist.currentIndex(), input);
    if (found >= 0) {
        m_needs.playItem(found);
        return;
    }
    m_needs.stacking.modal([this] {
        return messageBox(m_needs.owner, QMessageBox::Critical,
                          QStringLiteral("列表中没有你所查找的媒体文件！"));
    });
}

bool SearchCommands::diskSearchRunning() const
{
    // With a null diskfind this is false, so diskSearch then always starts a new search and never
    // reaches its cancel branch.
    return m_needs.diskfind && m_needs.diskfind->text() == kDiskSearchRunning;
}

void SearchCommands::diskSearch()
{
    ScanFlag &flag = m_needs.scanFlag;
    // search waits in an event loop while the scan runs, so the menu item can fire again and land
    // here during the scan.
    if (diskSearchRunning()) {
        // The running search notices the flag at its next folder and ends as usual,
        // keeping what it found. The question shows the ordinary pointer.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const int answer = m_needs.stacking.modal([this] {
            return messageBox(m_needs.owner, QMessageBox::Warning,
                              QStringLiteral("确定要取消当前的文件搜索吗？"),
                              QMessageBox::Ok | QMessageBox::Cancel);
        });
        QApplication::restoreOverrideCursor();
        // This only asks the scan to stop; search reads the flag after the worker ends to tell a
        // cancel from a finished scan.
        if (answer == QMessageBox::Ok)
            flag.set(ScanFlag::kStop);
        return;
    }
    const auto setCaption = [this](const QString &caption) {
        if (m_needs.diskfind)
            m_needs.diskfind->setText(caption);
    };
    // The caption is set before the input box, and it is put back below in every case: a cancelled
    // box, an empty input or a finished search.
    setCaption(kDiskSearchRunning);
    QString input = m_needs.stacking.modal([this] {
        return inputBox(
            m_needs.owner, kTitle,
            QStringLiteral(
                "输入你要搜索的媒体文件:（硬盘中搜索）\n\n"
                "（取消搜索文件，按[g]键或单击[菜单]-[搜索]-[正在硬盘中搜索媒体文件...]！）"
                "\n\n（更多选项：[菜单]-[选项]-[其它选项]）\n\n\n"
                "(多个匹配字符串用'|'隔开,如：mp3|a?f|i*u)"));
    });
    if (!input.isEmpty())
        search(input);
    setCaption(kDiskSearchIdle);
}

void SearchCommands::search(QString input)
{
    ScanFlag &flag = m_needs.scanFlag;
    // The busy pointer lasts to the end of search, so it covers both the scan and the rebuild of
    // the playlist.
    const BusyPointer busy;
    // The flag must read go on first; otherwise a stop left over from an earlier cancel would end
    // this scan at its first folder.
    flag.set(ScanFlag::kGoOn);
    const std::vector<ScanPass> passes =
        diskSearchPasses(input, m_needs.scope(), m_needs.drives(), m_needs.pseudoMounts());
    QStringList found;
    // The worker appends to found. This thread reads it only after runOnWorker returns, and by
    // then the worker has been waited for.
    const bool ended = runOnWorker(
        [&] {
            for (const ScanPass &pass : passes)
                scanFolder(pass.folder, pass.pattern, flag, found, pass.skipped,
                           m_needs.enteredFolder);
        },
        flag);
    // The player is quitting: its list is already saved, nothing more is started.
    if (!ended)
        return;
    // A stop read here means the user cancelled. Clearing input keeps the "nothing found" message
    // from showing, while any matches are kept: a cancel after 3 matches still makes a playlist of
    // those 3.
    if (flag.value() == ScanFlag::kStop)
        input.clear();
    flag.set(ScanFlag::kStop);

    if (found.isEmpty()) {
        if (!input.isEmpty()) {
            m_needs.stacking.modal([this] {
                return messageBox(m_needs.owner, QMessageBox::Critical,
                                  QStringLiteral("硬盘中没有你要查找的媒体文件！"));
            });
        }
        return;
    }
    QStringList paths;
    // A list file found by the scan adds its own entries in its place, not the path of the list
    // itself.
    for (const QString &path : std::as_const(found)) {
        if (platform::isListPath(path))
            readListFile(path, paths);
        else
            paths.append(path);
    }
    removeDuplicates(paths);
    PlaylistModel &playlist = m_needs.playlist;
    // The scan and the lists found every entry an ordinary file just now.
    playlist.setPaths(paths, 0);
    m_needs.playItem(0);
    playlist.rebuildDisplayList();
    m_needs.selectCurrent();
}

} // namespace zirbel::playlist
