#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// The player's writes of a file it keeps, each as one call of the real writer: a tag
// rewrite, a key of option.ini, list.m3u, lyric.rml and the desktop's association store.
// A test lays out the files as they stand before the write in a folder of its own, then
// runs the write there, in its own process (the kill test's driver) or in the test's.
namespace zirbel::test {

enum class StoredWrite { Tags, Options, List, Lyrics, Associations };

inline constexpr std::array<StoredWrite, 5> kStoredWrites = {
    StoredWrite::Tags, StoredWrite::Options, StoredWrite::List, StoredWrite::Lyrics,
    StoredWrite::Associations};

// "tags", "options", "list", "lyrics", "associations": the write's name on a command line.
QString storedWriteName(StoredWrite write);
std::optional<StoredWrite> storedWriteNamed(const QString &name);

// The files the write replaces, relative to its folder.
QStringList writtenFiles(StoredWrite write);

// Every file of the folder after a write, relative to it: the written files and what the
// write reads (the icon the association store converts).
QStringList filesOfFolder(StoredWrite write);

// Lays out the files before the write in folder (which exists): each written file in an
// old version of about `bytes` bytes (the desktop entry and the icon stay small), and the
// inputs. False when a file could not be written.
bool layOutOldFiles(StoredWrite write, const QString &folder, qsizetype bytes);

// Reads what the write needs (the media file's tags, the MIME database, the new list) and
// returns the write itself: the writer's call, true when the writer reports success.
std::function<bool()> prepareWrite(StoredWrite write, const QString &folder);

} // namespace zirbel::test
