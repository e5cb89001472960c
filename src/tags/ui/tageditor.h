#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zirbel {

// The tag editor Form5: the ID3v1 tag of one MP3 file on the left, its ID3v2 tag on the
// right, the path across the top and the buttons below the ID3v1 side. Controls sit at
// their design places and carry their design values; the dynamic property "Tag" holds the
// opened flag, "0" at creation.
class TagEditor : public QWidget
{
    Q_OBJECT
public:
    explicit TagEditor(QWidget *parent = nullptr);

    QLineEdit *Text4; // the file's path, read-only

    QGroupBox *Frame1; // "ID3v1"
    QCheckBox *Check1;
    // Title, artist, album, year (narrow), comment.
    std::array<QLineEdit *, 5> Text1;
    QComboBox *Combo1; // filled with the genre list, "Blues" shown
    // The captions of the ID3v1 side, in the order title, artist, album, year, genre,
    // comment.
    std::array<QLabel *, 6> Label1;

    QGroupBox *Frame2; // "ID3v2"
    QCheckBox *Check2;
    // Track, title, artist, album, year, comment, composer, first performer, rights
    // notice, URL, encoded by. Text2[5], the comment, is a QPlainTextEdit of several lines
    // with a vertical scroll bar; the others are QLineEdit.
    std::array<QWidget *, 11> Text2;
    QComboBox *Combo2; // empty until a file is loaded
    // The captions of the ID3v2 side: track, title, artist, album, year, genre, comment,
    // composer, first performer, rights notice, URL, encoded by.
    std::array<QLabel *, 12> Label2;

    QGroupBox *Frame3;     // the buttons and the status line
    QPushButton *Command1; // update
    QPushButton *Command3; // undo update
    QPushButton *Command2; // close
    QPushButton *Command4; // copy ID3v1 to ID3v2
    QPushButton *Command5; // copy ID3v2 to ID3v1
    QLineEdit *Text3;      // the version line
};

} // namespace zirbel
