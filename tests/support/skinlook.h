#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

// A shipped skin as a person checks it against the screen: where its buttons sit and what
// each looks like.
namespace zirbel::test {

class ProgramFolder;

class SkinLook
{
public:
    SkinLook(const ProgramFolder &folder, const QString &name);

    // A value of its skin.ini.
    QString read(const char *section, const QString &key) const;
    // A picture the skin names under [skin] ("main", "mask", "button1", …).
    QImage image(const char *key) const;
    // Where button b sits in the main window, in pixels.
    QPoint buttonPlace(int b) const;
    // What button b looks like showing cell `cell` of its sheet: the cell drawn over the
    // background where the button sits.
    QImage buttonPicture(int b, int cell) const;
    // Whether the main window's picture shows button b in that cell.
    bool shows(const QImage &mainWindow, int b, int cell) const;

private:
    QString m_folder;
};

// The share of pixels of two pictures of one size that differ by more than 3 in a channel;
// 1 for pictures of different sizes.
double difference(const QImage &a, const QImage &b);

} // namespace zirbel::test
