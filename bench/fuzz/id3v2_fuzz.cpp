// The ID3v2 reader on any bytes: parseId3v2 on them (TagLib's parse of every version, with
// the unsynchronisation, extended headers, footers and compressed frames the bytes may
// claim), readId3v2 on them as a file (the two must agree), and the tag writeId3 would make
// from the tag read, with one field changed, read back.

#include "fuzzsupport.h"

#include "tags/genres.h"
#include "tags/id3v2.h"
#include "tags/id3write.h"
#include "tags/mediatags.h"

using namespace zirbel::tags;
using zirbel::fuzz::require;

namespace {

constexpr qsizetype kShortestTagged = 21;

void checkParsed(QByteArrayView bytes, const Id3v2Fields &fields, int position)
{
    if (fields[Id3v2Found] == QLatin1String("1")) {
        require(position > kId3v2HeaderSize && position <= bytes.size() + 1,
                "a tag's old-tag position lies after its header and inside the bytes");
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

// The tag the rewrite makes from the tag read, with a new title, reads back as the values
// read and the new title; the tag it makes of the values unchanged reads back as they are.
void checkWrittenTag(QByteArrayView bytes, const Id3v2Fields &read)
{
    Id3v2Fields written = read;
    const int genre = read[Id3v2Genre].toInt();
    written[Id3v2Genre] = QStringLiteral("(%1)%2").arg(genre).arg(
        QString::fromLatin1(id3Genres()[std::size_t(genre)]));
    const QByteArray oldTag = id3v2TagBytes(bytes);

    Id3v2Fields reread;
    const QByteArray same = renderId3v2(written, oldTag);
    require(parseId3v2(same, reread) == same.size() + 1, "the new tag ends where it says");
    for (int i = 0; i <= Id3v2Genre; ++i)
        require(reread[i] == read[i], "an unchanged value reads back");

    written[Id3v2Title] = QStringLiteral("新 title");
    const QByteArray changed = renderId3v2(written, oldTag);
    parseId3v2(changed, reread);
    require(reread[Id3v2Title] == written[Id3v2Title], "a new title reads back");
    for (int i = 0; i <= Id3v2Genre; ++i)
        require(i == Id3v2Title || reread[i] == read[i], "the other values stay");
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
    const int readPosition = readId3v2(file.path(), read);
    if (qsizetype(size) >= kShortestTagged) {
        require(readPosition == position && read == parsed,
                "readId3v2 of a file reads what parseId3v2 parses of its bytes");
    } else {
        require(readPosition == kNoId3v2Tag && read[Id3v2Found] == QLatin1String("0"),
                "a file of 20 bytes or fewer has no tag");
    }
    // Any format TagLib knows, read from the same bytes: it must only not fail.
    readMediaTags(file.path());

    if (parsed[Id3v2Found] == QLatin1String("1"))
        checkWrittenTag(bytes, parsed);
    return 0;
}
