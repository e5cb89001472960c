#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace zirbel::playlist {

// The list search's pattern language: "*" matches any run of characters (none included),
// "?" any one character, "#" any one digit, a bracket group "[...]" any one character
// listed in it (ranges such as "A-Z" allowed; a "-" first or last in the group is itself),
// "[!...]" any one character not listed; every other character matches itself, letter case
// counting. A pattern matches a text as a whole.
// Ill-formed patterns: a "[" without a later "]" is an ordinary character, "[]" lists
// nothing and so matches no character, "[!]" matches any one, and a range written
// backwards ("Z-A") is the same range as "A-Z".
class likePattern
{
public:
    explicit likePattern(const QString &pattern);

    // Case::Upper matches the text as if it were upper-cased character by character.
    enum class Case { AsIs, Upper };
    bool matches(QStringView text, Case textCase = Case::AsIs) const;

private:
    struct Token
    {
        enum Kind { Literal, Star, Any, Digit, Group } kind = Literal;
        char32_t character = 0;
        bool negated = false;
        std::vector<std::pair<char32_t, char32_t>> ranges;

        bool accepts(char32_t c) const;
    };

    std::vector<Token> m_tokens;
};

// The position listSearch starts for what the user typed, or -1 when nothing matches or
// the input is empty. An entry matches when its path, upper-cased, matches "*", the input
// upper-cased, and "*": the input may match anywhere in the path, folder names included,
// whatever the letter case. The entries after `current` are tried first, then those from
// 0 up to and including `current`, so the current entry itself comes last.
int listSearchMatch(const QStringList &paths, int current, const QString &input);

} // namespace zirbel::playlist
