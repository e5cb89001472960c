#pragma once

#include "tags/id3v1.h"
#include "tags/id3v2.h"

#include <QString>

#include <functional>

namespace zirbel::tags {

// The player's side of a tag rewrite: the medium that may hold the file open.
struct PlayingMedium
{
    QString currentPath;           // the playlist's current media path
    std::function<void()> release; // stop and close the medium
    std::function<void()> resume;  // run Play again unless playback was paused
};

// Rewrites the tags of the MP3 file at path with writeId3. When the file is the current
// medium (the paths compared exactly: names that differ only in letter case are other
// files) the medium is released first and resumed afterwards, also after a failure. A failed
// rewrite calls reportFailure with the reason (the user is shown kWriteId3FailedMessage); an empty
// path or one that names no file fails quietly. baseTag is writeId3's: the tag the new
// one is made from when not the file's own. True when the file was rewritten.
bool updateTags(const QString &path, const Id3v2Fields &v2, const Id3v1Fields &v1,
                const PlayingMedium &medium,
                const std::function<void(const QString &reason)> &reportFailure,
                const QByteArray *baseTag = nullptr);

} // namespace zirbel::tags
