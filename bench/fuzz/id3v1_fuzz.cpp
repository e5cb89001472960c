// The ID3v1 reader on any bytes: parseId3v1 on the last 128 of them, readId3v1 on them as
// a file (the two must agree), the block renderId3v1 makes of what was read, and fitBytes
// on any text.

#include "fuzzsupport.h"

#include "platform/textcodec.h"
#include "tags/genres.h"
#include "tags/id3v1.h"

#include <algorithm>

using namespace zirbel::tags;
using zirbel::fuzz::require;
using zirbel::platform::toAnsi;

namespace {

struct TextField
{
    Id3v1Field field;
    qsizetype size;
};
constexpr TextField kTextFields[] = {
    {Id3v1Title, 30}, {Id3v1Artist, 30}, {Id3v1Album, 30}, {Id3v1Year, 4}, {Id3v1Comment, 30},
};

QString stripSpaces(QString text)
{
    while (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// The block written from the values read reads back as each value cut to its field.
void checkRenderedBlock(const Id3v1Fields &read)
{
    const QByteArray block = renderId3v1(read);
    require(block.size() == kId3v1BlockSize, "the block has 128 bytes");
    Id3v1Fields reread;
    require(parseId3v1(block, reread), "the block is a tag");
    for (const TextField &f : kTextFields) {
        const QByteArray bytes = toAnsi(read[f.field]);
        const QString fitted =
            stripSpaces(zirbel::platform::fromAnsi(zirbel::platform::cutAnsi(bytes, f.size)));
        require(reread[f.field] == fitted, "a written field reads back as its fitted part");
    }
    require(reread[Id3v1Genre] == read[Id3v1Genre], "the genre reads back");
}

// fitBytes on the input taken as UTF-16 (lone surrogates included): n from the first
// byte, pad from the second.
void checkFitBytes(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return;
    const qsizetype n = data[0] % 64;
    const bool pad = (data[1] & 1) != 0;
    QString text;
    for (std::size_t i = 2; i + 1 < size; i += 2)
        text.append(QChar(char16_t(data[i] | data[i + 1] << 8)));
    const qsizetype length = toAnsi(fitBytes(text, n, pad)).size();
    require(length <= std::max<qsizetype>(n, 0), "fitBytes keeps to n bytes");
    if (pad)
        require(length == n, "fitBytes with pad gives exactly n bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static zirbel::fuzz::MemoryFile file("id3v1");
    const QByteArrayView bytes = zirbel::fuzz::bytesOf(data, size);
    const QByteArrayView block =
        bytes.size() >= kId3v1BlockSize ? bytes.sliced(bytes.size() - kId3v1BlockSize) : bytes;

    Id3v1Fields parsed;
    const bool found = parseId3v1(block, parsed);
    require(found == (block.size() == kId3v1BlockSize && block.startsWith("TAG")),
            "a tag is 128 bytes starting with TAG");
    require(parsed[Id3v1Found] == QLatin1String(found ? "1" : "0"), "entry 6 tells the find");

    file.replace(data, size);
    Id3v1Fields read;
    readId3v1(file.path(), read);
    require(read == parsed, "readId3v1 of a file reads what parseId3v1 parses of its end");

    if (found) {
        bool ok = false;
        const int genre = parsed[Id3v1Genre].toInt(&ok);
        require(ok && genre >= 0 && genre < int(id3Genres().size()), "the genre is in the list");
        checkRenderedBlock(parsed);
    }
    checkFitBytes(data, size);
    return 0;
}
