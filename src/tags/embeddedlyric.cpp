#include "tags/embeddedlyric.h"

#include "tags/taglibtext.h"

#include <taglib/aifffile.h>
#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>

#include <algorithm>

namespace zirbel::tags {

namespace {

// The ID3v2 tag of the formats that carry one beside their own tags, or null.
TagLib::ID3v2::Tag *id3v2Of(TagLib::File *file)
{
    if (auto *mpeg = dynamic_cast<TagLib::MPEG::File *>(file))
        return mpeg->hasID3v2Tag() ? mpeg->ID3v2Tag() : nullptr;
    if (auto *wav = dynamic_cast<TagLib::RIFF::WAV::File *>(file))
        return wav->hasID3v2Tag() ? wav->ID3v2Tag() : nullptr;
    if (auto *aiff = dynamic_cast<TagLib::RIFF::AIFF::File *>(file))
        return aiff->hasID3v2Tag() ? aiff->tag() : nullptr;
    return nullptr;
}

// The first SYLT frame of lyrics (else of any content) whose times are milliseconds, as
// LRC text. Times counted in MPEG frames are rare and would need the stream's frame
// length: such frames are passed by.
std::optional<QString> syncedLyric(const TagLib::ID3v2::Tag &tag)
{
    using TagLib::ID3v2::SynchronizedLyricsFrame;
    const SynchronizedLyricsFrame *chosen = nullptr;
    for (TagLib::ID3v2::Frame *frame : tag.frameList("SYLT")) {
        const auto *sylt = dynamic_cast<const SynchronizedLyricsFrame *>(frame);
        if (!sylt || sylt->timestampFormat() != SynchronizedLyricsFrame::AbsoluteMilliseconds ||
            sylt->synchedText().isEmpty())
            continue;
        if (!chosen || (chosen->type() != SynchronizedLyricsFrame::Lyrics &&
                        sylt->type() == SynchronizedLyricsFrame::Lyrics))
            chosen = sylt;
    }
    if (!chosen)
        return std::nullopt;
    QList<SyncedLine> lines;
    for (const SynchronizedLyricsFrame::SynchedText &entry : chosen->synchedText())
        lines.append({entry.time, fromTagLib(entry.text)});
    QString text = lrcOfSyncedLines(lines);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// The first non-empty value of a property: the key itself, then keys with a description
// ("LYRICS:..." from USLT frames that carry one).
std::optional<QString> propertyText(const TagLib::PropertyMap &properties, const char *key)
{
    const TagLib::String name(key);
    const TagLib::String described = name + ":";
    std::optional<QString> found;
    for (const auto &[property, values] : properties) {
        if (property != name && !property.startsWith(described))
            continue;
        for (const TagLib::String &value : values) {
            const QString text = fromTagLib(value);
            if (text.trimmed().isEmpty())
                continue;
            if (property == name)
                return text;
            if (!found)
                found = text;
            break;
        }
    }
    return found;
}

} // namespace

QString lrcOfSyncedLines(const QList<SyncedLine> &lines)
{
    constexpr quint32 kLast = 99 * 60000 + 59990;
    QString lrc;
    for (const SyncedLine &line : lines) {
        QString text = line.text;
        text.remove(u'\r');
        text.remove(u'\n');
        if (text.trimmed().isEmpty())
            continue;
        const quint32 ms = std::min(line.ms, kLast);
        lrc += QStringLiteral("[%1:%2.%3]")
                   .arg(ms / 60000, 2, 10, QLatin1Char('0'))
                   .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
                   .arg(ms % 1000 / 10, 2, 10, QLatin1Char('0'));
        lrc += text + u'\n';
    }
    return lrc;
}

std::optional<QString> readEmbeddedLyric(const QString &path)
{
    // The audio properties are not needed.
    const TagLib::FileRef ref = openMediaFile(path, false);
    if (ref.isNull())
        return std::nullopt;
    if (const TagLib::ID3v2::Tag *id3v2 = id3v2Of(ref.file())) {
        if (std::optional<QString> synced = syncedLyric(*id3v2))
            return synced;
    }
    const TagLib::PropertyMap properties = ref.file()->properties();
    if (std::optional<QString> lyrics = propertyText(properties, "LYRICS"))
        return lyrics;
    return propertyText(properties, "UNSYNCEDLYRICS");
}

} // namespace zirbel::tags
