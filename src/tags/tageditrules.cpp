/*
 * Turns the editor's boxes, or a snapshot of the opening, into the ID3v1 and ID3v2 field arrays a
 * rewrite takes, and judges keys typed into the year and genre boxes. Update and Undo fit texts
 * alike with fitBytes and differ in where the genre and write flags come from.
 */
#include "tags/tageditrules.h"

#include <Qt>

namespace zirbel::tags {
namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString v2Genre(int index, const QString &name)
{
    return QLatin1Char('(') + QString::number(index) + QLatin1Char(')') + name;
}

} // namespace

void fieldsForUpdate(const EditorValues &values, Id3v1Fields &v1, Id3v2Fields &v2)
{
    // Entries 0 to 4 are the texts; the year alone is held to 4 bytes.
    for (int i = 0; i < 5; ++i)
        v1[size_t(i)] = fitBytes(values.v1Texts[size_t(i)].trimmed(),
                                 i == Id3v1Year ? kId3v1YearBytes : kId3v1TextBytes, true);
    v1[Id3v1Genre] = QString::number(values.v1Genre);
    v1[Id3v1Write] = flag(values.v1Ticked);

    for (int i = 0; i < 11; ++i)
        v2[size_t(i)] =
            fitBytes(values.v2Texts[size_t(i)].trimmed(), kId3v2ByteLimits[size_t(i)], false);
    v2[Id3v2Genre] = v2Genre(values.v2Genre, values.v2GenreName);
    v2[Id3v2Write] = flag(values.v2Ticked);
}

void fieldsForUndo(const TagSnapshot &snapshot, const std::function<QString(int)> &genreName,
                   Id3v1Fields &v1, Id3v2Fields &v2)
{
    for (int i = 0; i < 5; ++i)
        v1[size_t(i)] = fitBytes(snapshot.v1[size_t(i)].trimmed(),
                                 i == Id3v1Year ? kId3v1YearBytes : kId3v1TextBytes, true);
    v1[Id3v1Genre] = snapshot.v1[Id3v1Genre];
    v1[Id3v1Write] = snapshot.v1[Id3v1Found];

    // Unlike Update, the snapshot's ID3v2 texts are not trimmed before fitting.
    for (int i = 0; i < 11; ++i)
        v2[size_t(i)] = fitBytes(snapshot.v2[size_t(i)], kId3v2ByteLimits[size_t(i)], false);
    // The genre is rebuilt as "(n)name" from the snapshot entry's leading digits, with an empty
    // name when genreName is not set.
    const int genre = genreSelection(snapshot.v2[Id3v2Genre]);
    v2[Id3v2Genre] = v2Genre(genre, genreName ? genreName(genre) : QString());
    v2[Id3v2Write] = snapshot.v2[Id3v2Found];
}

int genreSelection(const QString &entry)
{
    int value = 0;
    for (const QChar c : entry) {
        // Stopping once value passes 100000 lets at most one more digit in, so value stays at or
        // below 1,000,009 and cannot overflow an int; "12ab" gives 12.
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || value > 100000)
            break;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

bool isMp3Path(const QString &path)
{
    // right(4) returns the whole string when the path is shorter than four characters, and that
    // string cannot match.
    return path.right(4).toLower() == QLatin1String(".mp3");
}

bool yearBoxTakes(int key, const QString &text)
{
    if (key == Qt::Key_Backspace)
        return false;
    // Keys that move the focus or delete forward are no typed characters.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete || text.isEmpty())
        return true;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool genreBoxTakes(const QString &text)
{
    for (const QChar c : text) {
        if (c.isPrint())
            return false;
    }
    return true;
}

} // namespace zirbel::tags
