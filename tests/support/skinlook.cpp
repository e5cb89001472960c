/*
 * Reads a shipped skin from a program folder's skins tree and rebuilds, from its skin.ini and
 * pictures, what each button should look like on screen, so that a test can measure a window image
 * against it with difference.
 */
#include "support/skinlook.h"

#include "platform/inifile.h"
#include "support/programfolder.h"

#include <QColor>
#include <QPainter>
#include <QRect>

#include <cstdlib>

namespace zirbel::test {
namespace {

// 1440 twips per inch divided by 96 pixels per inch.
constexpr double kTwipsPerPixel = 15; // Xvfb's 96 dots per inch

} // namespace

SkinLook::SkinLook(const ProgramFolder &folder, const QString &name)
    : m_folder(folder.file(QStringLiteral("skins/") + name + QLatin1Char('/')))
{}

QString SkinLook::read(const char *section, const QString &key) const
{
    return platform::readIni(m_folder + QStringLiteral("skin.ini"), QLatin1String(section), key);
}

QImage SkinLook::image(const char *key) const
{
    return QImage(m_folder + read("skin", QLatin1String(key)));
}

QPoint SkinLook::buttonPlace(int b) const
{
    const QStringList xy =
        read("button", QStringLiteral("button%1").arg(b)).split(QLatin1Char(','));
    // skin.ini gives "x,y" in twips: "1500,300" places the button at (100, 20), and a missing
    // value gives 0.
    return {int(xy.value(0).toDouble() / kTwipsPerPixel),
            int(xy.value(1).toDouble() / kTwipsPerPixel)};
}

QImage SkinLook::buttonPicture(int b, int cell) const
{
    const char *sheetKey = b < 6 ? "button1" : b < 12 ? "button2" : "button3";
    const QImage sheet = image(sheetKey);
    const int columns = b < 12 ? 6 : 4;
    // A 300×90 sheet with six columns gives 50×30 cells; cells count row by row, so cell 7 is
    // column 1, row 1, at (50, 30).
    const QSize size(sheet.width() / columns, sheet.height() / 3);
    const QRect area(buttonPlace(b), size);
    QImage picture = image("main").copy(area).convertToFormat(QImage::Format_RGB32);
    // Drawing the cell over a cut of the main picture lets the background show where the cell is
    // transparent.
    QPainter painter(&picture);
    painter.drawImage(
        0, 0,
        sheet.copy(QRect(QPoint((cell % columns) * size.width(), (cell / columns) * size.height()),
                         size)));
    return picture;
}

bool SkinLook::shows(const QImage &mainWindow, int b, int cell) const
{
    const QImage expected = buttonPicture(b, cell);
    // Fewer than 2% differing pixels counts as shown: for a 50×30 button, at most 29 of the 1500.
    return difference(mainWindow.copy(QRect(buttonPlace(b), expected.size())), expected) < 0.02;
}

double difference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) > 3 || std::abs(p.green() - q.green()) > 3 ||
                std::abs(p.blue() - q.blue()) > 3)
                ++differing;
        }
    return double(differing) / (a.width() * a.height());
}

} // namespace zirbel::test
