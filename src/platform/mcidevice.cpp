/*
 * Turns MCI-style command strings for one device alias, "Movie", into calls on a MediaEngine, and
 * returns an mci result code for each. mciSendString trims the command and sends "open" with the
 * rest of the text to open. Other commands are split into words, lose a trailing "wait", and have
 * their verb and alias checked. Simple verbs are handled inline; play, put, status and setaudio go
 * to methods of their own. m_open gates every verb but open, and m_left and m_right keep the two
 * channel volumes between setaudio calls.
 */
#include "platform/mcidevice.h"

#include "platform/mediaengine.h"

#include <QFileInfo>
#include <QStringList>

namespace zirbel::platform {
namespace {

// Returned as they stand: the first when open finds the alias already open, the second when the
// engine refuses a file that exists.
constexpr int kDuplicateAlias = 289;
constexpr int kInvalidFile = 296;

const QLatin1String kAlias("Movie");

bool is(const QString &word, const char *keyword)
{
    return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

// words[from..] == keywords, case-blind.
bool matches(const QStringList &words, qsizetype from, std::initializer_list<const char *> keywords)
{
    // The word count must match exactly, so trailing extra words fail; "set Movie time format ms"
    // has 5 words, 2 + 3 keywords.
    if (words.size() != from + qsizetype(keywords.size()))
        return false;
    for (const char *keyword : keywords) {
        if (!is(words[from++], keyword))
            return false;
    }
    return true;
}

std::optional<qint64> number(const QString &word)
{
    bool ok = false;
    const qint64 value = word.toLongLong(&ok);
    // A non-numeric or negative word gives nothing, which callers turn into OutOfRange.
    return ok && value >= 0 ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

MciDevice::MciDevice(MediaEngine &engine)
    : m_engine(engine)
{}

int MciDevice::mciSendString(const QString &command, QString *reply)
{
    const QString text = command.trimmed();
    const QString verb = text.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    // open is routed before splitting because its path may hold spaces; it gets everything after
    // the verb.
    if (is(verb, "open"))
        return open(text.mid(verb.size()).trimmed());

    QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "wait" asks to return when the command is done, which every command here does.
    if (words.size() > 2 && is(words.last(), "wait"))
        words.removeLast();
    if (words.size() < 2)
        return mci::UnrecognizedCommand;
    const bool knownVerb = is(verb, "close") || is(verb, "stop") || is(verb, "pause") ||
                           is(verb, "seek") || is(verb, "play") || is(verb, "window") ||
                           is(verb, "put") || is(verb, "set") || is(verb, "status") ||
                           is(verb, "setaudio") || is(verb, "where");
    if (!knownVerb)
        return mci::UnrecognizedCommand;
    // A command for Movie before any open also gives NoSuchAlias, the same as a wrong alias.
    if (words[1].compare(kAlias, Qt::CaseInsensitive) != 0 || !m_open)
        return mci::NoSuchAlias;

    if (is(verb, "close") && words.size() == 2) {
        m_engine.close();
        m_open = false;
        return mci::Done;
    }
    if (is(verb, "stop") && words.size() == 2) {
        m_engine.stop();
        return mci::Done;
    }
    if (is(verb, "pause") && words.size() == 2) {
        m_engine.pause();
        return mci::Done;
    }
    if (is(verb, "seek") && words.size() == 4 && is(words[2], "to")) {
        // "start" means 0; otherwise the word must be a non-negative number.
        const auto to = is(words[3], "start") ? std::optional<qint64>(0) : number(words[3]);
        if (!to)
            return mci::OutOfRange;
        m_engine.seek(*to);
        return mci::Done;
    }
    if (is(verb, "play"))
        return play(words);
    if (is(verb, "window") && words.size() == 4 && is(words[2], "handle")) {
        const auto id = number(words[3]);
        if (!id)
            return mci::OutOfRange;
        m_engine.setVideoWindow(quint64(*id));
        return mci::Done;
    }
    if (is(verb, "put"))
        return put(words);
    if (is(verb, "set") && matches(words, 2, {"time", "format", "milliseconds"}))
        return mci::Done;
    if (is(verb, "set") && matches(words, 2, {"time", "format", "ms"}))
        return mci::Done;
    if (is(verb, "status"))
        return status(words, reply);
    if (is(verb, "setaudio"))
        return setaudio(words);
    if (is(verb, "where") && matches(words, 2, {"source"})) {
        if (!m_engine.hasPicture())
            return mci::UnsupportedFunction;
        const QSize size = m_engine.sourceSize();
        if (reply)
            *reply = QStringLiteral("0 0 %1 %2").arg(size.width()).arg(size.height());
        return mci::Done;
    }
    return mci::UnrecognizedKeyword;
}

int MciDevice::open(const QString &arguments)
{
    // "<path> alias Movie": the path is everything before the last " alias ".
    const qsizetype at = arguments.lastIndexOf(QLatin1String(" alias "), -1, Qt::CaseInsensitive);
    if (at < 0)
        return mci::UnrecognizedKeyword;
    const QString alias = arguments.mid(at + 7).trimmed();
    if (alias.compare(kAlias, Qt::CaseInsensitive) != 0)
        return mci::UnrecognizedKeyword;
    QString path = arguments.left(at).trimmed();
    // Surrounding quotes are stripped: "\"a b.avi\" alias Movie" opens a b.avi.
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    if (path.isEmpty())
        return mci::UnrecognizedKeyword;
    // The syntax is checked first; a second open while one is open leaves the engine untouched.
    if (m_open)
        return kDuplicateAlias;
    // Tells a missing file from one the engine could not open.
    if (!m_engine.open(path))
        return QFileInfo::exists(path) ? kInvalidFile : mci::FileNotFound;
    m_open = true;
    // Each open resets both channels to 1000, the top of setaudio's range.
    m_left = m_right = 1000;
    return mci::Done;
}

int MciDevice::status(const QStringList &words, QString *reply)
{
    std::optional<qint64> value;
    // The reply is "0", not a real handle, and only when there is a picture.
    if (matches(words, 2, {"window", "handle"})) {
        if (!m_engine.hasPicture())
            return mci::UnsupportedFunction;
        if (reply)
            *reply = QStringLiteral("0");
        return mci::Done;
    }
    if (matches(words, 2, {"length"})) {
        value = m_engine.length();
    } else if (matches(words, 2, {"position"})) {
        value = m_engine.position();
    } else if (words.size() == 5 && is(words[3], "track") &&
               (is(words[2], "length") || is(words[2], "position"))) {
        const auto track = number(words[4]);
        if (!track)
            return mci::OutOfRange;
        // The track number is narrowed to int; an engine that gives no value for it yields
        // OutOfRange.
        value = is(words[2], "length") ? m_engine.trackLength(int(*track))
                                       : m_engine.trackStart(int(*track));
        if (!value)
            return mci::OutOfRange;
    } else {
        return mci::UnrecognizedKeyword;
    }
    if (reply)
        *reply = QString::number(*value);
    return mci::Done;
}

int MciDevice::play(const QStringList &words)
{
    // from defaults to the current position, so "play Movie to 5000" plays from where playback
    // stands.
    qint64 from = m_engine.position();
    std::optional<qint64> to;
    // Words after the alias come in key-value pairs; a repeated key overrides, so "from 1 from 2"
    // starts at 2.
    for (qsizetype i = 2; i < words.size(); i += 2) {
        if (i + 1 >= words.size())
            return mci::UnrecognizedKeyword;
        const auto value = number(words[i + 1]);
        if (!value)
            return mci::OutOfRange;
        if (is(words[i], "from"))
            from = *value;
        else if (is(words[i], "to"))
            to = *value;
        else
            return mci::UnrecognizedKeyword;
    }
    // to equal to from is accepted; only an end before the start is refused.
    if (to && *to < from)
        return mci::OutOfRange;
    m_engine.play(from, to);
    return mci::Done;
}

int MciDevice::setaudio(const QStringList &words)
{
    // setaudio Movie [left|right] volume to N
    qsizetype i = 2;
    bool left = true;
    bool right = true;
    // With no side keyword both channels change; "setaudio Movie left volume to 500" sets m_left
    // to 500, keeps m_right, and passes both to the engine.
    if (i < words.size() && is(words[i], "left")) {
        right = false;
        ++i;
    } else if (i < words.size() && is(words[i], "right")) {
        left = false;
        ++i;
    }
    // Exactly "volume to N" must follow, so the word count is i + 3.
    if (words.size() != i + 3 || !is(words[i], "volume") || !is(words[i + 1], "to"))
        return mci::UnrecognizedKeyword;
    const auto volume = number(words[i + 2]);
    if (!volume || *volume > 1000)
        return mci::OutOfRange;
    if (left)
        m_left = int(*volume);
    if (right)
        m_right = int(*volume);
    m_engine.setVolumes(m_left, m_right);
    return mci::Done;
}

int MciDevice::put(const QStringList &words)
{
    // "put Movie window" fits the window to the source picture.
    if (matches(words, 2, {"window"})) {
        if (!m_engine.hasPicture())
            return mci::UnsupportedFunction;
        m_engine.fitWindowToSource();
        return mci::Done;
    }
    if (words.size() < 3 || !is(words[2], "destination"))
        return mci::UnrecognizedKeyword;
    if (!m_engine.hasPicture())
        return mci::UnsupportedFunction;
    // "put Movie destination" with no rectangle clears the destination.
    if (words.size() == 3) {
        m_engine.setDestination(std::nullopt);
        return mci::Done;
    }
    if (words.size() != 8 || !is(words[3], "at"))
        return mci::UnrecognizedKeyword;
    // x, y, width and height in that order; x and y may be negative, width and height must be
    // positive.
    int values[4];
    for (int k = 0; k < 4; ++k) {
        bool ok = false;
        values[k] = words[4 + k].toInt(&ok);
        if (!ok)
            return mci::OutOfRange;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return mci::OutOfRange;
    m_engine.setDestination(QRect(values[0], values[1], values[2], values[3]));
    return mci::Done;
}

} // namespace zirbel::platform
