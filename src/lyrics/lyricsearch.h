#pragma once

#include "lyrics/lrcparser.h"
#include "lyrics/lyricassociations.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The lyric of the current medium when the user associated none: an LRC file named like
// the medium where lyric downloaders and other players put one, else the lyric inside the
// medium's own tags. What is found is shown as an associated lyric is, but never enters
// the association list: lyric.rml keeps only what the user chose.
namespace zirbel::lyrics {

// The folders searched after the medium's own: ~/Music/Lyrics, then the Lyrics folder of
// the desktop's music folder where that is another folder. Each ends in "/".
QStringList sharedLyricFolders(const QString &home, const QString &musicFolder);

// The LRC file of a medium: its file name without the extension, then ".lrc" in any letter
// case, looked for beside the medium, then in the Lyrics folder beside it, then in each
// shared folder. Only ordinary files count: a folder or a hidden file of that name is
// passed by. Empty when there is none (or the medium's name has no name part).
QString findLyricFile(const QString &mediaPath, const QStringList &sharedFolders);

// Where the lyric shown for the medium came from.
enum class LyricOrigin {
    None,        // nothing found: the banner
    Association, // the user's entry in lyric.rml
    File,        // an LRC file found by the medium's name
    Tags,        // the medium's own tags
};

struct FoundLyric
{
    LyricSheet sheet;
    LyricOrigin origin = LyricOrigin::None;
    // The LRC file of an associated or found lyric.
    QString file;
};

// What reloadLyric looks at for a medium without an association.
struct LyricSearch
{
    QStringList sharedFolders;
    // The lyric text inside the medium's tags, if it carries one.
    std::function<std::optional<QString>(const QString &mediaPath)> tagLyric;
};

// A lyric text from a medium's tags. Text with time tags is read as an LRC file is; text
// without them gives the LRC header (the medium's base name and "未知歌手" unless [ti:]
// and [ar:] lines name others) and its lines, untimed.
LyricSheet tagLyricSheet(const QString &text, const QString &baseName);

// reloadLyric's reload for the current medium (an empty path when the playlist is empty):
// prunes the association list and looks the medium up. Its association wins; then an LRC
// file found by its name, then its tags. With none of them no lines and a banner header of
// the medium's base name, or of the window's name when the playlist is empty.
FoundLyric reloadLyric(LyricAssociations &list, const QString &mediaPath,
                       const LyricSearch &search);

} // namespace zirbel::lyrics
