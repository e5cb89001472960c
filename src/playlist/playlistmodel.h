#pragma once

#include <QObject>
#include <QStringList>

namespace zirbel::playlist {

// The playlist: the path list (full media paths, what every part reads), the display list
// (the numbered names the playlist window shows) and the current index. Positions are
// zero-based; the current index is 0 for an empty list. The display list is rebuilt or
// renumbered by the operations that say so; the playlist window follows its signals.
class PlaylistModel : public QObject
{
    Q_OBJECT
public:
    // Positions are 16-bit signed integers in the lists' design, so no more entries fit.
    static constexpr int kMaxEntries = 32767;

    explicit PlaylistModel(QObject *parent = nullptr);

    const QStringList &paths() const { return m_paths; }
    int count() const { return int(m_paths.size()); }
    bool isEmpty() const { return m_paths.isEmpty(); }
    QString path(int i) const { return m_paths.value(i); }

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index) { m_current = index; }
    // The path at the current index, empty when there is none.
    QString currentPath() const { return path(m_current); }

    // Appends paths up to the entry limit; returns how many were taken.
    int append(const QStringList &paths);
    // Replaces the path list (cut at the entry limit); the display list is not touched. The
    // entries from checkedFrom on were just found to be ordinary files (by the scan or the
    // list reader that gave them): the next rebuild of the display list shows them by name
    // without asking the file system again, unless the path list changes before it.
    void setPaths(QStringList paths, int checkedFrom = -1);
    void removeDuplicates();
    // Sets path i; the display list is not touched.
    void setPath(int i, const QString &path);
    // Removes path i; the display list is not touched.
    void removeAt(int i);
    // The first position whose path equals the given one, or -1.
    int indexOf(const QString &path) const { return int(m_paths.indexOf(path)); }
    // Empties both lists; the current index becomes 0.
    void clear();

    const QStringList &display() const { return m_display; }
    // Display entry i for a path: the number i+1, ". " and the file name as the file
    // system reports it (nothing after ". " when the file is gone).
    static QString displayEntry(int i, const QString &path);
    void rebuildDisplayList();
    // Rewrites display entries first..last (either direction) from the path list.
    void renumberDisplay(int first, int last);
    // Removes display entry i when there is one; the others keep their numbers.
    void removeDisplayAt(int i);
    // Takes entry `from` out of both lists and puts it in at `to`, the entries between
    // shifting by one towards `from`; the display entries from..to are renumbered.
    void moveEntry(int from, int to);

signals:
    void displayRebuilt();
    void displayEntriesChanged(int first, int last);
    void displayEntryRemoved(int i);
    void displayEntryMoved(int from, int to);

private:
    // Every edit of the path list forgets what setPaths was told.
    void edited() { m_checkedFrom = -1; }

    QStringList m_paths;
    // The first of the entries found to be ordinary files by the edit that put them there,
    // -1 when none are.
    int m_checkedFrom = -1;
    QStringList m_display;
    int m_current = 0;
};

} // namespace zirbel::playlist
