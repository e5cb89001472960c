/*
 * Runs the save-as, move-to-trash and rename commands on the media file behind a playlist entry,
 * hooked to menu items found by name. Every box, dialog and copy runs inside the shared stacking's
 * modal call, and errors are shown through error as a critical message box. Save-as keeps
 * reopening the shared file dialog until a usable target is chosen or the user gives up, then
 * copies under a progress dialog. Delete and rename act on the playlist window's caret entry, then
 * edit the playlist model so the lists and current index stay in step.
 */
#include "playlist/ui/mediafilecommands.h"

#include "menus/ui/menubuilder.h"
#include "platform/files.h"
#include "playlist/mediafiles.h"
#include "playlist/pathpart.h"
#include "playlist/playlistmodel.h"
#include "playlist/ui/boxes.h"
#include "playlist/ui/displaylist.h"
#include "playlist/ui/playlistwindow.h"
#include "windowing/ui/stacking.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>

namespace zirbel::playlist {
namespace {

const QString kTitle = QStringLiteral("Zirbel");

// A path names a file still there: anything at the path, a dangling link included.
bool somethingAt(const QString &path)
{
    // QFileInfo::exists follows links, so a link whose target is gone reports false; isSymLink
    // still counts it as something at the path.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

MediaFileCommands::MediaFileCommands(Needs needs, QObject *parent)
    : QObject(parent)
    , m_needs(std::move(needs))
{}

void MediaFileCommands::connectItems(const QObject *owner)
{
    // This item acts on the playlist's current index, not a caret; saveMediaAs checks the range
    // itself.
    menus::onItem(owner, QStringLiteral("savemusic"), this,
                  [this] { saveMediaAs(m_needs.playlist.currentIndex()); });
}

void MediaFileCommands::attach(PlaylistWindow &window)
{
    // The caret is 0 even on an empty list, so saveMediaAs's own range check is what stops this on
    // an empty playlist.
    menus::onItem(&window, QStringLiteral("saveMediaAs"), this,
                  [this, &window] { saveMediaAs(window.caret()); });
    menus::onItem(&window, QStringLiteral("deleteMedia"), this, [this] { deleteMediaFile(); });
    menus::onItem(&window, QStringLiteral("renameMedia"), this, [this] { renameMediaFile(); });
}

void MediaFileCommands::error(const QString &text)
{
    m_needs.stacking.modal([&] { return messageBox(m_needs.owner, QMessageBox::Critical, text); });
}

void MediaFileCommands::saveMediaAs(int i)
{
    const PlaylistModel &playlist = m_needs.playlist;
    // An empty playlist or an index outside 0..count-1 does nothing; no dialog opens.
    if (playlist.isEmpty() || i < 0 || i >= playlist.count())
        return;
    const QString source = playlist.path(i);
    QFileDialog &dialog = m_needs.dialog();
    dialog.setWindowTitle(QStringLiteral("另存：[") + source + QStringLiteral("] 为"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Each label names its patterns: the filter box shows it alone.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters({saveAsFilter(source)});
    // The typed name is taken as it stands, and the overwrite question is the copy's own.
    dialog.setDefaultSuffix(QString());
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.selectFile(pathPart(source, 1));
    // A folder chosen, or an overwrite refused, brings the dialog back; only Cancel, an empty
    // selection or a finished copy leave the loop.
    while (true) {
        if (m_needs.stacking.modal([&] { return dialog.exec(); }) != QDialog::Accepted ||
            dialog.selectedFiles().isEmpty())
            return;
        const QString target = dialog.selectedFiles().constFirst();
        if (QFileInfo(target).isDir())
            continue;
        if (somethingAt(target)) {
            // Canonical paths resolve links and relative spellings, so a target that is the source
            // under another name is caught before the copy.
            if (QFileInfo(target).canonicalFilePath() == QFileInfo(source).canonicalFilePath()) {
                error(QStringLiteral("无法复制：源文件和目标文件是同一个文件。"));
                return;
            }
            const int answer = m_needs.stacking.modal([&] {
                return messageBox(m_needs.owner, QMessageBox::Question,
                                  QStringLiteral("文件“%1”已经存在，要替换它吗？").arg(target),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            });
            // The question defaults to No, and any answer but Yes sends the user back to the
            // dialog to pick another name.
            if (answer != QMessageBox::Yes)
                continue;
        }
        // The overwrite question was already answered above, since the dialog's own confirmation
        // is off.
        copy(source, target);
        return;
    }
}

void MediaFileCommands::copy(const QString &source, const QString &target)
{
    // The progress dialog shows only for copies that take a while.
    QProgressDialog progress(QStringLiteral("正在复制：") + source, QStringLiteral("取消"), 0, 1000,
                             &m_needs.owner);
    progress.setWindowTitle(kTitle);
    progress.setWindowModality(Qt::ApplicationModal);
    // Together with the 0..1000 range: the dialog appears only if the copy is still running after
    // 500 ms.
    progress.setMinimumDuration(500);
    // With auto close and reset off, reaching 1000 neither hides nor rewinds the dialog; it stays
    // until the close below.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QString why;
    const CopyOutcome outcome = m_needs.stacking.modal([&] {
        return copyMediaFile(
            source, target,
            [&progress](qint64 done, qint64 total) {
                // Progress is kept in thousandths: 250 of 1000 bytes done gives 250; an unknown or
                // zero total shows 0. The callback answers false once Cancel has been pressed.
                progress.setValue(total > 0 ? int(done * 1000 / total) : 0);
                return !progress.wasCanceled();
            },
            &why);
    });
    progress.close();
    // Only a failure is reported; any other outcome, a cancel included, closes silently.
    if (outcome == CopyOutcome::Failed)
        error(QStringLiteral("无法复制文件“%1”：%2").arg(source, why));
}

void MediaFileCommands::deleteMediaFile()
{
    PlaylistModel &playlist = m_needs.playlist;
    // With no display entries there is no caret entry to delete, so no question is asked.
    if (playlist.display().isEmpty())
        return;
    const int p = m_needs.window().caret();
    const QString path = playlist.path(p);
    const int answer = m_needs.stacking.modal([&] {
        return messageBox(m_needs.owner, QMessageBox::Question,
                          QStringLiteral("确定要把“%1”移到回收站吗？").arg(path),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    });
    if (answer != QMessageBox::Yes)
        return;
    // A file already gone leaves the list all the same; one that stays is not deleted.
    if (!platform::moveToTrash(path) && somethingAt(path)) {
        error(QStringLiteral("无法把“%1”移到回收站。").arg(path));
        return;
    }
    // The model edit decides what playback does: Reset stops and resets, PlayNext runs the down
    // command and then plays, Kept leaves playback alone.
    switch (removeDeletedEntry(playlist, p)) {
    case DeleteOutcome::Reset:
        m_needs.stopAndReset();
        break;
    case DeleteOutcome::PlayNext:
        m_needs.next();
        m_needs.play();
        break;
    case DeleteOutcome::Kept:
        break;
    }
}

void MediaFileCommands::renameMediaFile()
{
    PlaylistModel &playlist = m_needs.playlist;
    if (playlist.display().isEmpty())
        return;
    const int p = m_needs.window().caret();
    const QString oldPath = playlist.path(p);
    const QString oldName = pathPart(oldPath, 1);
    // The file's permissions go with it: a rename changes only its name, so a read-only
    // file needs no change of attributes to take a new one and stays read-only.
    const QString answer = m_needs.stacking.modal([&] {
        return inputBox(m_needs.owner, QStringLiteral("Zirbel_重命名媒体文件"),
                        QStringLiteral("原媒体文件：\n\n") + oldPath +
                            QStringLiteral("\n\n请输入新文件名："),
                        oldName);
    });
    // Cancel gives the empty text, and so does an emptied field; both leave the file as it is.
    if (answer.isEmpty())
        return;
    // An empty result is treated below as a name that cannot be used.
    const QString newPath = renamedPath(oldPath, answer);
    if (newPath == oldPath)
        return;
    // renameNoReplace never overwrites, so an existing target fails here like a bad name or a file
    // in use, all under one message.
    if (newPath.isEmpty() || !platform::renameNoReplace(oldPath, newPath)) {
        error(QStringLiteral("文件已经存在或文件名中包含非法字符或文件正被使用！"));
        return;
    }
    // Only the current medium's name appears in the titles, so other entries skip this.
    if (p == playlist.currentIndex())
        m_needs.renameInTitles(oldName, pathPart(newPath, 1));
    playlist.setPath(p, newPath);
    // Rewrites display entry p alone, the range being p to p.
    playlist.renumberDisplay(p, p);
}

} // namespace zirbel::playlist
