/*
 * Drives the list commands through Qt dialogs: connectItems ties the savelist, clearlist and about
 * items of a command tree to saveListAs, clearPlaylist and about. Each dialog runs through
 * Stacking::modal, and the file dialog is the shared one that the dialog callback supplies, set up
 * afresh on every use. Saving writes the list's paths to an M3U file, clearing hands over to the
 * stop-and-reset callback, and about shows a fixed text.
 */
#include "app/listcommands.h"

#include "menus/ui/menubuilder.h"
#include "playlist/listfile.h"
#include "playlist/playlistmodel.h"
#include "windowing/ui/stacking.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace zirbel {
namespace {

// The title of the overwrite question and the clear warning.
const QString kTitle = QStringLiteral("Zirbel");

} // namespace

ListCommands::ListCommands(playlist::PlaylistModel &playlist, std::function<void()> stopAndReset,
                           std::function<QFileDialog &()> dialog, QWidget &owner,
                           windowing::Stacking &stacking)
    : m_playlist(playlist)
    , m_stopAndReset(std::move(stopAndReset))
    , m_dialog(std::move(dialog))
    , m_owner(owner)
    , m_stacking(stacking)
{}

void ListCommands::connectItems(const QObject &tree)
{
    menus::onItem(&tree, QStringLiteral("savelist"), this, [this] { saveListAs(); });
    menus::onItem(&tree, QStringLiteral("clearlist"), this, [this] { clearPlaylist(); });
    menus::onItem(&tree, QStringLiteral("about"), this, [this] { about(); });
}

void ListCommands::saveListAs()
{
    // An empty list opens no dialog at all; a declined overwrite loops back here for a fresh
    // dialog, so the list is checked again each round.
    while (!m_playlist.isEmpty()) {
        QFileDialog &dialog = m_dialog();
        dialog.setWindowTitle(QStringLiteral("保存当前列表为"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Each label names its patterns: the filter box shows it alone.
        dialog.setOption(QFileDialog::HideNameFilterDetails, true);
        dialog.setNameFilters({QStringLiteral("列表文件(*.m3u) (*.m3u)")});
        // The overwrite question is the player's own, below.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.selectFile(QStringLiteral("MusicList.m3u"));
        // Cancelling the dialog, or accepting it with no file selected, ends the command without
        // writing anything.
        if (m_stacking.modal([&] { return dialog.exec(); }) != QDialog::Accepted ||
            dialog.selectedFiles().isEmpty())
            return;
        const QString file = dialog.selectedFiles().constFirst();
        // The question is asked only when the chosen file already exists; any answer but Ok writes
        // nothing and reopens the dialog.
        if (QFileInfo::exists(file) && m_stacking.modal([&] {
                return QMessageBox::question(&m_owner, kTitle,
                                             QStringLiteral("列表文件已存在,要覆盖它吗？"),
                                             QMessageBox::Ok | QMessageBox::Cancel);
            }) != QMessageBox::Ok)
            continue; // a fresh dialog, and nothing written this round
        playlist::writeListFile(file, m_playlist.paths(), true);
        return;
    }
}

void ListCommands::clearPlaylist()
{
    // An empty list is left as it is and no warning is shown.
    if (m_playlist.isEmpty())
        return;
    // Only Ok clears the list; Cancel or closing the box leaves both the list and the medium
    // untouched.
    if (m_stacking.modal([&] {
            return QMessageBox::warning(&m_owner, kTitle,
                                        QStringLiteral("确定要清除列表中所有媒体文件吗？"),
                                        QMessageBox::Ok | QMessageBox::Cancel);
        }) == QMessageBox::Ok)
        m_stopAndReset();
}

void ListCommands::about()
{
    QMessageBox box(&m_owner);
    box.setWindowTitle(QStringLiteral("关于 Zirbel"));
    // The box shows the owner's window icon at 32 by 32 pixels.
    box.setIconPixmap(m_owner.windowIcon().pixmap(32, 32));
    box.setText(QStringLiteral("Zirbel 开发组\r\n"
                               "本软件为学习所编,使用本软件的一切后果自负！\r\n"
                               "发现BUG请与我联系：zirbel@users.noreply.invalid"));
    // The box's result is ignored: the box only informs.
    m_stacking.modal([&] { return box.exec(); });
}

} // namespace zirbel
