/*
 * Builds the title texts that the refresh timer shows and scrolls, and records which entry they
 * name and whether its length is known yet.
 */
#include "playback/displaystate.h"

#include "playback/clocktext.h"
#include "playlist/pathpart.h"

#include <QStringList>

namespace zirbel::playback {

void DisplayState::setTitle(const QString &path, qint64 lengthMs)
{
    const QString item =
        playlist::pathPart(path, 1) + QStringLiteral(" (") + clockText(lengthMs) + QLatin1Char(')');
    QStringList copies;
    for (int i = 0; i < 5; ++i)
        copies << item;
    // The separator keeps the end of one copy apart from the start of the next as the text
    // scrolls.
    fullScrollText = copies.join(QStringLiteral("  ***  "));
    scrollText = fullScrollText;
    titlePath = path;
    titleHasLength = true;
}

void DisplayState::setOpeningTitle(const QString &path)
{
    // A title that already holds this entry's length is kept, so reopening the same entry does not
    // fall back to its bare name.
    if (titlePath == path && titleHasLength)
        return;
    fullScrollText = playlist::pathPart(path, 1);
    scrollText = fullScrollText;
    titlePath = path;
    titleHasLength = false;
}

} // namespace zirbel::playback
