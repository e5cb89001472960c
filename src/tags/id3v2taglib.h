#pragma once

#include "tags/id3v2.h"

#include <QByteArrayView>

#include <taglib/id3v2tag.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tfile.h>

#include <memory>

// The ID3v2 tag as TagLib holds it, shared by the reader and the rewrite.
namespace zirbel::tags {

// One tag parsed from its bytes (header to its end). TagLib reads a tag from a file: the
// bytes are a file in memory here, so nothing of the media file is read twice.
class ParsedId3v2
{
public:
    explicit ParsedId3v2(QByteArrayView tagBytes);
    ~ParsedId3v2();
    ParsedId3v2(const ParsedId3v2 &) = delete;
    ParsedId3v2 &operator=(const ParsedId3v2 &) = delete;

    TagLib::ID3v2::Tag &tag() { return *m_tag; }
    const TagLib::ID3v2::Tag &tag() const { return *m_tag; }
    // The version the bytes were in: 2, 3 or 4.
    int version() const { return m_version; }

private:
    class BytesFile;
    TagLib::ByteVector m_bytes;
    std::unique_ptr<TagLib::ByteVectorStream> m_stream;
    std::unique_ptr<BytesFile> m_file;
    std::unique_ptr<TagLib::ID3v2::Tag> m_tag;
    int m_version = 3;
};

// Entries 0 to 11 of the tag: the first frame of each ID, the comment and the URL of the
// frames with an empty description, the year of TDRC (TYER and TDAT of 2.3 as TagLib joins
// them), the genre index of TCON's first value.
void id3v2Values(const TagLib::ID3v2::Tag &tag, Id3v2Fields &fields);

// The first frame of the ID that is a Typed with an empty description: the comment and the
// URL the editor shows and edits.
template <typename Typed>
Typed *undescribedFrame(const TagLib::ID3v2::Tag &tag, const char *id)
{
    for (TagLib::ID3v2::Frame *frame : tag.frameList(id)) {
        auto *typed = dynamic_cast<Typed *>(frame);
        if (typed && typed->description().isEmpty())
            return typed;
    }
    return nullptr;
}

// The genre index, as decimal text, of a TCON text such as "(13)Pop", "(17)", "Pop" or
// "17". A name other than the list's or a number outside it gives "Other".
QString genreIndex(const QString &tcon);

} // namespace zirbel::tags
