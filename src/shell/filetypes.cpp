/*
 * Returns the fixed, alphabetical list of 28 lowercase extensions, without dots, that the player
 * offers to associate with itself.
 */
#include "shell/filetypes.h"

namespace zirbel {

QStringList associableFileTypes()
{
    // The list is built anew on each call, and inserting or reordering entries shifts the
    // positions that saved settings refer to.
    return {
        QStringLiteral("aif"), QStringLiteral("aifc"), QStringLiteral("aiff"),
        QStringLiteral("asf"), QStringLiteral("asx"),  QStringLiteral("au"),
        QStringLiteral("avi"), QStringLiteral("cda"),  QStringLiteral("m1v"),
        QStringLiteral("m3u"), QStringLiteral("mid"),  QStringLiteral("midi"),
        QStringLiteral("mp2"), QStringLiteral("mp3"),  QStringLiteral("mpa"),
        QStringLiteral("mpe"), QStringLiteral("mpeg"), QStringLiteral("mpg"),
        QStringLiteral("rmi"), QStringLiteral("snd"),  QStringLiteral("wav"),
        QStringLiteral("wax"), QStringLiteral("wm"),   QStringLiteral("wma"),
        QStringLiteral("wmd"), QStringLiteral("wmv"),  QStringLiteral("wmx"),
        QStringLiteral("wvx"),
    };
}

} // namespace zirbel
