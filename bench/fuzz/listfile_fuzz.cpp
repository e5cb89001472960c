// readListFile's line handling on any bytes, through a list file in a folder of its own
// that also holds media files, a folder named like one, and nested lists (one naming the
// fuzzed list back, one naming itself). The process works in that folder, so relative
// entries find those files: bench/fuzz.sh passes absolute paths to libFuzzer.

#include "fuzzsupport.h"

#include "platform/textcodec.h"
#include "playlist/listfile.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

using namespace zirbel::playlist;
using zirbel::fuzz::require;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                file.write(bytes) == bytes.size(),
            "the fixture is written");
}

struct ListFolder
{
    ListFolder()
    {
        require(dir.isValid() && QDir::setCurrent(dir.path()), "the folder is made");
        writeFile(dir.filePath(QStringLiteral("a.mp3")), "a");
        writeFile(dir.filePath(QStringLiteral("b.MP3")), "b");
        writeFile(dir.filePath(QStringLiteral("歌曲.mp3")), "c");
        writeFile(dir.filePath(QStringLiteral(".hidden.mp3")), "d");
        require(QDir(dir.path()).mkdir(QStringLiteral("folder.mp3")), "the folder is made");
        writeFile(dir.filePath(QStringLiteral("nested.m3u")), "a.mp3\r\nlist.m3u\r\nb.MP3\r\n");
        writeFile(dir.filePath(QStringLiteral("self.m3u")), "self.m3u\r\na.mp3\r\n");
    }

    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("list.m3u"));
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static ListFolder folder;
    writeFile(folder.list, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    QStringList entries;
    require(readListFile(folder.list, entries), "a readable list reads");
    for (const QString &entry : entries) {
        require(!entry.isEmpty() && !entry.contains(QChar(0)), "an entry is a path without NUL");
        require(!entry.contains(QLatin1Char('\r')), "an entry is one line");
    }

    removeDuplicates(entries);
    const QSet<QString> distinct(entries.cbegin(), entries.cend());
    require(distinct.size() == entries.size(), "removeDuplicates leaves no duplicate");
    return 0;
}
