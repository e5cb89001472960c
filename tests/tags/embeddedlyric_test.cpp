// The lyric inside a medium's tags, on tones ffmpeg made and other programs tagged: mid3v2
// and mutagen as the Debian packages ship them (tools/install-deps).
#include "tags/embeddedlyric.h"

#include "support/mediamaker.h"
#include "support/testsupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace zirbel::tags;
using zirbel::test::makeTone;
using zirbel::test::runTool;
using zirbel::test::writeFile;

namespace {

// The Debian interpreter, which has mutagen; another python3 earlier in PATH may not.
const QString kDebianPython = QStringLiteral("/usr/bin/python3");

// One tagging run: name traces the case, extension picks the container makeTone writes, program is
// "mid3v2" or "python" with arguments as its input, and lyric is the text readEmbeddedLyric must
// give, nullopt when it must find none.
struct TaggedCase
{
    const char *name;
    const char *extension;
    // A program and its arguments, "{out}" standing for the tone to tag; none: untagged.
    const char *program;
    std::vector<const char *> arguments;
    std::optional<const char *> lyric;
};

// Each case tags a one-second tone with an outside program and reads the lyric back: synced SYLT
// lines win over USLT and come out as LRC, a frame-timed SYLT falls back to USLT, and FLAC takes
// LYRICS before UNSYNCEDLYRICS.
TEST(EmbeddedLyric, EachFormatsLyricFieldSyncedLinesFirst)
{
    // Mutagen programs, the file's path their first argument.
    const char *id3 = "import sys\nfrom mutagen.id3 import ID3, SYLT, USLT\nt = ID3(sys.argv[1])\n";
    // In the millisecond SYLT case, 500 becomes [00:00.50] and 61230 becomes [01:01.23]; the bare
    // "\n" entry at 900 yields no line, and the last entry loses its leading line break.
    const std::vector<TaggedCase> cases = {
        {"USLT holding LRC text, written by mid3v2",
         "mp3",
         "mid3v2",
         {"-e", "--USLT", "词:[00\\:01.00]第一句\\n[00\\:03.00]第二句:chi", "{out}"},
         "[00:01.00]第一句\n[00:03.00]第二句"},
        {"USLT in one-byte text holding GB18030 bytes",
         "mp3",
         "python",
         {"t.add(USLT(encoding=0, lang='chi', desc='', "
          "text='[00:01]\\u6674\\u5929'.encode('gb18030').decode('latin-1')))\nt.save()"},
         "[00:01]晴天"},
        {"SYLT in milliseconds before an untimed USLT, as LRC text",
         "mp3",
         "python",
         {"t.add(USLT(encoding=3, lang='chi', desc='', text='plain'))\n"
          "t.add(SYLT(encoding=3, lang='chi', format=2, type=1, desc='', "
          "text=[('\\u4e00', 500), ('\\n', 900), ('\\n\\u4e8c', 61230)]))\nt.save()"},
         "[00:00.50]一\n[01:01.23]二\n"},
        {"SYLT counted in MPEG frames is passed by",
         "mp3",
         "python",
         {"t.add(USLT(encoding=3, lang='chi', desc='', text='plain'))\n"
          "t.add(SYLT(encoding=3, lang='chi', format=1, type=1, desc='', "
          "text=[('x', 20)]))\nt.save()"},
         "plain"},
        {"no lyric among other tags", "mp3", "mid3v2", {"-t", "Title", "{out}"}, std::nullopt},
        {"FLAC: LYRICS before UNSYNCEDLYRICS",
         "flac",
         "python",
         {"import sys\nfrom mutagen.flac import FLAC\nf = FLAC(sys.argv[1])\n"
          "f['UNSYNCEDLYRICS'] = 'later'\nf['LYRICS'] = '[00:01]\\u4e00\\n[00:02]\\u4e8c'\n"
          "f.save()"},
         "[00:01]一\n[00:02]二"},
        {"Ogg Vorbis: UNSYNCEDLYRICS alone",
         "ogg",
         "python",
         {"import sys\nfrom mutagen.oggvorbis import OggVorbis\nf = OggVorbis(sys.argv[1])\n"
          "f['UNSYNCEDLYRICS'] = '\\u8bcd\\u4e00\\n\\u8bcd\\u4e8c'\nf.save()"},
         "词一\n词二"},
        {"MP4 ©lyr",
         "m4a",
         "python",
         {"import sys\nfrom mutagen.mp4 import MP4\nf = MP4(sys.argv[1])\n"
          "f['\\xa9lyr'] = ['[00:01]\\u4e00']\nf.save()"},
         "[00:01]一"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int number = 0;
    for (const TaggedCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Numbering the files keeps each case's tone apart: "1.mp3", "2.mp3", … up to "8.m4a".
        const QString path =
            dir.filePath(QStringLiteral("%1.%2").arg(++number).arg(QLatin1String(c.extension)));
        ASSERT_TRUE(makeTone(path, 1));
        QString program = QString::fromUtf8(c.program);
        QStringList arguments;
        // A python case holds one script: unless it begins with its own imports, the ID3 prelude
        // goes in front of it, and the tone's path follows as sys.argv[1].
        if (program == QLatin1String("python")) {
            program = kDebianPython;
            const QString code = QString::fromUtf8(c.arguments.front());
            arguments << QStringLiteral("-c")
                      << (code.startsWith(QLatin1String("import")) ? code
                                                                   : QString::fromUtf8(id3) + code)
                      << path;
        } else {
            // For mid3v2, "{out}" becomes the tone's path; with -e, the backslashes keep the
            // colons of the LRC times inside the text, and \n becomes a line break.
            for (const char *argument : c.arguments)
                arguments << QString::fromUtf8(argument).replace(QLatin1String("{out}"), path);
        }
        // A failed tagging run stops the whole test, since later cases would otherwise read
        // untagged tones.
        ASSERT_TRUE(runTool(program, arguments));
        const std::optional<QString> lyric = readEmbeddedLyric(path);
        EXPECT_EQ(lyric, c.lyric ? std::optional(QString::fromUtf8(*c.lyric)) : std::nullopt);
    }
}

TEST(EmbeddedLyric, WhatIsNoMediaFileHasNone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = dir.filePath(QStringLiteral("words.mp3"));
    ASSERT_TRUE(writeFile(text, "LYRICS=not a tag\n"));
    // A text file named like an MP3, a folder, a missing file, an empty path and a device must
    // each give no lyric rather than an error.
    for (const QString &path : {text, dir.path(), dir.filePath(QStringLiteral("gone.mp3")),
                                QString(), QStringLiteral("/dev/null")}) {
        EXPECT_FALSE(readEmbeddedLyric(path).has_value()) << path;
    }
}

TEST(EmbeddedLyric, SyncedLinesAsLrc)
{
    // 1005 ms gives [00:01.00], with the hundredths cut rather than rounded; line breaks around a
    // text are trimmed, a blank line is dropped, and times past 99:59.99 are held at it.
    EXPECT_EQ(lrcOfSyncedLines({{0, QStringLiteral("a")},
                                {1005, QStringLiteral("\r\nb\n")},
                                {2000, QStringLiteral(" ")},
                                {99 * 60000 + 59999, QStringLiteral("last")},
                                {200 * 60000, QStringLiteral("beyond")}}),
              QStringLiteral("[00:00.00]a\n[00:01.00]b\n[99:59.99]last\n[99:59.99]beyond\n"));
    // No lines give an empty text, not a lone newline.
    EXPECT_TRUE(lrcOfSyncedLines({}).isEmpty());
}

} // namespace
