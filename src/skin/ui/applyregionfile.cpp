/*
 * Loads a region file whole and makes the outline its records describe the window's mask. An open
 * or read error returns before the window is touched, so a partly read file never changes its
 * shape.
 */
#include "skin/ui/applyregionfile.h"

#include "skin/regionfile.h"

#include <QFile>
#include <QWidget>

namespace zirbel {

bool applyRegionFile(QWidget *window, const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray records = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    const QRegion region = skin::regionFromRecords(records, window->rect());
    if (region.isEmpty())
        window->clearMask();
    else
        window->setMask(region);
    return true;
}

} // namespace zirbel
