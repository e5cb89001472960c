#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zirbel {

// The tag editor: the ID3v1 tag of one MP3 file on the left, its ID3v2 tag on the
// right, the path across the top and the buttons below the ID3v1 side. Controls sit at
// their design places and carry their design values; the dynamic property "openedFlag" holds the
// opened flag, "0" at creation.
class TagEditor : public QWidget
{
    Q_OBJECT
public:
    explicit TagEditor(QWidget *parent = nullptr);

    // The box rule of one side (1 ID3v1, 2 ID3v2): its fields are enabled exactly while
    // its check box is ticked, on the window background then and on the button face
    // otherwise. Runs by itself when the check box changes.
    void applyBoxRule(int side);

    // The text of ID3v2 box i, whichever kind of box it is.
    QString id3v2Text(int i) const;
    void setId3v2Text(int i, const QString &text);

    // The opened flag: "0" from creation and after every close, "1" once the values of an
    // opening were taken.
    QString openedFlag() const;
    void setOpenedFlag(const QString &flag);

    QLineEdit *pathBox; // the file's path, read-only

    QGroupBox *id3v1Frame; // "ID3v1"
    QCheckBox *id3v1Check;
    // Title, artist, album, year (narrow), comment.
    std::array<QLineEdit *, 5> id3v1Boxes;
    QComboBox *id3v1Genre; // filled with the genre list, "Blues" shown
    // The captions of the ID3v1 side, in the order title, artist, album, year, genre,
    // comment.
    std::array<QLabel *, 6> id3v1Captions;

    QGroupBox *id3v2Frame; // "ID3v2"
    QCheckBox *id3v2Check;
    // Track, title, artist, album, year, comment, composer, first performer, rights
    // notice, URL, encoded by. id3v2Boxes[5], the comment, is a QPlainTextEdit of several lines
    // with a vertical scroll bar; the others are QLineEdit.
    std::array<QWidget *, 11> id3v2Boxes;
    QComboBox *id3v2Genre; // empty until a file is loaded
    // The captions of the ID3v2 side: track, title, artist, album, year, genre, comment,
    // composer, first performer, rights notice, URL, encoded by.
    std::array<QLabel *, 12> id3v2Captions;

    QGroupBox *buttonFrame; // the buttons and the status line
    QPushButton *updateButton;
    QPushButton *undoButton;
    QPushButton *closeButton;
    QPushButton *copyToId3v2Button;
    QPushButton *copyToId3v1Button;
    QLineEdit *versionLine; // the version line

protected:
    // A close, by the close button or the window's frame, forgets the opening.
    void closeEvent(QCloseEvent *event) override;
    // The typing rules of the year and genre boxes.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The fields of one side, as the box rule enables them.
    QList<QWidget *> sideFields(int side) const;
};

} // namespace zirbel
