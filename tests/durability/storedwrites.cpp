/*
 * Builds, for each of the player's kept-file writes, the old files a test starts from and a
 * closure that runs the real writer on them. layOutOldFiles must run first, because prepareWrite
 * reads those files (the song's tags, the list's size, the loaded lyric list) and captures what it
 * read. The returned closure then only writes, so a process that calls it repeatedly, such as each
 * forked writer, writes the same new files every time. writtenFiles and filesOfFolder name what a
 * test compares afterwards, and storedWriteName and storedWriteNamed map each write to and from
 * its command-line name.
 */
#include "durability/storedwrites.h"

#include "lyrics/lyricassociations.h"
#include "platform/associations.h"
#include "platform/inifile.h"
#include "playlist/listfile.h"
#include "settings/optionkeys.h"
#include "tags/id3v1.h"
#include "tags/id3v2.h"
#include "tags/id3write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <memory>

namespace zirbel::test {
namespace {

const QString kSong = QStringLiteral("song.mp3");
const QString kOptions = QStringLiteral("option.ini");
const QString kList = QStringLiteral("list.m3u");
const QString kLyrics = QStringLiteral("lyric.rml");
const QString kDesktopEntry = QStringLiteral("data/applications/zirbel.desktop");
const QString kIcon = QStringLiteral("data/icons/zirbel.png");
const QString kMimeapps = QStringLiteral("config/mimeapps.list");
const QString kIconInput = QStringLiteral("in/icon.png");

bool putFile(const QString &path, const QByteArray &bytes)
{
    // Creates parent folders first, since QFile does not, for nested paths such as
    // data/applications/zirbel.desktop.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

// Lines made by line(i), one after another, until they hold at least `bytes` bytes.
QByteArray linesOf(qsizetype bytes, const std::function<QByteArray(int)> &line)
{
    QByteArray text;
    // Stops as soon as the text reaches `bytes`, so it overshoots by less than one line: 30-byte
    // lines and bytes = 100 give four lines, 120 bytes.
    for (int i = 0; text.size() < bytes; ++i)
        text += line(i);
    return text;
}

// A fake audio payload that no tag reader takes for a tag.
QByteArray audio(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(0x80 | ((i * 7 + i / 4093) & 0x7F));
    return data;
}

QByteArray oldSong(qsizetype bytes)
{
    tags::Id3v2Fields v2;
    v2[tags::Id3v2Title] = QStringLiteral("Old title");
    v2[tags::Id3v2Artist] = QStringLiteral("Old artist");
    return tags::renderId3v2(v2) + audio(bytes);
}

std::function<bool()> tagRewrite(const QString &path)
{
    tags::Id3v1Fields v1;
    tags::Id3v2Fields v2;
    tags::readId3v1(path, v1);
    // The tags are read here, once, before any writer process exists, and the value readId3v2
    // returns is handed to the write as the old tag's position.
    v2[tags::Id3v2OldTagPosition] = QString::number(tags::readId3v2(path, v2));
    v2[tags::Id3v2Title] = QStringLiteral("新的标题 New title");
    v2[tags::Id3v2Write] = QStringLiteral("1");
    v1[tags::Id3v1Title] = tags::fitBytes(v2[tags::Id3v2Title], 30, true);
    v1[tags::Id3v1Artist] = tags::fitBytes(v2[tags::Id3v2Artist], 30, true);
    v1[tags::Id3v1Album] = tags::fitBytes(QString(), 30, true);
    v1[tags::Id3v1Year] = tags::fitBytes(QString(), 4, true);
    v1[tags::Id3v1Comment] = tags::fitBytes(QString(), 30, true);
    v1[tags::Id3v1Genre] = QStringLiteral("13");
    v1[tags::Id3v1Write] = QStringLiteral("1");
    // The fields are captured by value, so every call of the closure writes the same tags.
    return [path, v1, v2] {
        return tags::writeId3(path, v2, v1);
    };
}

std::function<bool()> listSave(const QString &path)
{
    // A new list about as long as the old one.
    const qsizetype bytes = QFileInfo(path).size();
    QStringList paths;
    // Estimates the list's length as each path's characters plus 4; "/music/新/track 000000.mp3" is
    // 25 characters, so a 1,048,576-byte old list yields 36,158 entries.
    for (qsizetype size = 0; size < bytes;) {
        paths
            << QStringLiteral("/music/新/track %1.mp3").arg(paths.size(), 6, 10, QLatin1Char('0'));
        size += paths.last().size() + 4;
    }
    return [path, paths] {
        return playlist::writeListFile(path, paths, true);
    };
}

std::function<bool()> lyricSave(const QString &path)
{
    // Held through a shared_ptr so that the copyable std::function can carry the list that was
    // loaded once.
    auto list = std::make_shared<lyrics::LyricAssociations>();
    list->load(path);
    list->associate(QStringLiteral("/music/新.mp3"), QStringLiteral("/music/新.lrc"));
    return [path, list] {
        return list->save(path);
    };
}

std::function<bool()> association(const QString &folder)
{
    // The data and config roots match the prefixes of kDesktopEntry, kIcon and kMimeapps, so the
    // store replaces exactly those three files.
    const platform::AssociationStore store(folder + QStringLiteral("/data"),
                                           folder + QStringLiteral("/config"));
    const QString icon = folder + u'/' + kIconInput;
    return [store, icon] {
        return store.associate(QStringLiteral("/opt/zirbel/zirbel"), icon,
                               {QStringLiteral("mp3"), QStringLiteral("wav")},
                               {QStringLiteral("avi"), QStringLiteral("mid")});
    };
}

// The desktop entry and the icon of an earlier association, a large mimeapps.list, and the
// icon file the new association converts.
bool layOutOldAssociations(const QString &at, qsizetype bytes)
{
    QImage icon(48, 48, QImage::Format_ARGB32);
    icon.fill(QColor(40, 120, 200));
    // QImage::save does not create folders, so the in/ folder for the input icon must exist first.
    QDir().mkpath(at + QStringLiteral("in"));
    const QByteArray mimeapps = linesOf(bytes, [](int i) {
        return "[Old section " + QByteArray::number(i) + "]\nx-old/type=other.desktop;\n";
    });
    // Only mimeapps.list grows to `bytes`; the desktop entry and the old icon stay a few bytes.
    return icon.save(at + kIconInput) &&
           putFile(at + kDesktopEntry, "[Desktop Entry]\nType=Application\nName=Old\n") &&
           putFile(at + kIcon, "an old icon") &&
           putFile(at + kMimeapps, "[Default Applications]\naudio/mpeg=other.desktop\n" + mimeapps);
}

} // namespace

QString storedWriteName(StoredWrite write)
{
    switch (write) {
    case StoredWrite::Tags:
        return QStringLiteral("tags");
    case StoredWrite::Options:
        return QStringLiteral("options");
    case StoredWrite::List:
        return QStringLiteral("list");
    case StoredWrite::Lyrics:
        return QStringLiteral("lyrics");
    case StoredWrite::Associations:
        return QStringLiteral("associations");
    }
    // Reached only for a value outside the enum; the same empty-result fallback appears in each
    // switch below.
    return {};
}

std::optional<StoredWrite> storedWriteNamed(const QString &name)
{
    // An unknown name gives nullopt, which write_once.cpp turns into its usage message and exit
    // code 2.
    for (const StoredWrite write : kStoredWrites) {
        if (storedWriteName(write) == name)
            return write;
    }
    return std::nullopt;
}

QStringList writtenFiles(StoredWrite write)
{
    switch (write) {
    case StoredWrite::Tags:
        return {kSong};
    case StoredWrite::Options:
        return {kOptions};
    case StoredWrite::List:
        return {kList};
    case StoredWrite::Lyrics:
        return {kLyrics};
    case StoredWrite::Associations:
        return {kDesktopEntry, kIcon, kMimeapps};
    }
    return {};
}

QStringList filesOfFolder(StoredWrite write)
{
    QStringList files = writtenFiles(write);
    // The input icon is read, not written, so it belongs to the folder's files but not to
    // writtenFiles.
    if (write == StoredWrite::Associations)
        files << kIconInput;
    // Sorted so the list's order does not depend on the order of the switch cases.
    files.sort();
    return files;
}

bool layOutOldFiles(StoredWrite write, const QString &folder, qsizetype bytes)
{
    const QString at = folder + u'/';
    switch (write) {
    case StoredWrite::Tags:
        return putFile(at + kSong, oldSong(bytes));
    case StoredWrite::Options:
        // Lines end in CRLF, like the lists and lyric file below.
        return putFile(at + kOptions, "[history]\r\ntime=5\r\n" + linesOf(bytes, [](int i) {
                                          return "[old section " + QByteArray::number(i) +
                                                 "]\r\nkey=value of the old file\r\n";
                                      }));
    case StoredWrite::List:
        return putFile(at + kList, linesOf(bytes, [](int i) {
                           return "/music/old/track " + QByteArray::number(i) + ".mp3\r\n";
                       }));
    case StoredWrite::Lyrics:
        return putFile(at + kLyrics, linesOf(bytes, [](int i) {
                           const QByteArray name = "/music/old/" + QByteArray::number(i);
                           return name + ".mp3|" + name + ".lrc\r\n";
                       }));
    case StoredWrite::Associations:
        return layOutOldAssociations(at, bytes);
    }
    return false;
}

std::function<bool()> prepareWrite(StoredWrite write, const QString &folder)
{
    const QString at = folder + u'/';
    switch (write) {
    case StoredWrite::Tags:
        return tagRewrite(at + kSong);
    case StoredWrite::Options:
        return [path = at + kOptions] {
            return platform::writeIni(path, option::HistoryTime.section, option::HistoryTime.key,
                                      QStringLiteral("123456"));
        };
    case StoredWrite::List:
        return listSave(at + kList);
    case StoredWrite::Lyrics:
        return lyricSave(at + kLyrics);
    case StoredWrite::Associations:
        return association(folder);
    }
    // A value outside the enum gets a write that always reports failure, so the forked writer
    // exits with 1.
    return [] {
        return false;
    };
}

} // namespace zirbel::test
