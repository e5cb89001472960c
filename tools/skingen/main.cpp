// zirbel_skingen: draws the skins and icons of skins/ (see tools/make-skins).
//
//   zirbel_skingen <skins folder> [--preview <folder>] [--hicolor <folder>]
//
// Writes one folder per skin (skin.ini and its pictures) and the .ico files into the skins
// folder; with --preview also <folder>/skin-preview-<name>.png and skin-sheets-<name>.png
// for looking at a design; with --hicolor the program's icon for the desktop as
// <folder>/<n>x<n>/apps/org.zirbel.Zirbel.png in the sizes of the hicolor icon theme.
// The output depends only on this program and Qt: the same bytes on every run.

#include "icofile.h"
#include "icons.h"
#include "preview.h"
#include "skinlayout.h"
#include "skinpackage.h"
#include "theme.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>
#include <functional>

using namespace zirbel::skingen;

namespace {

bool writeIcon(const QDir &dir, const QString &name, const std::function<QImage(int)> &draw)
{
    const std::optional<QByteArray> bytes = icoFile({draw(16), draw(32), draw(48)});
    QFile file(dir.filePath(name));
    return bytes && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(*bytes) == bytes->size();
}

bool writeThemeIcons(const QString &folder)
{
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QDir apps(QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size));
        if (!apps.mkpath(QStringLiteral(".")) ||
            !QImageWriter(apps.filePath(QStringLiteral("org.zirbel.Zirbel.png")), "png")
                 .write(markIcon(size, false)))
            return false;
    }
    return true;
}

// The value of option `name`, taken out of args; empty when absent. False when the option
// has no value.
bool takeOption(QStringList &args, const QString &name, QString &value)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return true;
    if (at + 1 >= args.size())
        return false;
    value = args[at + 1];
    args.remove(at, 2);
    return true;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "zirbel_skingen: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Sample texts of the preview need fonts, which need a platform; no display is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QStringList args = app.arguments().mid(1);
    QString previewFolder;
    QString hicolorFolder;
    if (!takeOption(args, QStringLiteral("--preview"), previewFolder) ||
        !takeOption(args, QStringLiteral("--hicolor"), hicolorFolder) || args.size() != 1)
        return fail(QStringLiteral(
            "usage: zirbel_skingen <skins folder> [--preview <folder>] [--hicolor <folder>]"));

    QDir skins(args[0]);
    if (!skins.mkpath(QStringLiteral(".")))
        return fail(skins.path() + QStringLiteral(": cannot create the folder"));

    const SkinLayout layout = standardLayout();
    for (const Theme &theme : {graphiteTheme(), linenTheme()}) {
        QString error;
        if (!writeSkin(skins.path(), theme, layout, &error))
            return fail(error);
        if (!previewFolder.isEmpty()) {
            const QString path =
                QDir(previewFolder).filePath(QStringLiteral("skin-preview-%1.png").arg(theme.name));
            const QString sheets =
                QDir(previewFolder).filePath(QStringLiteral("skin-sheets-%1.png").arg(theme.name));
            if (!QImageWriter(path, "png").write(skinPreview(theme, layout, 2)) ||
                !QImageWriter(sheets, "png").write(sheetsPreview(theme, layout, 6)))
                return fail(path + QStringLiteral(": cannot write"));
        }
    }

    const bool icons =
        writeIcon(skins, QStringLiteral("zirbel.ico"), [](int s) { return markIcon(s, false); }) &&
        writeIcon(skins, QStringLiteral("zirbel-dark.ico"),
                  [](int s) { return markIcon(s, true); }) &&
        writeIcon(skins, QStringLiteral("note.ico"), [](int s) { return noteIcon(s); });
    if (!icons)
        return fail(QStringLiteral("cannot write the .ico files"));
    if (!hicolorFolder.isEmpty() && !writeThemeIcons(hicolorFolder))
        return fail(hicolorFolder + QStringLiteral(": cannot write the theme icons"));
    return 0;
}
