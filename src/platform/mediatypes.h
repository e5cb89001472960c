#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The one table of the media types the player takes, which every way in reads: the file
// dialog's filter, the folder scan, drops and the lists' "is it a list" tests, the settings
// dialog's association list, the desktop's associations and the installed desktop entry's
// MimeType= (a test ties that file to this table).
namespace zirbel::platform {

enum class MediaKind { Audio, Video, List };

struct MediaType
{
    // Lower case, without the leading ".".
    QLatin1String extension;
    MediaKind kind;
    // The MIME types the desktop gives such files, separated by ";" (none where the
    // desktop's database knows no type for the extension).
    QLatin1String mimeTypes;
    // Offered in the settings dialog's association list. The list's positions are what
    // option.ini keeps (list/list), so an associable type never moves: new types go at
    // the end.
    bool associable = true;
};

// Every type, associable ones in the association list's order.
const QList<MediaType> &mediaTypes();

// The association list: the associable types' extensions, in order.
QStringList associableExtensions();

// The MIME types the player claims for an extension (any case); none for one it does not
// take.
QStringList mimeTypesOfExtension(QStringView extension);

// Every MIME type of the table, each once, in the table's order.
QStringList allMimeTypes();

// Whether the folder scan takes a file with this extension (without its ".", any case).
// The empty extension stands for a file whose path holds no "." at all, which is taken.
bool isMediaExtension(QStringView extension);

// Whether the path names a playlist: it ends in ".m3u", ".m3u8" or ".pls" (any case).
bool isListPath(QStringView path);

// A playlist read as UTF-8 whatever its bytes: ".m3u8" (any case).
bool isUtf8ListPath(QStringView path);
// A playlist in the INI-like "[playlist]" form of File1=, Title1=: ".pls" (any case).
bool isPlsPath(QStringView path);

// The patterns of the file dialog's media entry: "*." and each type's extension, in the
// table's order.
QStringList dialogPatterns();

} // namespace zirbel::platform
