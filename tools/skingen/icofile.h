#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

#include <optional>

namespace zirbel::skingen {

// An .ico file holding every picture of images (e.g. 16, 32 and 48 pixels). Qt's ico
// writer stores one picture per file, so each picture is encoded by it alone and the
// results are joined under one directory. Nothing when Qt cannot write .ico files.
std::optional<QByteArray> icoFile(const QList<QImage> &images);

} // namespace zirbel::skingen
