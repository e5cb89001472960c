#pragma once

#include <QString>

namespace zirbel::platform {

class MediaEngine;

// Result codes of the media channel, as the player's command strings expect them.
namespace mci {
inline constexpr int Done = 0;
inline constexpr int UnrecognizedKeyword = 259;
inline constexpr int UnrecognizedCommand = 261;
inline constexpr int NoSuchAlias = 263;         // nothing open under the alias
inline constexpr int UnsupportedFunction = 274; // e.g. the window of a medium without picture
inline constexpr int FileNotFound = 275;
inline constexpr int OutOfRange = 282;
} // namespace mci

// The media channel's command-string interface: the player composes command texts
// ("open <path> alias Movie", "play Movie from 0 to 5000", "status Movie length", …)
// and reads result codes and reply texts. Implementations: MciDevice over a MediaEngine
// in the program, ScriptedMci in tests of the command sequences.
class MediaCommands
{
public:
    virtual ~MediaCommands() = default;

    // Sends a command; returns 0 when it was done, an error code otherwise. When reply is
    // given it receives the reply text (empty for commands without one); a failed command
    // leaves it as it was.
    virtual int mciSendString(const QString &command, QString *reply = nullptr) = 0;
};

// The one device of the player, under the alias "Movie", on a MediaEngine. Keywords are
// matched without regard to case; paths are taken whole, spaces and any characters
// included. A command it does not know returns an error and changes nothing.
class MciDevice : public MediaCommands
{
public:
    explicit MciDevice(MediaEngine &engine);

    int mciSendString(const QString &command, QString *reply = nullptr) override;

private:
    int open(const QString &arguments);
    int status(const QStringList &words, QString *reply);
    int play(const QStringList &words);
    int setaudio(const QStringList &words);
    int put(const QStringList &words);

    MediaEngine &m_engine;
    bool m_open = false;
    int m_left = 1000;
    int m_right = 1000;
};

} // namespace zirbel::platform
