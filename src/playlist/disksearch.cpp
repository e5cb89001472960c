/*
 * Turns a disk search's input and scope into the ordered scans to run. The scope first becomes
 * places, each a folder with the folders its scan must not enter. Then every "|"-separated part of
 * the input is paired with every place. The Nowhere scope yields no places and so no passes.
 */
#include "playlist/disksearch.h"

namespace zirbel::playlist {
namespace {

QString asFolder(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path.append(QLatin1Char('/'));
    return path;
}

} // namespace

std::vector<ScanPass> diskSearchPasses(const QString &input, const SearchScope &scope,
                                       const QStringList &drives, const QStringList &pseudoMounts)
{
    struct Place
    {
        QString folder;
        QStringList skipped;
    };
    std::vector<Place> places;
    switch (scope.kind) {
    case SearchScope::Kind::AllDrives:
        for (const QString &drive : drives) {
            // Each drive's pass skips the kernel's mounts plus every other drive. With drives "/"
            // and "/home/", the "/" pass skips "/home/", which gets its own pass.
            QStringList skipped = pseudoMounts;
            for (const QString &other : drives) {
                if (other != drive)
                    skipped.append(other);
            }
            places.push_back({drive, skipped});
        }
        break;
    case SearchScope::Kind::Drive:
        places.push_back({asFolder(scope.text), pseudoMounts});
        break;
    case SearchScope::Kind::Folders:
        // Splitting keeps empty parts, so "a||b" yields three folders, the middle one the root.
        for (const QString &folder : scope.text.split(QLatin1Char('|')))
            places.push_back({asFolder(folder), pseudoMounts});
        break;
    case SearchScope::Kind::Nowhere:
        break;
    }

    std::vector<ScanPass> passes;
    // The input parts form the outer loop. With input "a|b" and places X and Y, the passes run a
    // over X, a over Y, b over X, then b over Y.
    for (const QString &part : input.split(QLatin1Char('|'))) {
        const QString pattern = QLatin1Char('*') + part + QLatin1Char('*');
        for (const Place &place : places)
            passes.push_back({place.folder, pattern, place.skipped});
    }
    return passes;
}

} // namespace zirbel::playlist
