/*
 * Formats a millisecond count as zero-padded minutes and seconds, with the sign dropped.
 */
#include "playback/clocktext.h"

#include <cstdlib>

namespace zirbel::playback {

QString clockText(qint64 milliseconds)
{
    const qint64 t = std::llabs(milliseconds);
    // Minutes do not wrap into hours: 3725000 ms gives 62:05.
    const qint64 minutes = t / 60000;
    const qint64 seconds = (t / 1000) % 60;
    return QStringLiteral("%1:%2")
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

} // namespace zirbel::playback
