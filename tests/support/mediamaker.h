#pragma once

#include <QSize>
#include <QString>

namespace zirbel::test {

// Real media files for tests, made by ffmpeg; the container follows the extension of the
// path (.mp3, .wav, .ogg, .mp4, .avi, …). True when the file was made.
bool makeTone(const QString &path, double seconds, int frequencyHz = 440);
bool makeVideo(const QString &path, double seconds, QSize size = QSize(320, 240));

} // namespace zirbel::test
