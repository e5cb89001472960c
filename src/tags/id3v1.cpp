#include "tags/id3v1.h"

#include "platform/textcodec.h"
#include "tags/genres.h"

#include <QFile>
#include <QFileInfo>

namespace zirbel::tags {
namespace {

constexpr char kMagic[] = "TAG";
constexpr qsizetype kMagicSize = 3;
constexpr qsizetype kGenreOffset = 127;
constexpr int kOtherGenre = 12;

struct TextField
{
    Id3v1Field field;
    qsizetype offset;
    qsizetype size;
};

constexpr TextField kTextFields[] = {
    {Id3v1Title, 3, 30}, {Id3v1Artist, 33, 30},  {Id3v1Album, 63, 30},
    {Id3v1Year, 93, 4},  {Id3v1Comment, 97, 30},
};

// Other writers pad with NUL bytes, we pad with spaces: both are cut off. Only the
// space is stripped, other white space is part of the text.
QString readField(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes = bytes.first(nul);
    QString text = platform::fromAnsi(bytes);
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.sliced(begin, end - begin);
}

int genreIndex(const QString &text)
{
    bool ok = false;
    const int genre = text.toInt(&ok);
    const int last = int(id3Genres().size()) - 1;
    return ok && genre >= 0 && genre <= last ? genre : kOtherGenre;
}

} // namespace

QString fitBytes(const QString &text, qsizetype n, bool pad)
{
    if (n < 1)
        return {};
    // Cutting the encoded bytes on a character boundary drops the same whole characters
    // as shortening the text one character at a time until it fits.
    const QByteArray bytes = platform::toAnsi(text);
    const QByteArrayView kept = platform::cutAnsi(bytes, n);
    QString fitted = platform::fromAnsi(kept);
    if (pad)
        fitted.append(QString(n - kept.size(), QLatin1Char(' ')));
    return fitted;
}

bool parseId3v1(QByteArrayView block, Id3v1Fields &fields)
{
    if (block.size() != kId3v1BlockSize || !block.startsWith(QByteArrayView(kMagic))) {
        fields[Id3v1Found] = QStringLiteral("0");
        return false;
    }
    for (const TextField &f : kTextFields)
        fields[f.field] = readField(block.sliced(f.offset, f.size));
    const int genre = static_cast<unsigned char>(block[kGenreOffset]);
    fields[Id3v1Genre] =
        QString::number(genre < qsizetype(id3Genres().size()) ? genre : kOtherGenre);
    fields[Id3v1Found] = QStringLiteral("1");
    return true;
}

QByteArray renderId3v1(const Id3v1Fields &fields)
{
    QByteArray block;
    block.reserve(kId3v1BlockSize);
    block.append(kMagic, kMagicSize);
    for (const TextField &f : kTextFields)
        block.append(platform::toAnsi(fitBytes(fields[f.field], f.size, true)));
    block.append(char(genreIndex(fields[Id3v1Genre])));
    Q_ASSERT(block.size() == kId3v1BlockSize);
    return block;
}

void readId3v1(const QString &path, Id3v1Fields &fields)
{
    fields[Id3v1Found] = QStringLiteral("0");
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const qint64 size = file.size();
    if (size < kId3v1BlockSize || !file.seek(size - kId3v1BlockSize))
        return;
    // The size may have changed since it was asked: parseId3v1 checks what arrived.
    const QByteArray block = file.read(kId3v1BlockSize);
    parseId3v1(block, fields);
}

} // namespace zirbel::tags
