#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <vector>

class QLabel;
class QListWidget;
class QMenu;
class QTimer;

namespace zirbel {

// The lyric window Form6: a title-less, resizable window whose client surface holds a
// content strip with the lyric header and one label per timed line, a small square that
// opens the main popup, and the popup menu lyricfile. Created hidden and only ever
// hidden, never destroyed, until the player ends.
class LyricWindow : public QWidget
{
    Q_OBJECT
public:
    explicit LyricWindow(QWidget *parent = nullptr);

    // Picture1(0) the content strip that carries the labels, Picture1(1) the client
    // surface under everything, Picture1(2) the small menu square in its top-left corner.
    std::array<QWidget *, 3> Picture1{};
    // Label1(0) is the lyric header; the line labels are added behind it at run time.
    std::vector<QLabel *> Label1;
    QTimer *Timer1 = nullptr;
    // Hidden: the timed line list and the lyric association list.
    QListWidget *List1 = nullptr;
    QListWidget *List2 = nullptr;
    QMenu *lyricfile = nullptr;

    // The window's tag text is the lyric window shown flag: "1" while the window has been
    // opened by its show command, "0" after its close command.
    QString tag = QStringLiteral("0");

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutControls();
};

} // namespace zirbel
