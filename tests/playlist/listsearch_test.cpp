/*
 * Checks the two parts of searching within the playlist. likePattern is a wildcard matcher: star,
 * question mark, hash for one digit, and bracket groups with ranges and "!" negation. A
 * parameterised table pins each rule down, including edge cases such as unclosed or empty groups.
 * listSearchMatch looks for the input anywhere in each path. It starts after the current entry,
 * wraps round to it last, ignores letter case, honours wildcards, and returns the found index or
 * -1.
 */
#include "playlist/listsearch.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

using namespace zirbel::playlist;

namespace {

// One row: a readable behaviour name that becomes the test name, the text, the pattern, and
// whether it should match.
struct LikeCase
{
    const char *name;
    const char *text;
    const char *pattern;
    bool matches;
};

// Matching covers the whole text and compares letter case exactly, so the list search adds its own
// stars and case folding on top. A character outside the BMP (a surrogate pair) counts as one
// character for "?".
const LikeCase likeCases[] = {
    {"a star takes any run, none included", "ABC", "A*C", true},
    {"a star takes nothing", "AC", "A*C", true},
    {"a lone star takes the empty text", "", "*", true},
    {"the match is of the whole text", "ABC", "AB", false},
    {"a star backs off to let the end match", "A.MP3.MP3X", "*.MP3", false},
    {"a star retries later starts", "AXBXBC", "A*BC", true},
    {"question mark takes one character", "A.MP3", "A?MP3", true},
    {"question mark takes exactly one", "A.MP3", "A??MP3", false},
    {"question mark takes a Chinese character", "歌.MP3", "?.MP3", true},
    {"question mark takes a character outside the BMP whole", "\U0001F3B5.MP3", "?.MP3", true},
    {"hash takes a digit", "TRACK07", "TRACK#7", true},
    {"hash takes no letter", "TRACKO7", "TRACK#7", false},
    {"group takes a listed character", "B", "[ABC]", true},
    {"group range", "B", "[A-C]", true},
    {"group range excludes the rest", "D", "[A-C]", false},
    {"negated group refuses a listed character", "X", "[!X]", false},
    {"negated group takes others", "Y", "[!X]", true},
    {"negated range", "5", "[!0-9]", false},
    {"dash first in a group is itself", "-", "[-A]", true},
    {"dash last in a group is itself", "-", "[A-]", true},
    {"star and question mark inside a group are themselves", "*", "[*?]", true},
    {"star inside a group takes nothing else", "A", "[*?]", false},
    {"backwards range is the same range", "B", "[C-A]", true},
    {"unclosed bracket is itself", "A[B", "A[B", true},
    {"unclosed bracket takes no other character", "AXB", "A[B", false},
    {"empty group takes no character", "A", "[]", false},
    {"empty negated group takes any one", "A", "[!]", true},
    {"closing bracket alone is itself", "A]", "A]", true},
    {"letter case counts in the pattern itself", "abc", "ABC", false},
};

class LikePatternCases : public ::testing::TestWithParam<LikeCase>
{};

TEST_P(LikePatternCases, Matches)
{
    const LikeCase &c = GetParam();
    EXPECT_EQ(likePattern(QString::fromUtf8(c.pattern)).matches(QString::fromUtf8(c.text)),
              c.matches)
        << c.text << " against " << c.pattern;
}

// gtest names allow only letters, digits and underscores, so every other byte becomes "_". The
// cast to unsigned char keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Table, LikePatternCases, ::testing::ValuesIn(likeCases),
                         [](const auto &row) {
                             std::string name = row.param.name;
                             for (char &ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

const QStringList music = {
    QStringLiteral("/home/u/MP3/song.ogg"),             // 0: mp3 only in a folder name
    QStringLiteral("/home/u/other/a.wav"),              // 1
    QStringLiteral("/home/u/other/Track 7.mp3"),        // 2
    QStringLiteral("/home/u/other/b.Mp3"),              // 3
    QStringLiteral("/home/u/Straße/\U0001F3B5 歌.wav"), // 4
};

TEST(listSearchMatch, TextAnywhereInThePathWhateverTheCaseFolderNamesIncluded)
{
    // From the current entry 1 onwards: 2, 3, then round to 0.
    EXPECT_EQ(listSearchMatch(music, 1, QStringLiteral("mp3")), 2);
    EXPECT_EQ(listSearchMatch(music, 2, QStringLiteral("mp3")), 3);
    EXPECT_EQ(listSearchMatch(music, 3, QStringLiteral("mp3")), 0);
    // The "?" takes the emoji of entry 4 as one character, even though it lies outside the BMP.
    EXPECT_EQ(listSearchMatch(music, 0, QStringLiteral("straße/? 歌")), 4);
    // Upper-case input finds the lower-case "other/a" of entry 1.
    EXPECT_EQ(listSearchMatch(music, 0, QStringLiteral("OTHER/A")), 1);
}

TEST(listSearchMatch, WildcardsInTheInputAreWildcards)
{
    // "#" takes the digit 7 in "Track 7.mp3", and the match may sit anywhere in the path.
    EXPECT_EQ(listSearchMatch(music, 0, QStringLiteral("track #.")), 2);
    EXPECT_EQ(listSearchMatch(music, 0, QStringLiteral("/?.wav")), 1);
    // "/b" occurs only after "other", whose last letter is r, so "[!r]" refuses it and nothing
    // matches.
    EXPECT_EQ(listSearchMatch(music, 0, QStringLiteral("[!r]/b")), -1);
    // Both entry 1 ("r/a.") and entry 3 ("r/b.") fit. Starting after 0, entry 1 is reached first.
    EXPECT_EQ(listSearchMatch(music, 0, QStringLiteral("r/[a-b].")), 1);
}

TEST(listSearchMatch, TheCurrentEntryComesLastAndAloneMatchesItself)
{
    // Only the current entry holds "a.wav", so the search wraps all the way back to it.
    EXPECT_EQ(listSearchMatch(music, 1, QStringLiteral("a.wav")), 1);
    EXPECT_EQ(listSearchMatch(music, 0, QStringLiteral("song")), 0);
}

TEST(listSearchMatch, EmptyInputOrNoMatchGivesNothing)
{
    EXPECT_EQ(listSearchMatch(music, 0, QString()), -1);
    EXPECT_EQ(listSearchMatch(music, 0, QStringLiteral("flac")), -1);
    // An empty list gives -1 even though start index 0 lies outside it.
    EXPECT_EQ(listSearchMatch({}, 0, QStringLiteral("a")), -1);
}

} // namespace
