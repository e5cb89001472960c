/*
 * Turns a theme and a layout into a skin folder. skinIni builds the skin.ini text section by
 * section, converting every pixel value to twips and joining fields with commas. writeSkin paints
 * the pictures with a SkinPainter, saves them as PNG files, then writes skin.ini and last removes
 * a leftover region file. The picture names listed in the skin section and those in writeSkin must
 * match, since the ini refers to the files by those names.
 */
#include "skinpackage.h"

#include "skinpainter.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>

#include <utility>
#include <vector>

namespace zirbel::skingen {

namespace {

constexpr int kTwipsPerPixel = 15;

QByteArray twips(int pixels)
{
    // For example, 24 pixels become "360".
    return QByteArray::number(pixels * kTwipsPerPixel);
}

QByteArray list(std::initializer_list<QByteArray> fields)
{
    QByteArray joined;
    for (const QByteArray &field : fields) {
        // A comma goes only between fields, so a single field gets none and an empty list gives an
        // empty array.
        if (!joined.isEmpty())
            joined += ',';
        joined += field;
    }
    return joined;
}

QByteArray labelEntry(QPoint anchor, const LabelStyle &style)
{
    // Field order: x, y, colour, point size, font, then True or False for bold. A time anchor of
    // (97, 51) starts "1455,765,".
    return list({twips(anchor.x()), twips(anchor.y()), QByteArray::number(style.colour),
                 QByteArray::number(style.points), QByteArray(kLabelFont),
                 style.bold ? QByteArray("True") : QByteArray("False")});
}

bool savePng(const QImage &image, const QString &path, QString *error)
{
    // The format is forced to PNG whatever the path's suffix. On failure the path and the writer's
    // message go into *error, so error must not be null.
    QImageWriter writer(path, "png");
    if (writer.write(image))
        return true;
    *error = path + QStringLiteral(": ") + writer.errorString();
    return false;
}

} // namespace

QByteArray skinIni(const Theme &theme, const SkinLayout &layout)
{
    QByteArray ini;
    // Every section but the first is preceded by a blank line, since the text is empty only before
    // the first section.
    auto section = [&ini](const char *name) {
        if (!ini.isEmpty())
            ini += "\r\n";
        ini += '[' + QByteArray(name) + "]\r\n";
    };
    auto entry = [&ini](const QByteArray &key, const QByteArray &value) {
        ini += key + '=' + value + "\r\n";
    };

    section("skin");
    // Each key names its own file, e.g. main=main.png.
    for (const char *key :
         {"main", "mask", "button1", "button2", "button3", "bar", "jdt1", "jdt2", "himage"})
        entry(key, QByteArray(key) + ".png");

    section("button");
    for (int i = 0; i < 13; ++i) {
        const QPoint at = layout.buttons[size_t(i)];
        // Each button gets only its top-left corner; its size is given by its sprite sheet. Button
        // 0 at (24, 6) gives "360,90".
        entry("button" + QByteArray::number(i), list({twips(at.x()), twips(at.y())}));
    }

    section("label");
    entry("label0", labelEntry(layout.labels[0], theme.time));
    entry("label1", labelEntry(layout.labels[1], theme.title));
    entry("label2", labelEntry(layout.labels[2], theme.count));

    // Thumb height, width and top stay in twips inside the slider; then the slider's
    // height, left, top and width on the window.
    section("bar");
    for (int i = 0; i < 3; ++i) {
        const QRect r = layout.sliders[size_t(i)];
        // Centres the thumb vertically in the track; integer division rounds down, and with the
        // standard 10-pixel track and 10-pixel thumb the offset is 0.
        const int thumbTop = (r.height() - layout.thumb.height()) / 2;
        entry("bar" + QByteArray::number(i),
              list({twips(layout.thumb.height()), twips(layout.thumb.width()), twips(thumbTop),
                    twips(r.height()), twips(r.x()), twips(r.y()), twips(r.width())}));
    }

    section("himage");
    // Only the handle's position is written; its size comes from himage.png.
    entry("himage", list({twips(layout.handle.x()), twips(layout.handle.y())}));
    return ini;
}

bool writeSkin(const QString &skinsFolder, const Theme &theme, const SkinLayout &layout,
               QString *error)
{
    QDir dir(skinsFolder);
    if (!dir.mkpath(theme.name) || !dir.cd(theme.name)) {
        *error = dir.filePath(theme.name) + QStringLiteral(": cannot create the folder");
        return false;
    }
    const SkinPainter painter(theme, layout);
    const std::vector<std::pair<const char *, QImage>> pictures = {
        {"main", painter.background()},      {"mask", painter.mask()},
        {"button1", painter.titleButtons()}, {"button2", painter.transportButtons()},
        {"button3", painter.modeButtons()},  {"bar", painter.thumbs()},
        {"jdt1", painter.positionTrack()},   {"jdt2", painter.levelTracks()},
        {"himage", painter.handle()}};
    // Stops at the first picture that cannot be saved, leaving the ones already written; savePng
    // has filled *error.
    for (const auto &[name, image] : pictures) {
        if (!savePng(image, dir.filePath(QLatin1String(name) + QStringLiteral(".png")), error))
            return false;
    }

    QFile ini(dir.filePath(QStringLiteral("skin.ini")));
    const QByteArray text = skinIni(theme, layout);
    // A write shorter than the text counts as a failure, just like a failed open.
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate) || ini.write(text) != text.size()) {
        *error = ini.fileName() + QStringLiteral(": ") + ini.errorString();
        return false;
    }
    if (dir.exists(QStringLiteral("rgn")) && !dir.remove(QStringLiteral("rgn"))) {
        *error = dir.filePath(QStringLiteral("rgn")) + QStringLiteral(": cannot remove");
        return false;
    }
    return true;
}

} // namespace zirbel::skingen
