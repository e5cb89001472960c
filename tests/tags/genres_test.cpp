/*
 * Checks the genre names returned by id3Genres: there are 148 of them, one for each genre byte
 * from 0 to 147, no name appears twice, and chosen entries sit at their index spelled exactly as
 * the table has them.
 */
#include "tags/genres.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using zirbel::tags::id3Genres;

TEST(Genres, OneNameForEachGenreByteUpTo147)
{
    const auto genres = id3Genres();
    ASSERT_EQ(genres.size(), 148u);
    // A std::set keeps one copy of each name, so a set smaller than the list means some name
    // appears twice.
    std::set<std::string> distinct(genres.begin(), genres.end());
    EXPECT_EQ(distinct.size(), genres.size()) << "a name is listed twice";
}

TEST(Genres, NamesSitAtTheirGenreNumbersSpelledAsWritten)
{
    const struct
    {
        int index;
        const char *name;
    } cases[] = {
        {0, "Blues"},
        {12, "Other"},
        {13, "Pop"},
        {14, "R&B"},
        {17, "Rock"},
        {40, "Alt. Rock"},
        {67, "Phychedelic"},
        {79, "Hard Rock"},
        {80, "Folk"},
        {90, "Avantegarde"},
        {117, "power Ballad"},
        {131, "indie"},
        {140, "Comteporary Christian"},
        {146, "JPop"},
        {147, "Synth Pop"},
    };
    const auto genres = id3Genres();
    ASSERT_EQ(genres.size(), 148u);
    for (const auto &c : cases)
        EXPECT_STREQ(genres[size_t(c.index)], c.name) << "genre " << c.index;
}
