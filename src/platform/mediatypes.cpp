/*
 * Holds the player's table of media extensions and answers every question about them by reading
 * it. The functions scan the table in order, so its order sets the order of the association list,
 * the MIME list and the dialog's patterns. isMediaExtension alone builds a set from the table,
 * once, on its first call; the others walk the list on every call. The list-path tests look only
 * at the path's ending, not at the file.
 */
#include "platform/mediatypes.h"

#include <QSet>

namespace zirbel::platform {
namespace {

using L = QLatin1String;
constexpr MediaKind A = MediaKind::Audio;
constexpr MediaKind V = MediaKind::Video;
constexpr MediaKind P = MediaKind::List;

// The MIME types are the names the desktop's database (shared-mime-info) gives the
// extension, so that a default set for them is the one the desktop looks up; ".ts" leaves
// out the translation files that share the extension.
const QList<MediaType> kTypes = {
    // The association list of old: these 28 keep their positions for ever.
    {L("aif"), A, L("audio/x-aiff")},
    {L("aifc"), A, L("audio/x-aifc")},
    {L("aiff"), A, L("audio/x-aiff")},
    {L("asf"), V, L("application/vnd.ms-asf")},
    {L("asx"), V, L("audio/x-ms-asx")},
    {L("au"), A, L("audio/basic")},
    {L("avi"), V, L("video/x-msvideo")},
    {L("cda"), A, L()},
    {L("m1v"), V, L()},
    {L("m3u"), P, L("application/vnd.apple.mpegurl;audio/x-mpegurl")},
    {L("mid"), A, L("audio/midi")},
    {L("midi"), A, L("audio/midi")},
    {L("mp2"), A, L("audio/mp2;video/mpeg")},
    {L("mp3"), A, L("audio/mpeg")},
    {L("mpa"), A, L()},
    {L("mpe"), V, L("video/mpeg")},
    {L("mpeg"), V, L("video/mpeg")},
    {L("mpg"), V, L("video/mpeg")},
    {L("rmi"), A, L()},
    {L("snd"), A, L("audio/basic")},
    {L("wav"), A, L("audio/x-wav")},
    {L("wax"), A, L("audio/x-ms-asx")},
    {L("wm"), V, L()},
    {L("wma"), A, L("audio/x-ms-wma")},
    {L("wmd"), V, L()},
    {L("wmv"), V, L("video/x-ms-wmv")},
    {L("wmx"), V, L("audio/x-ms-asx")},
    {L("wvx"), V, L("audio/x-ms-asx")},
    // Today's audio.
    {L("flac"), A, L("audio/flac")},
    {L("ogg"), A,
     L("audio/ogg;audio/x-vorbis+ogg;audio/x-flac+ogg;audio/x-speex+ogg;video/ogg;"
       "video/x-theora+ogg")},
    {L("oga"), A, L("audio/ogg;audio/x-vorbis+ogg;audio/x-flac+ogg;audio/x-speex+ogg")},
    {L("opus"), A, L("audio/ogg;audio/x-opus+ogg")},
    {L("spx"), A, L("audio/x-speex;audio/x-speex+ogg")},
    {L("m4a"), A, L("audio/mp4")},
    {L("m4b"), A, L("audio/x-m4b")},
    {L("aac"), A, L("audio/aac")},
    {L("wv"), A, L("audio/x-wavpack")},
    {L("tta"), A, L("audio/x-tta")},
    {L("ac3"), A, L("audio/ac3")},
    {L("dts"), A, L("audio/vnd.dts")},
    {L("mka"), A, L("audio/x-matroska")},
    {L("caf"), A, L()},
    {L("w64"), A, L()},
    // Today's video.
    {L("mp4"), V, L("video/mp4")},
    {L("m4v"), V, L("video/mp4")},
    {L("mkv"), V, L("video/x-matroska")},
    {L("webm"), V, L("video/webm")},
    {L("mov"), V, L("video/quicktime")},
    {L("ogv"), V, L("video/ogg")},
    {L("flv"), V, L("video/x-flv")},
    {L("ts"), V, L("video/mp2t")},
    {L("m2ts"), V, L("video/mp2t")},
    {L("3gp"), V, L("video/3gpp")},
    {L("rm"), V, L("application/vnd.rn-realmedia")},
    {L("rmvb"), V, L("application/vnd.rn-realmedia")},
    {L("vob"), V, L("video/mpeg")},
    // Lists other programs write.
    {L("m3u8"), P, L("application/vnd.apple.mpegurl;audio/x-mpegurl")},
    {L("pls"), P, L("audio/x-scpls")},
    // A video CD's MPEG files: the folder scan takes them, nothing else offers them.
    {L("dat"), V, L(), false},
};

// The guard matters: splitting an empty string would give one empty element, so an extension
// without MIME types would claim the empty type.
QStringList split(QLatin1String types)
{
    return types.isEmpty() ? QStringList() : QString(types).split(u';');
}

bool endsWithCaseBlind(QStringView path, QLatin1String ending)
{
    return path.endsWith(ending, Qt::CaseInsensitive);
}

} // namespace

const QList<MediaType> &mediaTypes()
{
    return kTypes;
}

// Keeps table order and skips entries marked not associable, so "dat" is never in this list while
// every other extension is.
QStringList associableExtensions()
{
    QStringList extensions;
    for (const MediaType &type : kTypes) {
        if (type.associable)
            extensions << QString(type.extension);
    }
    return extensions;
}

// Returns the first entry whose extension matches without regard to case: "OGG" gives the six
// types of "ogg", and "cda" (no MIME types) or "txt" (not in the table) give an empty list.
QStringList mimeTypesOfExtension(QStringView extension)
{
    for (const MediaType &type : kTypes) {
        if (extension.compare(type.extension, Qt::CaseInsensitive) == 0)
            return split(type.mimeTypes);
    }
    return {};
}

// Each type keeps the place where it first appears: "audio/x-aiff" comes once, at the position of
// "aif", and the "aiff" entry adds nothing.
QStringList allMimeTypes()
{
    QStringList all;
    for (const MediaType &type : kTypes) {
        for (const QString &mime : split(type.mimeTypes)) {
            if (!all.contains(mime))
                all << mime;
        }
    }
    return all;
}

bool isMediaExtension(QStringView extension)
{
    // Looked up once per file of a scan: a set of the lower-cased extensions, the empty
    // one included.
    static const QSet<QString> extensions = [] {
        // The set holds every extension, associable or not, so the scan takes ".dat" files; the
        // empty entry accepts paths without an extension.
        QSet<QString> set{QString()};
        for (const MediaType &type : kTypes)
            set.insert(QString(type.extension));
        return set;
    }();
    // Lower-casing, and so a new string, is needed only when some character is upper case; "mp3"
    // is looked up as it is and "MP3" as "mp3".
    for (const QChar c : extension) {
        if (c.isUpper())
            return extensions.contains(extension.toString().toLower());
    }
    return extensions.contains(extension.toString());
}

bool isListPath(QStringView path)
{
    // A ".m3u8" path does not end in ".m3u", so each ending needs its own test.
    return endsWithCaseBlind(path, L(".m3u")) || isUtf8ListPath(path) || isPlsPath(path);
}

bool isUtf8ListPath(QStringView path)
{
    return endsWithCaseBlind(path, L(".m3u8"));
}

bool isPlsPath(QStringView path)
{
    return endsWithCaseBlind(path, L(".pls"));
}

// Built from associableExtensions, so the dialog offers the association list's extensions in its
// order, each prefixed with "*.", such as "*.aif".
QStringList dialogPatterns()
{
    QStringList patterns;
    for (const QString &extension : associableExtensions())
        patterns << QStringLiteral("*.") + extension;
    return patterns;
}

} // namespace zirbel::platform
