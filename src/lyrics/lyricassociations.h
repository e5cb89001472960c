#pragma once

#include "lyrics/lrcparser.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// lyric.rml: which LRC file belongs to which media file. One entry per line, the media
// file's full path, "|", the lyric file's full path, every line ended by CR LF, in the
// ANSI code page, no header.
//
// The media part of an entry is everything before its first "|", the lyric part
// everything after it. A "|" inside a lyric path therefore stays part of the lyric path,
// while a media path holding a "|" is cut at it: its entry names no media file and is
// pruned. An entry without any "|" has an empty lyric part and is pruned as well.
namespace zirbel::lyrics {

QString associationMedia(const QString &entry);
QString associationLyric(const QString &entry);

// The entries of lyric.rml's bytes. A line ends at CR, LF or CR LF; NUL characters are
// removed from every line, and lines left empty are skipped.
QStringList parseAssociations(QByteArrayView bytes);

// The file text of the entries: every entry followed by CR LF, in the code page.
QByteArray renderAssociations(const QStringList &entries);

// True when the entry stays in the list: its last four characters are ".lrc" in any
// letter case, and both its media part and its lyric part name ordinary files.
bool isLiveAssociation(const QString &entry);

// The index of the first entry whose media part equals mediaPath to the letter, or -1.
qsizetype findAssociation(const QStringList &entries, const QString &mediaPath);

// The association list of the lyric window, with the associated flag and the index of
// the current media's entry as the last lookUp found them. Every command that changes
// the list is followed by a lookUp (the lyric window's reloadLyric) before the flag is
// used again.
class LyricAssociations
{
public:
    // Replaces the list with the entries of the file. A missing file gives an empty list;
    // a file that cannot be read to its end keeps the entries read so far and gives false.
    // The associated flag is cleared either way: a lookUp always follows.
    bool load(const QString &file);

    // Removes duplicate entries (equal to the letter; the first one stays) and writes the
    // list over the file through a temporary file renamed over the old one. False when the
    // file could not be written; the duplicates are removed all the same.
    bool save(const QString &file);

    // Removes, from the last entry to the first, every entry that isLiveAssociation
    // rejects.
    void prune();

    // Prunes the list and finds the first entry of the media path. Returns its lyric
    // path, or an empty text when the media has no entry.
    QString lookUp(const QString &mediaPath);

    // Associate: the current entry (when there is one) gives way to the new entry
    // mediaPath "|" lyricPath at the end of the list.
    void associate(const QString &mediaPath, const QString &lyricPath);

    // Cancel association: removes the current entry. False when there was none.
    bool cancel();

    // Refresh: prunes the list and removes duplicate entries.
    void refresh();

    bool isAssociated() const { return m_current >= 0; }
    // The index of the current entry, -1 when not associated.
    qsizetype currentIndex() const { return m_current; }
    const QStringList &entries() const { return m_entries; }
    void setEntries(const QStringList &entries);

private:
    // After a change of the list: the current index follows its entry, or is cleared
    // when the entry is gone.
    void follow(const QString &currentEntry);
    QString currentEntry() const;

    QStringList m_entries;
    qsizetype m_current = -1;
};

} // namespace zirbel::lyrics
