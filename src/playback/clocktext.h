#pragma once

#include <QString>

namespace zirbel::playback {

// Milliseconds as minutes ":" seconds: at least two digits of minutes, exactly two of
// seconds, never a sign (callers that show remaining time put "-" in front).
QString clockText(qint64 milliseconds);

} // namespace zirbel::playback
