#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;
class QMenu;

namespace zirbel {

// The playlist window Form4: the display list above a status strip that shows the path
// of the entry clicked last, and the popup menu MusicList. Created hidden with the player
// and only ever hidden, never destroyed, until the player ends.
class PlaylistWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PlaylistWindow(QWidget *parent = nullptr);

    QListWidget *List1 = nullptr;
    QLabel *Picture1 = nullptr;
    QMenu *MusicList = nullptr;

    // The window's tag text holds the player's menu-shown flag: "1" while a popup built at
    // run time may still send its closing right-button release here, "0" otherwise.
    QString tag = QStringLiteral("0");

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutControls();
};

} // namespace zirbel
