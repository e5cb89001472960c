/*
 * Gives TagLib one reading of one-byte ID3 text and converts strings between TagLib and Qt. The
 * two handler classes send TagLib's parsing of ID3v2 encoding 0 and of ID3v1 fields through
 * oneByteText, which tries the code page via isCodePageText and else falls back to ISO-8859-1.
 * useCodePageForOneByteText installs the handlers once for the process, and openMediaFile calls it
 * before building each FileRef, so every reader opened through it sees them.
 */
#include "tags/taglibtext.h"

#include "platform/files.h"
#include "platform/textcodec.h"

#include <QFileInfo>

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>

#include <mutex>

#include <sys/stat.h>

namespace zirbel::tags {
namespace {

QByteArrayView beforeNul(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    // Only the bytes before the first NUL count; with no NUL the whole view is kept.
    return nul >= 0 ? bytes.first(nul) : bytes;
}

QByteArrayView viewOf(const TagLib::ByteVector &data)
{
    return QByteArrayView(data.data(), qsizetype(data.size()));
}

class Id3v2OneByteText : public TagLib::ID3v2::Latin1StringHandler
{
public:
    TagLib::String parse(const TagLib::ByteVector &data) const override
    {
        return toTagLib(oneByteText(viewOf(data)));
    }
};

class Id3v1OneByteText : public TagLib::ID3v1::StringHandler
{
public:
    TagLib::String parse(const TagLib::ByteVector &data) const override
    {
        // The code-page reading comes first, then spaces are trimmed from both ends; an all-space
        // field ends as an empty string because begin meets end.
        QString text = oneByteText(viewOf(data));
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
            --end;
        qsizetype begin = 0;
        while (begin < end && text.at(begin) == QLatin1Char(' '))
            ++begin;
        return toTagLib(text.sliced(begin, end - begin));
    }
    // The player writes its ID3v1 blocks itself; this is only what TagLib would render.
    TagLib::ByteVector render(const TagLib::String &text) const override
    {
        const QByteArray bytes = platform::toAnsi(fromTagLib(text));
        return TagLib::ByteVector(bytes.constData(), unsigned(bytes.size()));
    }
};

} // namespace

bool isCodePageText(QByteArrayView bytes)
{
    for (qsizetype pos = 0; pos < bytes.size();) {
        // ASCII bytes pass one at a time; any other byte must start a character whose length
        // ansiCharLength reports as more than one.
        if (quint8(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const qsizetype length = platform::ansiCharLength(bytes, pos);
        if (length == 1)
            return false; // 80 or FF alone, a lead byte without its trail, a cut sequence
        pos += length;
    }
    return true;
}

QString oneByteText(QByteArrayView bytes)
{
    bytes = beforeNul(bytes);
    if (isCodePageText(bytes))
        return platform::fromAnsi(bytes);
    return QString::fromLatin1(bytes);
}

void useCodePageForOneByteText()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Installed for the life of the process: TagLib keeps the pointer.
        static const Id3v2OneByteText v2;
        static const Id3v1OneByteText v1;
        TagLib::ID3v2::Tag::setLatin1StringHandler(&v2);
        TagLib::ID3v1::Tag::setStringHandler(&v1);
    });
}

QString fromTagLib(const TagLib::String &text)
{
    // to8Bit(true) yields UTF-8, which fromStdString reads as UTF-8.
    return QString::fromStdString(text.to8Bit(true));
}

TagLib::String toTagLib(const QString &text)
{
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

TagLib::FileRef openMediaFile(const QString &path, bool audioProperties)
{
    if (path.isEmpty())
        return {};
    useCodePageForOneByteText();
    const QByteArray name = platform::fileSystemPath(QFileInfo(path).absoluteFilePath());
    struct stat status = {};
    // stat follows symbolic links, so a link to a regular file is opened as that file.
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    return TagLib::FileRef(name.constData(), audioProperties, TagLib::AudioProperties::Average);
}

} // namespace zirbel::tags
