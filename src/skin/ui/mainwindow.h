#pragma once

#include <QWidget>

#include <array>

class QLabel;

namespace zirbel {

// The main window Form1: frameless; everything a user sees of it comes from a skin.
// Its controls are the skin's elements: the image buttons Image1(0..12), the text labels
// Label1(0..2) (0 time, 1 title, 2 position/count), the sliders bar1(0..2) (0 position,
// 1 volume, 2 balance), the drag handle himage and the invisible mask picture Pmask.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    std::array<QLabel *, 13> Image1{};
    std::array<QLabel *, 3> Label1{};
    // Stand-ins for the skinned slider control until it exists; invisible in the layout
    // until start-up has restored the playback state.
    std::array<QWidget *, 3> bar1{};
    QLabel *himage = nullptr;
    QLabel *Pmask = nullptr;

    // The main window hidden flag: "1" while the window is hidden or minimised.
    QString tag = QStringLiteral("0");
    // The skin-loaded flag: "0" until the first skin load has finished.
    QString skinLoaded = QStringLiteral("0");

    // Image button k enabled or disabled, showing cell `cell` of its sprite sheet.
    void setButton(int k, bool enabled, int cell);
    int buttonCell(int k) const { return m_buttonCells[size_t(k)]; }
    // Label i shows text, sized to it; labels 0 and 2 keep their right edge in place.
    void setLabelText(int i, const QString &text);

signals:
    // Any close of the main window (its close button, the window system, the end of the
    // desktop session) asks for the one exit procedure instead of closing.
    void exitRequested();
    // A mouse button released over label i of Label1 (left: a click).
    void labelReleased(int label, Qt::MouseButton button);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::array<int, 13> m_buttonCells{};
};

} // namespace zirbel
