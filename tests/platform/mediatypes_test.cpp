// The media table every way in reads: the association list's old positions, the installed
// desktop entry's types, what the scan and the lists' tests take.
#include "platform/mediatypes.h"

#include "support/testsupport.h"

#include <QMimeDatabase>
#include <QSet>

#include <gtest/gtest.h>

using namespace zirbel;
using namespace zirbel::platform;

namespace {

// Turns a list into a set, so comparisons ignore order and a size difference from the list reveals
// a duplicate.
QSet<QString> asSet(const QStringList &list)
{
    return QSet<QString>(list.begin(), list.end());
}

TEST(MediaTypes, TheAssociationListKeepsItsOldTwentyEightAtTheirPositions)
{
    // option.ini keeps the ticked positions: a saved choice must mean the same types.
    const QStringList old = {
        QStringLiteral("aif"), QStringLiteral("aifc"), QStringLiteral("aiff"),
        QStringLiteral("asf"), QStringLiteral("asx"),  QStringLiteral("au"),
        QStringLiteral("avi"), QStringLiteral("cda"),  QStringLiteral("m1v"),
        QStringLiteral("m3u"), QStringLiteral("mid"),  QStringLiteral("midi"),
        QStringLiteral("mp2"), QStringLiteral("mp3"),  QStringLiteral("mpa"),
        QStringLiteral("mpe"), QStringLiteral("mpeg"), QStringLiteral("mpg"),
        QStringLiteral("rmi"), QStringLiteral("snd"),  QStringLiteral("wav"),
        QStringLiteral("wax"), QStringLiteral("wm"),   QStringLiteral("wma"),
        QStringLiteral("wmd"), QStringLiteral("wmv"),  QStringLiteral("wmx"),
        QStringLiteral("wvx"),
    };
    const QStringList list = associableExtensions();
    ASSERT_GT(list.size(), old.size());
    // The first 28 entries must match the old list in order; a type added among them would shift
    // every saved position after it.
    EXPECT_EQ(list.first(old.size()), old);
    for (const char *added : {"flac", "opus", "m4a", "mkv", "webm", "m3u8", "pls"})
        EXPECT_GE(list.indexOf(QLatin1String(added)), old.size()) << added;
    EXPECT_EQ(asSet(list).size(), list.size()) << "no type twice";
    // The folder scan's own extra type is never offered.
    EXPECT_FALSE(list.contains(QStringLiteral("dat")));
}

TEST(MediaTypes, TheInstalledDesktopEntryClaimsExactlyTheTablesTypes)
{
    // Reads the desktop entry from the source tree; if several lines start with "MimeType=", the
    // loop keeps the last one.
    const QString entry = QString::fromUtf8(
        test::readFile(test::sourceDir() + QStringLiteral("/data/org.zirbel.Zirbel.desktop")));
    QStringList declared;
    for (const QString &line : entry.split(u'\n')) {
        if (line.startsWith(QStringLiteral("MimeType=")))
            declared = line.sliced(9).split(u';', Qt::SkipEmptyParts);
    }
    ASSERT_FALSE(declared.isEmpty()) << entry;
    EXPECT_EQ(asSet(declared), asSet(allMimeTypes()));
    EXPECT_EQ(asSet(declared).size(), declared.size()) << "no type twice";
}

TEST(MediaTypes, EachClaimedTypeIsTheOneTheDesktopGivesTheExtension)
{
    // A default set for a name the desktop never gives such files would open nothing.
    const QMimeDatabase database;
    // For each table entry, every MIME type the table gives must be one of those Qt's database
    // guesses for a file named "x." plus the extension.
    for (const MediaType &type : mediaTypes()) {
        QSet<QString> known;
        for (const QMimeType &mime :
             database.mimeTypesForFileName(QStringLiteral("x.") + QString(type.extension)))
            known << mime.name();
        for (const QString &mime : mimeTypesOfExtension(QString(type.extension)))
            EXPECT_TRUE(known.contains(mime)) << type.extension.data() << " " << mime;
    }
    // ".ts" is also Qt's translation source: that type is not the player's.
    EXPECT_EQ(mimeTypesOfExtension(u"TS"), QStringList{QStringLiteral("video/mp2t")});
    EXPECT_TRUE(mimeTypesOfExtension(u"txt").isEmpty());
}

TEST(MediaTypes, WhatTheScanAndTheListTestsTake)
{
    const struct
    {
        const char *extension;
        bool medium;
    } extensions[] = {
        {"mp3", true},  {"FLAC", true}, {"Opus", true},   {"mkv", true},  {"dat", true},
        {"m3u8", true}, {"pls", true},  {"", true},       {"txt", false}, {"mp", false},
        {"lrc", false}, {"m4", false},  {"flac2", false},
    };
    // Matching ignores case ("FLAC", "Opus") and needs the whole extension ("mp", "m4" and "flac2"
    // fail); an empty extension and "dat" count as media.
    for (const auto &e : extensions)
        EXPECT_EQ(isMediaExtension(QString::fromLatin1(e.extension)), e.medium) << e.extension;

    const struct
    {
        const char *path;
        bool list;
        bool utf8;
        bool pls;
    } paths[] = {
        {"/a/b.m3u", true, false, false},      {"/a/B.M3U8", true, true, false},
        {"/a/b.Pls", true, false, true},       {"/a/b.mp3", false, false, false},
        {"/a/b.m3u.mp3", false, false, false}, {"/a/m3u", false, false, false},
        {"/a/b.xpls", false, false, false},
    };
    // Only the final extension counts, in any case: "b.m3u.mp3" and a file named just "m3u" are no
    // lists; only m3u8 marks a UTF-8 list, and only pls a PLS list.
    for (const auto &p : paths) {
        const QString path = QString::fromLatin1(p.path);
        EXPECT_EQ(isListPath(path), p.list) << p.path;
        EXPECT_EQ(isUtf8ListPath(path), p.utf8) << p.path;
        EXPECT_EQ(isPlsPath(path), p.pls) << p.path;
    }
}

} // namespace
