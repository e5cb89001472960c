#pragma once

#include <QString>

#include <memory>

namespace zirbel::platform {

// A medium made as it is read: the bytes of a WAV file whose sound is synthesized on demand.
// Used by one thread at a time (the engine's reading thread once it is handed over).
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual qint64 size() const = 0;
    // Up to maxSize bytes from the current offset; 0 at the end.
    virtual qint64 read(char *data, qint64 maxSize) = 0;
    // Moves the offset; false when it lies outside 0..size().
    virtual bool seek(qint64 offset) = 0;
};

// Media the engine cannot decode and the player makes into sound itself (MIDI files).
class Synthesizer
{
public:
    virtual ~Synthesizer() = default;
    // Whether the path is this synthesizer's kind of medium (by its name).
    virtual bool handles(const QString &path) const = 0;
    // The medium's sound, or null when the file is not of that kind or cannot be made into
    // sound (then error() says why when the cause lies outside the file).
    virtual std::unique_ptr<ByteSource> open(const QString &path) = 0;
    virtual QString error() const = 0;
};

} // namespace zirbel::platform
