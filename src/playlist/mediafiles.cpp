/*
 * Backs the playlist's file commands. It builds the save filter for a copy, and copies a media
 * file block by block through a save file that replaces the target only on commit. It also takes a
 * deleted file's entry out of the model's path and display lists, and builds a rename's target
 * path. Copy, filter and rename never touch the model.
 */
#include "playlist/mediafiles.h"

#include "playlist/pathpart.h"
#include "playlist/playlistmodel.h"

#include <QFile>
#include <QSaveFile>

namespace zirbel::playlist {

QString saveAsFilter(const QString &path)
{
    const QString extension = pathPart(path, 2);
    return QStringLiteral("媒体文件(*") + extension + QStringLiteral(") (*") + extension +
           QLatin1Char(')');
}

CopyOutcome copyMediaFile(const QString &source, const QString &target,
                          const std::function<bool(qint64, qint64)> &progress, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return CopyOutcome::Failed;
    };
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    QSaveFile out(target);
    // Unbuffered, a failed write shows in its result: QSaveFile's commit would not count a
    // failure of the flush that closing makes and would keep a cut copy.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(out.errorString());
    const qint64 total = in.size();
    qint64 done = 0;
    // One block of 1 MiB is read and written per turn, so progress is called once per MiB and once
    // for the last part.
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(block.data(), block.size());
        if (read < 0)
            return fail(in.errorString());
        // End of file. An empty source commits an empty file without ever calling progress.
        if (read == 0)
            break;
        if (out.write(block.constData(), read) != read)
            return fail(out.errorString());
        done += read;
        if (progress && !progress(done, total)) {
            // Discarding the temporary file leaves any existing target as it was.
            out.cancelWriting();
            return CopyOutcome::Cancelled;
        }
    }
    if (!out.commit())
        return fail(out.errorString());
    return CopyOutcome::Copied;
}

DeleteOutcome removeDeletedEntry(PlaylistModel &playlist, int p)
{
    // The display list's size decides, checked before anything is removed.
    if (playlist.display().size() == 1)
        return DeleteOutcome::Reset;
    playlist.removeAt(p);
    const int current = playlist.currentIndex();
    // With current 4, removing entry 2 makes it 3, the same medium. Removing entry 4 also makes it
    // 3, so Next reaches the entry that moved up into 4.
    if (p <= current)
        playlist.setCurrentIndex(current - 1);
    playlist.removeDisplayAt(p);
    const int last = int(playlist.display().size()) - 1;
    // Removing the last entry leaves nothing after it to renumber.
    if (p <= last)
        playlist.renumberDisplay(p, last);
    return p == current ? DeleteOutcome::PlayNext : DeleteOutcome::Kept;
}

QString renamedPath(const QString &oldPath, const QString &answer)
{
    if (answer.isEmpty() || answer.contains(QLatin1Char('/')) || answer.contains(QChar(0)))
        return {};
    const QString extension = pathPart(oldPath, 2);
    QString name = answer;
    // With old path "/m/a.mp3" and answer "b.MP3", the name becomes "b" and the result "/m/b.mp3".
    if (!extension.isEmpty() && name.endsWith(extension, Qt::CaseInsensitive))
        name.chop(extension.size());
    // For a path without "/", lastIndexOf gives -1, so the folder part is empty.
    return oldPath.left(oldPath.lastIndexOf(QLatin1Char('/')) + 1) + name + extension;
}

} // namespace zirbel::playlist
