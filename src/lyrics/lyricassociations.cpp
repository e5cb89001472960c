/*
 * Keeps lyric.rml's media|lyric entries in memory. Free functions split, parse, render and test
 * the entries, and LyricAssociations adds the index of the current medium's entry, as lookUp found
 * it. Steps that can move or drop entries (save, prune, refresh) first take the current entry's
 * text, then let follow find it again, since removeAt and removeDuplicates shift indexes.
 * associate and cancel clear the index outright, so a lookUp must run before isAssociated is
 * trusted again.
 */
#include "lyrics/lyricassociations.h"

#include "platform/files.h"
#include "platform/textcodec.h"
#include "playlist/listfile.h"

#include <QFile>

namespace zirbel::lyrics {

QString associationMedia(const QString &entry)
{
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    // An entry without "|" is all media part, and associationLyric then returns a null string.
    return bar < 0 ? entry : entry.left(bar);
}

QString associationLyric(const QString &entry)
{
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    return bar < 0 ? QString() : entry.mid(bar + 1);
}

QStringList parseAssociations(QByteArrayView bytes)
{
    // GB18030 never uses CR or LF inside a character, so the bytes split safely at them.
    // The file is written with CR LF; a lone LF ends a line too, so a list edited by hand
    // with Unix line ends is not read as one long entry.
    QStringList entries;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        // Each line is decoded on its own, so the code page sees only the bytes of that line.
        QString line = platform::fromAnsi(bytes.sliced(start, end - start));
        line.remove(QChar(0));
        if (!line.isEmpty())
            entries.append(line);
        // Stepping one byte past the terminator leaves the LF of a CR LF as an empty line of its
        // own. For example, "a\r\nb" gives "a", an empty line that is skipped, then "b".
        start = end + 1;
    }
    return entries;
}

QByteArray renderAssociations(const QStringList &entries)
{
    QByteArray text;
    for (const QString &entry : entries) {
        text += platform::toAnsi(entry);
        text += "\r\n";
    }
    return text;
}

bool isLiveAssociation(const QString &entry)
{
    if (!entry.contains(QLatin1Char('|')))
        return false;
    // The ".lrc" test looks at the end of the whole entry, which is the end of the lyric part
    // because that part runs from the first bar to the end.
    if (entry.right(4).toLower() != QLatin1String(".lrc"))
        return false;
    return platform::isOrdinaryFile(associationMedia(entry)) &&
           platform::isOrdinaryFile(associationLyric(entry));
}

qsizetype findAssociation(const QStringList &entries, const QString &mediaPath)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString &entry = entries[i];
        const qsizetype bar = entry.indexOf(QLatin1Char('|'));
        // The match is exact and case-sensitive, and the loop stops at the first entry found, so
        // later entries for the same media are never returned.
        if (bar >= 0 && QStringView(entry).left(bar) == mediaPath)
            return i;
    }
    return -1;
}

bool LyricAssociations::load(const QString &file)
{
    m_entries.clear();
    m_current = -1;
    // A missing file is not an error: the list simply starts empty.
    if (!QFile::exists(file))
        return true;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    m_entries = parseAssociations(in.readAll());
    // The bytes readAll returned are parsed even when the read stopped early; error() then turns
    // the result into false.
    return in.error() == QFileDevice::NoError;
}

bool LyricAssociations::save(const QString &file)
{
    const QString current = currentEntry();
    playlist::removeDuplicates(m_entries);
    follow(current);

    return platform::replaceFile(file, renderAssociations(m_entries));
}

void LyricAssociations::prune()
{
    const QString current = currentEntry();
    // Walking from the end keeps the indexes still to be visited valid while entries are removed.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (!isLiveAssociation(m_entries[i]))
            m_entries.removeAt(i);
    }
    follow(current);
}

QString LyricAssociations::lookUp(const QString &mediaPath)
{
    prune();
    m_current = findAssociation(m_entries, mediaPath);
    return isAssociated() ? associationLyric(m_entries[m_current]) : QString();
}

void LyricAssociations::associate(const QString &mediaPath, const QString &lyricPath)
{
    // Removing the old entry first makes a re-association replace it. Otherwise findAssociation
    // would keep returning the older, earlier entry for the same media.
    if (isAssociated())
        m_entries.removeAt(m_current);
    m_current = -1;
    m_entries.append(mediaPath + QLatin1Char('|') + lyricPath);
}

bool LyricAssociations::cancel()
{
    if (!isAssociated())
        return false;
    m_entries.removeAt(m_current);
    m_current = -1;
    return true;
}

void LyricAssociations::refresh()
{
    prune();
    const QString current = currentEntry();
    playlist::removeDuplicates(m_entries);
    follow(current);
}

void LyricAssociations::setEntries(const QStringList &entries)
{
    m_entries = entries;
    m_current = -1;
}

void LyricAssociations::follow(const QString &currentEntry)
{
    // A null text stands for no current entry. indexOf returns the first equal entry, which after
    // removeDuplicates is the only one.
    m_current = currentEntry.isNull() ? -1 : m_entries.indexOf(currentEntry);
}

QString LyricAssociations::currentEntry() const
{
    return isAssociated() ? m_entries[m_current] : QString();
}

} // namespace zirbel::lyrics
