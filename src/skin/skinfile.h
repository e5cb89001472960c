#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of a skin's description file, skin.ini, and of its pictures, without any
// window. Every value is read on its own: a field that is missing or is not a number gives
// nothing, and the loader then leaves what it would have set as it was.
namespace zirbel::skin {

// Colour n of the 16-colour palette the labels take their colours from (0 black ..
// 15 white); nothing outside 0..15.
std::optional<QColor> paletteColour(int n);

// Field i of a comma list ("x,y,colour,..."), as a number; nothing when the list has no
// field i or the field is not a number.
std::optional<double> numberField(const QString &list, int i);
// Field i of a comma list as text; nothing when the list has no field i.
std::optional<QString> textField(const QString &list, int i);

// A text label's list: x, y (twips; x is the right edge of labels 0 and 2), palette
// colour, font size in points, font face, bold ("True"/"False" or a number, 0 false).
struct LabelStyle
{
    std::optional<double> x, y;
    std::optional<QColor> colour;
    std::optional<double> size;
    std::optional<QString> face;
    std::optional<bool> bold;
};
LabelStyle labelStyle(const QString &list);

// A slider's list: the thumb's height, width and top (twips inside the slider, passed on
// as they are), then the slider's height, left, top and width on the window (twips).
struct SliderPlace
{
    std::optional<double> thumbHeight, thumbWidth, thumbTop;
    std::optional<double> height, x, y, width;
};
SliderPlace sliderPlace(const QString &list);

// A picture of a skin, as QImage reads it. It is read first by the format its name says alone:
// for the formats Qt reads itself (PNG, BMP) that loads none of Qt's image plugins, which
// an image read by its content loads and asks one by one before it takes Qt's own reader. A
// picture that does not read so (a name that does not say its format) is read by its content.
QImage readPicture(const QString &path);

// An image cut into equal cells, rows x columns; cell n is at row n / columns, column
// n % columns. Pixels left over when the image does not divide evenly belong to no cell.
class SpriteSheet
{
public:
    SpriteSheet(int rows, int columns)
        : m_rows(rows)
        , m_columns(columns)
    {}
    void setImage(const QImage &image) { m_image = image; }
    const QImage &image() const { return m_image; }
    // The picture of cell n; a null image when the sheet has none or n is outside it.
    QImage cell(int n) const;

private:
    int m_rows;
    int m_columns;
    QImage m_image;
};

// The looks of an image button and the cell of its sprite sheet for each: buttons 0..5
// on the first sheet, 6..11 on the second, the play-mode button 12 on the third with a
// column per play mode. A disabled button shows its pressed cell; button 12 is never
// disabled.
enum class ButtonLook { Normal, Pressed, Hover, Disabled };
int buttonSheet(int button); // 0, 1 or 2
int buttonCell(int button, ButtonLook look, int playMode = 0);

// The change-skin button's next position after the stored index: wraps to 0 after the
// last skin (and when the index is past the end).
int nextSkinIndex(int index, int skinCount);

} // namespace zirbel::skin
