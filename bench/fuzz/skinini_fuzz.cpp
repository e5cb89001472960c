// A skin's skin.ini on any bytes, read as the skin loader reads it: every key of the
// "skin", "button", "label", "bar" and "himage" sections through readIni (the file a memfd),
// each list taken apart by numberField, labelStyle and sliderPlace, each number made into
// pixels as the loader places the elements.

#include "fuzzsupport.h"

#include "platform/inifile.h"
#include "platform/textcodec.h"
#include "platform/units.h"
#include "skin/skinfile.h"

#include <cmath>

using namespace zirbel;
using namespace zirbel::skin;
using zirbel::fuzz::require;

namespace {

// The palette holds black, white and 14 colours between: anything else is no palette colour.
bool inPalette(const QColor &colour)
{
    for (int n = 0; n < 16; ++n) {
        if (paletteColour(n) == colour)
            return true;
    }
    return false;
}

// Field i of the list as the loader's numbers take it.
void checkNumber(const QString &list, int i, const std::optional<double> &number)
{
    const std::optional<QString> field = textField(list, i);
    if (!number)
        return;
    require(field && !field->trimmed().isEmpty(), "a number comes from a field that is there");
    // The loader makes every number into pixels at some twips-per-pixel ratio.
    for (double ratio : {platform::kDesignTwipsPerPixel, 1440.0 / 144.0})
        (void)platform::twipsToPixels(*number, ratio);
}

bool sameNumber(const std::optional<double> &a, const std::optional<double> &b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return *a == *b || (std::isnan(*a) && std::isnan(*b));
}

QString read(const QString &ini, const char *section, const QString &key)
{
    const QString value = platform::readIni(ini, QString::fromLatin1(section), key);
    require(!value.contains(QChar(0)), "a value holds no NUL");
    require(platform::ansiLength(value) <= platform::kIniValueMaxBytes ||
                value.contains(QChar(0xFFFD)),
            "a value is at most 127 code-page bytes");
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static zirbel::fuzz::MemoryFile file("skin.ini");
    file.replace(data, size);
    const QString ini = file.path();

    for (const char *key :
         {"main", "mask", "button1", "button2", "button3", "bar", "jdt1", "jdt2", "himage"}) {
        (void)read(ini, "skin", QString::fromLatin1(key));
    }

    for (int b = 0; b < 13; ++b) {
        const QString list = read(ini, "button", QStringLiteral("button%1").arg(b));
        checkNumber(list, 0, numberField(list, 0));
        checkNumber(list, 1, numberField(list, 1));
    }

    for (int i = 0; i < 3; ++i) {
        const QString list = read(ini, "label", QStringLiteral("label%1").arg(i));
        const LabelStyle style = labelStyle(list);
        checkNumber(list, 0, style.x);
        checkNumber(list, 1, style.y);
        checkNumber(list, 3, style.size);
        if (style.colour) {
            require(inPalette(*style.colour), "a label's colour is a palette colour");
            require(numberField(list, 2).has_value(), "a colour comes from a number");
        }
        require(style.face == textField(list, 4), "the face is field 4 as it is");
        if (style.bold)
            require(!textField(list, 5)->trimmed().isEmpty(), "bold comes from field 5");
    }

    for (int i = 0; i < 3; ++i) {
        const QString list = read(ini, "bar", QStringLiteral("bar%1").arg(i));
        const SliderPlace place = sliderPlace(list);
        const std::optional<double> fields[] = {place.thumbHeight, place.thumbWidth, place.thumbTop,
                                                place.height,      place.x,          place.y,
                                                place.width};
        for (int f = 0; f < 7; ++f) {
            require(sameNumber(fields[f], numberField(list, f)),
                    "a slider's fields are read on their own");
            checkNumber(list, f, fields[f]);
        }
    }

    const QString handle = read(ini, "himage", QStringLiteral("himage"));
    checkNumber(handle, 0, numberField(handle, 0));
    checkNumber(handle, 1, numberField(handle, 1));
    return 0;
}
