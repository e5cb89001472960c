/*
 * Turns the comma lists of a skin's skin.ini into optional fields, maps palette numbers to
 * colours, reads skin pictures, cuts sprite sheets into cells and picks each button look's sheet
 * and cell. textField splits a list and numberField converts one of its fields. labelStyle and
 * sliderPlace read every field on its own, so one bad field leaves its neighbours set.
 */
#include "skin/skinfile.h"

#include "platform/inifile.h"

#include <QFileInfo>
#include <QImageReader>

#include <array>

namespace zirbel::skin {

std::optional<QColor> paletteColour(int n)
{
    static constexpr std::array<std::array<int, 3>, 16> palette{{
        {0, 0, 0},
        {0, 0, 128},
        {0, 128, 0},
        {0, 128, 128},
        {128, 0, 0},
        {128, 0, 128},
        {128, 128, 0},
        {192, 192, 192},
        {128, 128, 128},
        {0, 0, 255},
        {0, 255, 0},
        {0, 255, 255},
        {255, 0, 0},
        {255, 0, 255},
        {255, 255, 0},
        {255, 255, 255},
    }};
    if (n < 0 || n >= int(palette.size()))
        return std::nullopt;
    const auto &rgb = palette[size_t(n)];
    return QColor(rgb[0], rgb[1], rgb[2]);
}

std::optional<QString> textField(const QString &list, int i)
{
    // Splitting keeps empty fields, so in "10,,3" field 1 exists as empty text and field 3 does
    // not.
    const QStringList fields = list.split(QLatin1Char(','));
    if (i < 0 || i >= fields.size())
        return std::nullopt;
    return fields[i];
}

std::optional<double> numberField(const QString &list, int i)
{
    const std::optional<QString> field = textField(list, i);
    double value = 0;
    // A blank field is refused before it is converted, so " " gives nothing whatever iniToReal
    // would make of it.
    if (!field || field->trimmed().isEmpty() || !platform::iniToReal(*field, value))
        return std::nullopt;
    return value;
}

LabelStyle labelStyle(const QString &list)
{
    LabelStyle style;
    style.x = numberField(list, 0);
    style.y = numberField(list, 1);
    // Fractions go toward zero, as the colour number is an integer; a number no integer can
    // hold (infinity, NaN, 1e300) is outside the palette before it is converted.
    if (const std::optional<double> n = numberField(list, 2); n && *n > -1 && *n < 16)
        style.colour = paletteColour(int(*n));
    style.size = numberField(list, 3);
    style.face = textField(list, 4);
    if (const std::optional<QString> bold = textField(list, 5)) {
        bool value = false;
        if (!bold->trimmed().isEmpty() && platform::iniToBool(*bold, value))
            style.bold = value;
    }
    return style;
}

SliderPlace sliderPlace(const QString &list)
{
    return SliderPlace{numberField(list, 0), numberField(list, 1), numberField(list, 2),
                       numberField(list, 3), numberField(list, 4), numberField(list, 5),
                       numberField(list, 6)};
}

QImage readPicture(const QString &path)
{
    // The format is the lower-cased suffix, so "MAIN.BMP" is tried as "bmp" and as nothing else.
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    if (QImage image = reader.read(); !image.isNull())
        return image;
    return QImage(path);
}

QImage SpriteSheet::cell(int n) const
{
    // With no rows or no columns the product is 0 and every n is refused, so the divisions below
    // never divide by zero.
    if (m_image.isNull() || n < 0 || n >= m_rows * m_columns)
        return {};
    const int width = m_image.width() / m_columns;
    const int height = m_image.height() / m_rows;
    if (width <= 0 || height <= 0)
        return {};
    // Example: a 300x100 image with 2 rows and 6 columns has 50x50 cells; cell 7 is column 1, row
    // 1, copied from (50, 50).
    return m_image.copy((n % m_columns) * width, (n / m_columns) * height, width, height);
}

int buttonSheet(int button)
{
    return button < 6 ? 0 : button < 12 ? 1 : 2;
}

int buttonCell(int button, ButtonLook look, int playMode)
{
    if (button == 12) {
        // The mode picks the column and the look picks a row of four (normal 0, pressed 1, hover
        // 2), so Pressed at mode 3 gives 3 + 4 = 7; Disabled falls to row 0.
        const int rowOf = look == ButtonLook::Hover ? 2 : look == ButtonLook::Pressed ? 1 : 0;
        return playMode + 4 * rowOf;
    }
    // Buttons 0..11 use six columns per sheet with rows for normal, pressed and hover, so button 8
    // hovered is column 2 + 12 = 14.
    const int column = button < 6 ? button : button - 6;
    switch (look) {
    case ButtonLook::Normal:
        return column;
    case ButtonLook::Pressed:
    case ButtonLook::Disabled:
        return column + 6;
    case ButtonLook::Hover:
        return column + 12;
    }
    return column;
}

int nextSkinIndex(int index, int skinCount)
{
    // Example: with 5 skins, index 4 wraps to 0 and index 3 gives 4; with no skins, any index from
    // -1 up gives 0.
    return index >= skinCount - 1 ? 0 : index + 1;
}

} // namespace zirbel::skin
