// The ID3v2 reader on any bytes: parseId3v2 on them, ReadID3v2 on them as a file (the two
// must agree), and the tag WriteID3 would write from what was read, read back.

#include "fuzzsupport.h"

#include "platform/textcodec.h"
#include "tags/genres.h"
#include "tags/id3v2.h"
#include "tags/id3write.h"

using namespace zirbel::tags;
using zirbel::fuzz::require;

namespace {

constexpr qsizetype kSizeFieldExtra = 11;
constexpr qsizetype kShortestTagged = 21;

void checkParsed(QByteArrayView bytes, const Id3v2Fields &fields, int position)
{
    if (fields[Id3v2Found] == QLatin1String("1")) {
        require(position == id3v2DeclaredSize(bytes), "a tag's old-tag position is its size");
        bool ok = false;
        const int genre = fields[Id3v2Genre].toInt(&ok);
        require(ok && genre >= 0 && genre < int(id3Genres().size()), "the genre is in the list");
        for (int i = 0; i < Id3v2Genre; ++i) {
            const QString &value = fields[i];
            require(!value.contains(QChar(0)), "a value holds no NUL");
            require(!value.startsWith(QLatin1Char(' ')) && !value.endsWith(QLatin1Char(' ')),
                    "a value has no spaces at its ends");
        }
    } else {
        require(fields[Id3v2Found] == QLatin1String("0") && position == kNoId3v2Tag,
                "without a tag the old-tag position is 1");
    }
}

// What a value is after being written as code-page bytes and read again.
QString throughCodePage(const QString &value)
{
    return zirbel::platform::fromAnsi(zirbel::platform::toAnsi(value));
}

// The tag the rewrite writes from the values just read reads back as those values.
void checkWrittenTag(const Id3v2Fields &read)
{
    Id3v2Fields written = read;
    const int genre = read[Id3v2Genre].toInt();
    written[Id3v2Genre] = QStringLiteral("(%1)%2").arg(genre).arg(
        QString::fromLatin1(id3Genres()[std::size_t(genre)]));
    const QByteArray tag = renderId3v2(written);

    Id3v2Fields reread;
    const int position = parseId3v2(tag, reread);
    require(position == tag.size() - kId3v2HeaderSize + kSizeFieldExtra,
            "our tag declares 11 bytes more than its frames");
    for (int i = 0; i < Id3v2Genre; ++i)
        require(reread[i] == throughCodePage(read[i]), "a written value reads back");
    require(reread[Id3v2Genre] == read[Id3v2Genre], "a written genre reads back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static zirbel::fuzz::MemoryFile file("id3v2");
    const QByteArrayView bytes = zirbel::fuzz::bytesOf(data, size);

    Id3v2Fields parsed;
    const int position = parseId3v2(bytes, parsed);
    checkParsed(bytes, parsed, position);

    file.replace(data, size);
    Id3v2Fields read;
    const int readPosition = ReadID3v2(file.path(), read);
    if (qsizetype(size) >= kShortestTagged) {
        require(readPosition == position && read == parsed,
                "ReadID3v2 of a file reads what parseId3v2 parses of its bytes");
    } else {
        require(readPosition == kNoId3v2Tag && read[Id3v2Found] == QLatin1String("0"),
                "a file of 20 bytes or fewer has no tag");
    }

    if (parsed[Id3v2Found] == QLatin1String("1"))
        checkWrittenTag(parsed);
    return 0;
}
