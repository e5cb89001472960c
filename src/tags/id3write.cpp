#include "tags/id3write.h"

#include "tags/id3v2taglib.h"
#include "tags/tageditrules.h"
#include "tags/taglibtext.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <taglib/commentsframe.h>
#include <taglib/id3v2synchdata.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unknownframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/urllinkframe.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace zirbel::tags {
namespace {

constexpr qint64 kLargestSyncsafe = 0x0FFFFFFF;

// The old content is copied in pieces of this size.
constexpr qint64 kCopyChunk = 1024 * 1024;

using TagLib::ID3v2::CommentsFrame;
using TagLib::ID3v2::Frame;
using TagLib::ID3v2::TextIdentificationFrame;
using TagLib::ID3v2::UserUrlLinkFrame;

// The text frames of the fields, the year in the ID TagLib holds it under.
constexpr std::pair<Id3v2Field, const char *> kTextFrames[] = {
    {Id3v2Track, "TRCK"},     {Id3v2Title, "TIT2"},     {Id3v2Artist, "TPE1"},
    {Id3v2Album, "TALB"},     {Id3v2Composer, "TCOM"},  {Id3v2FirstPerformer, "TOPE"},
    {Id3v2Copyright, "TCOP"}, {Id3v2EncodedBy, "TENC"}, {Id3v2Genre, "TCON"},
};

bool isAscii(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Encoding 0 for plain ASCII, which every reader reads alike; UTF-16 with a byte-order mark
// (encoding 1, which every version defines) for everything else.
TagLib::String::Type encodingFor(const QString &value)
{
    return isAscii(value) ? TagLib::String::Latin1 : TagLib::String::UTF16;
}

void setText(TagLib::ID3v2::Tag &tag, const char *id, const QString &value)
{
    tag.removeFrames(id);
    if (value.isEmpty())
        return;
    auto *frame = new TextIdentificationFrame(id, encodingFor(value));
    frame->setText(toTagLib(value));
    tag.addFrame(frame);
}

// The field's frame replaced by value, or removed when value is empty.
void setField(TagLib::ID3v2::Tag &tag, Id3v2Field field, const QString &value, int version)
{
    if (field == Id3v2Year) {
        // TagLib holds a 2.3 TYER as TDRC and writes it back as TYER only from four
        // characters on: a year of fewer digits is written as TYER itself.
        tag.removeFrames("TDRC");
        tag.removeFrames("TYER");
        setText(tag, version == 4 ? "TDRC" : "TYER", value);
    } else if (field == Id3v2Comment) {
        CommentsFrame *frame = undescribedFrame<CommentsFrame>(tag, "COMM");
        if (value.isEmpty()) {
            if (frame)
                tag.removeFrame(frame);
            return;
        }
        if (!frame) {
            frame = new CommentsFrame();
            frame->setLanguage("eng");
            tag.addFrame(frame);
        }
        frame->setTextEncoding(encodingFor(value));
        frame->setText(toTagLib(value));
    } else if (field == Id3v2Url) {
        UserUrlLinkFrame *frame = undescribedFrame<UserUrlLinkFrame>(tag, "WXXX");
        if (value.isEmpty()) {
            if (frame)
                tag.removeFrame(frame);
            return;
        }
        if (!frame) {
            frame = new UserUrlLinkFrame(TagLib::String::Latin1);
            tag.addFrame(frame);
        }
        // A URL is ISO-8859-1 in every version: other characters are percent-encoded.
        const QString url = isAscii(value) ? value : QString::fromLatin1(QUrl(value).toEncoded());
        frame->setUrl(toTagLib(url));
    } else {
        for (const auto &[textField, id] : kTextFrames) {
            if (textField == field)
                setText(tag, id, value);
        }
    }
}

// Whether the editor left the field as the tag holds it: the genre by its index, every
// other field as the editor fits the tag's value to its byte limit.
bool unchanged(Id3v2Field field, const QString &value, const QString &tagValue)
{
    if (field == Id3v2Genre)
        return genreIndex(value) == tagValue;
    return value == fitBytes(tagValue, kId3v2ByteLimits[size_t(field)], false);
}

// TagLib writes back as TYER (with TDAT and TIME) only a date of the forms its reader
// joins from them; any other year text is written as it stands.
bool isJoinedDate(const QString &date)
{
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}(-\\d\\d-\\d\\d(T\\d\\d:\\d\\d)?)?$"));
    return form.match(date).hasMatch();
}

// What TagLib's 2.3 rendering would lose. It drops the 2.3 frames 2.4 has no place for when
// it writes any tag: they are kept, each as a copy TagLib does not mark for dropping (TDAT
// and TIME stay dropped when TagLib has joined them into the year). And it drops a year it
// cannot split: that one is written as TYER itself.
void keepFramesOf23(TagLib::ID3v2::Tag &tag)
{
    // The year as the reader takes it: TDRC's values joined by "/".
    Id3v2Fields held;
    id3v2Values(tag, held);
    const QString &year = held[Id3v2Year];
    const bool dateJoined = year.size() > 4;
    if (!tag.frameList("TDRC").isEmpty() && !isJoinedDate(year)) {
        tag.removeFrames("TDRC");
        setText(tag, "TYER", year);
    }
    // The pointers, not a FrameList: a copy of TagLib's list shares its deleting of the
    // frames, and would delete them all when the tag's own list changes under it.
    const std::vector<Frame *> frames(tag.frameList().begin(), tag.frameList().end());
    for (Frame *frame : frames) {
        const TagLib::ByteVector id = frame->frameID();
        const auto *unknown = dynamic_cast<TagLib::ID3v2::UnknownFrame *>(frame);
        const bool dropped = id == "EQUA" || id == "RVAD" || id == "TRDA" || id == "TSIZ" ||
                             (!dateJoined && (id == "TDAT" || id == "TIME"));
        if (!unknown || !dropped || unknown->data().isEmpty())
            continue;
        // A frame of the version TagLib parses by default: ID, syncsafe size, no flags.
        const TagLib::ByteVector data = unknown->data();
        tag.addFrame(
            new TagLib::ID3v2::UnknownFrame(id + TagLib::ID3v2::SynchData::fromUInt(data.size()) +
                                            TagLib::ByteVector(2, '\0') + data));
        tag.removeFrame(frame);
    }
}

// The encoding a kept frame is written in: one-byte text that is not plain ASCII reads
// differently in every program (the code page here, ISO-8859-1 elsewhere), and an encoding
// byte no version defines would be written back as it came, with the text lost: both are
// written as UTF-16, as the edited frames are.
template <typename Typed>
void unicodeWhereNeeded(Typed *frame, const TagLib::String &text)
{
    // TagLib keeps the byte as it came in its enumeration: taken as a number, never as one
    // of the enumeration's values.
    const auto encoding = static_cast<unsigned>(frame->textEncoding());
    const bool defined = encoding <= unsigned(TagLib::String::UTF8); // 0 to 3 in ID3v2
    if (!defined || (encoding == unsigned(TagLib::String::Latin1) && !isAscii(fromTagLib(text))))
        frame->setTextEncoding(TagLib::String::UTF16);
}

void unicodeForOneByteText(TagLib::ID3v2::Tag &tag)
{
    for (Frame *frame : tag.frameList()) {
        if (auto *text = dynamic_cast<TextIdentificationFrame *>(frame))
            unicodeWhereNeeded(text, text->fieldList().toString(TagLib::String(" ")));
        else if (auto *comment = dynamic_cast<CommentsFrame *>(frame))
            unicodeWhereNeeded(comment, comment->description() + comment->text());
        else if (auto *lyrics = dynamic_cast<TagLib::ID3v2::UnsynchronizedLyricsFrame *>(frame))
            unicodeWhereNeeded(lyrics, lyrics->description() + lyrics->text());
        else if (auto *url = dynamic_cast<UserUrlLinkFrame *>(frame))
            unicodeWhereNeeded(url, url->description());
    }
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString describe(const QString &what, const QFileDevice &file)
{
    return what + QStringLiteral(" \"") + file.fileName() + QStringLiteral("\": ") +
           file.errorString();
}

bool syncToDisk(QFile &file)
{
    return file.flush() && ::fsync(file.handle()) == 0;
}

// Makes a rename in folder durable; a folder that cannot be synced costs only that.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Copies the bytes [begin, end) of in to out, a piece at a time.
bool copyRange(QFile &in, qint64 begin, qint64 end, QFile &out, QString *error)
{
    if (begin >= end)
        return true;
    if (!in.seek(begin)) {
        setError(error, describe(QStringLiteral("cannot seek in"), in));
        return false;
    }
    QByteArray buffer;
    for (qint64 left = end - begin; left > 0;) {
        buffer = in.read(qMin(left, kCopyChunk));
        if (buffer.isEmpty()) {
            setError(error, describe(QStringLiteral("cannot read"), in));
            return false;
        }
        if (out.write(buffer) != buffer.size()) {
            setError(error, describe(QStringLiteral("cannot write"), out));
            return false;
        }
        left -= buffer.size();
    }
    return true;
}

// Writes the new file to temp; the media file is only read.
bool writeNewFile(QFile &media, QFile &temp, mode_t mode, const Id3v2Fields &v2,
                  const Id3v1Fields &v1, const QByteArray *baseTag, QString *error)
{
    if (!media.open(QIODevice::ReadOnly)) {
        setError(error, describe(QStringLiteral("cannot open"), media));
        return false;
    }
    const Id3v2Extent extent = id3v2Extent(media);
    QByteArray tag;
    if (v2[Id3v2Write] == QLatin1String("1")) {
        QByteArray oldTag;
        if (!baseTag && extent.tagEnd > 0) {
            if (!media.seek(0)) {
                setError(error, describe(QStringLiteral("cannot seek in"), media));
                return false;
            }
            oldTag = media.read(extent.tagEnd);
        }
        tag = renderId3v2(v2, baseTag ? QByteArrayView(*baseTag) : QByteArrayView(oldTag));
    }
    if (tag.size() - kId3v2HeaderSize > kLargestSyncsafe) {
        setError(error, QStringLiteral("the ID3v2 tag is too large"));
        return false;
    }
    qint64 keptEnd = media.size();
    if (v1[Id3v1Found] == QLatin1String("1"))
        keptEnd -= kId3v1BlockSize;
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        setError(error, describe(QStringLiteral("cannot create"), temp));
        return false;
    }
    if (temp.write(tag) != tag.size()) {
        setError(error, describe(QStringLiteral("cannot write"), temp));
        return false;
    }
    if (!copyRange(media, extent.keptAt, keptEnd, temp, error))
        return false;
    if (v1[Id3v1Write] == QLatin1String("1")) {
        const QByteArray block = renderId3v1(v1);
        if (temp.write(block) != block.size()) {
            setError(error, describe(QStringLiteral("cannot write"), temp));
            return false;
        }
    }
    // The mode bits as they stand, not as QFile reports them for the current user.
    if (::fchmod(temp.handle(), mode & 07777) != 0) {
        setError(error, QStringLiteral("cannot set the permissions of \"%1\": %2")
                            .arg(temp.fileName(), QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    if (!syncToDisk(temp)) {
        setError(error, describe(QStringLiteral("cannot flush"), temp));
        return false;
    }
    return true;
}

} // namespace

QByteArray renderId3v2(const Id3v2Fields &v2, QByteArrayView oldTag)
{
    ParsedId3v2 parsed(oldTag);
    TagLib::ID3v2::Tag &tag = parsed.tag();
    const bool fresh = tag.frameList().isEmpty();
    const int version = parsed.version() == 4 ? 4 : 3;
    Id3v2Fields held;
    id3v2Values(tag, held);
    std::array<bool, Id3v2Genre + 1> kept = {};
    for (int i = 0; i <= Id3v2Genre; ++i) {
        const auto field = Id3v2Field(i);
        const QString &value = v2[size_t(i)];
        kept[size_t(i)] = !fresh && !value.isEmpty() && unchanged(field, value, held[size_t(i)]);
        if (!kept[size_t(i)])
            setField(tag, field, value, version);
    }
    unicodeForOneByteText(tag);
    if (version == 3)
        keepFramesOf23(tag);
    const auto render = [&tag, version] {
        // The padding: with no room declared TagLib pads with its minimum, 1,024 bytes.
        tag.header()->setTagSize(0);
        const TagLib::ByteVector rendered =
            tag.render(version == 4 ? TagLib::ID3v2::v4 : TagLib::ID3v2::v3);
        return QByteArray(rendered.data(), qsizetype(rendered.size()));
    };
    QByteArray rendered = render();
    // A kept frame TagLib does not write back (one its writer marked to be dropped from a
    // changed tag) would lose a value the editor showed: such a field is written anew.
    Id3v2Fields written;
    id3v2Values(ParsedId3v2(rendered).tag(), written);
    bool lost = false;
    for (int i = 0; i <= Id3v2Genre; ++i) {
        if (kept[size_t(i)] && written[size_t(i)] != held[size_t(i)]) {
            setField(tag, Id3v2Field(i), v2[size_t(i)], version);
            lost = true;
        }
    }
    if (lost)
        rendered = render();
    return rendered;
}

bool writeId3(const QString &path, const Id3v2Fields &v2, const Id3v1Fields &v1, QString *error,
              const QByteArray *baseTag)
{
    setError(error, QString());
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    // Through a symbolic link the file it points to is rewritten; the link stays.
    const QString target = info.isSymLink() ? info.canonicalFilePath() : path;
    struct stat status = {};
    if (::stat(QFile::encodeName(target).constData(), &status) != 0) {
        setError(error, QStringLiteral("cannot read the attributes of \"%1\": %2")
                            .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }

    QFile media(target);
    QFile temp(target + QLatin1String(kId3TempSuffix));
    bool ok = writeNewFile(media, temp, status.st_mode, v2, v1, baseTag, error);
    const bool created = temp.isOpen(); // a failure before that leaves any old file alone
    media.close();
    temp.close();
    // rename() replaces the media file in one step: it is either the old or the new file.
    if (ok && std::rename(QFile::encodeName(temp.fileName()).constData(),
                          QFile::encodeName(target).constData()) != 0) {
        setError(error,
                 QStringLiteral("cannot rename \"%1\" to \"%2\": %3")
                     .arg(temp.fileName(), target, QString::fromLocal8Bit(std::strerror(errno))));
        ok = false;
    }
    if (!ok) {
        if (created)
            temp.remove();
        return false;
    }
    syncFolder(QFileInfo(target).absolutePath());
    return true;
}

} // namespace zirbel::tags
