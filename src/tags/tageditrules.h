#pragma once

#include "tags/id3v1.h"
#include "tags/id3v2.h"

#include <QString>

#include <array>
#include <functional>

// What the tag editor's buttons turn its boxes into before a rewrite, and what its boxes
// let a person type. No display needed: the dialog hands its values over as texts.
namespace zirbel::tags {

// The longest value each ID3v2 box is written with, in code-page bytes (track, title,
// artist, album, year, comment, composer, first performer, rights notice, URL, encoded by).
// The artist is held to 250, not 1000.
inline constexpr std::array<int, 11> kId3v2ByteLimits = {3,    1000, 250,  1000, 4,   1000,
                                                         1000, 1000, 1000, 1000, 1000};
// The ID3v1 text fields take 30 bytes, the year 4.
inline constexpr int kId3v1TextBytes = 30;
inline constexpr int kId3v1YearBytes = 4;

// What the dialog's boxes hold when Update is pressed.
struct EditorValues
{
    bool v1Ticked = false;
    std::array<QString, 5> v1Texts; // title, artist, album, year, comment
    int v1Genre = 0;                // the ID3v1 genre box's selection
    bool v2Ticked = false;
    std::array<QString, 11> v2Texts; // in the order of kId3v2ByteLimits
    int v2Genre = 0;                 // the ID3v2 genre box's selection
    QString v2GenreName;             // the ID3v2 genre box's text
};

// The values of the opening, as the dialog read them from the file, and the ID3v2 tag they
// came from (its bytes; empty without one), whose other frames Undo writes back.
struct TagSnapshot
{
    Id3v1Fields v1;
    Id3v2Fields v2;
    QByteArray v2Tag;
};

// Update: the trimmed boxes fitted to their byte limits (ID3v1 padded with spaces), the
// genres, and whether each tag is to be written. The old-tag position, the ID3v1 presence
// and the path of the last load stay as they are.
void fieldsForUpdate(const EditorValues &values, Id3v1Fields &v1, Id3v2Fields &v2);

// Undo: the values of the opening fitted the same way; each tag is written exactly when
// the file had it at the opening. genreName gives the name at an index of the ID3v2 genre
// box. The old-tag position and the ID3v1 presence stay those of the last load, the file
// as it is now.
void fieldsForUndo(const TagSnapshot &snapshot, const std::function<QString(int)> &genreName,
                   Id3v1Fields &v1, Id3v2Fields &v2);

// The genre box selection a read genre entry stands for: its leading digits, 0 when it has
// none.
int genreSelection(const QString &entry);

// Whether the editor takes the file at path: its name ends in ".mp3", in any letter case.
bool isMp3Path(const QString &path);

// The typing rules. key is a Qt::Key, text what the key types. A year box takes digits
// only; Backspace is refused (Delete deletes), moving keys that type nothing pass. A genre
// box takes no typed character at all, so a genre is chosen from the list only; keys that
// type nothing, and Return, Escape and Tab, still work its list.
bool yearBoxTakes(int key, const QString &text);
bool genreBoxTakes(const QString &text);

} // namespace zirbel::tags
