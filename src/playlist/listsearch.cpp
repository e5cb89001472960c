/*
 * Compiles the list search's wildcard patterns into tokens and matches them against text. It then
 * uses one to find the playlist entry whose path contains the typed input. The constructor turns a
 * pattern into tokens once, and matches walks the text against them, keeping one backtracking
 * point at the last star. listSearchMatch upper-cases the input and wraps it in stars, then scans
 * the paths while matching asks for upper-cased text.
 */
#include "playlist/listsearch.h"

#include <QChar>

#include <algorithm>
#include <array>

namespace zirbel::playlist {

likePattern::likePattern(const QString &pattern)
{
    // The pattern is read in code points, so a character outside the basic plane is one token,
    // just as matches reads the text.
    const QList<uint> characters = pattern.toUcs4();
    const qsizetype count = characters.size();
    for (qsizetype i = 0; i < count; ++i) {
        const char32_t c = characters[i];
        Token token;
        switch (c) {
        case U'*':
            // A run of stars is one star.
            if (!m_tokens.empty() && m_tokens.back().kind == Token::Star)
                continue;
            token.kind = Token::Star;
            break;
        case U'?':
            token.kind = Token::Any;
            break;
        case U'#':
            token.kind = Token::Digit;
            break;
        case U'[': {
            // The group ends at the first "]" after the "[", so "[]" lists nothing and "[!]" is
            // negated with no ranges.
            const auto close = std::find(characters.begin() + i + 1, characters.end(), uint(U']'));
            if (close == characters.end()) {
                token.character = c;
                break;
            }
            const qsizetype end = close - characters.begin();
            qsizetype at = i + 1;
            token.kind = Token::Group;
            if (at < end && characters[at] == U'!') {
                token.negated = true;
                ++at;
            }
            while (at < end) {
                char32_t first = characters[at];
                char32_t last = first;
                // A "-" forms a range only with a character on each side inside the group. In
                // "[a-]" the "-" is listed as itself.
                if (at + 2 < end && characters[at + 1] == U'-') {
                    last = characters[at + 2];
                    at += 3;
                } else {
                    ++at;
                }
                if (last < first)
                    std::swap(first, last);
                token.ranges.emplace_back(first, last);
            }
            // Set to the "]", so the loop's increment moves past the group.
            i = end;
            break;
        }
        default:
            token.character = c;
            break;
        }
        m_tokens.push_back(std::move(token));
    }
}

bool likePattern::Token::accepts(char32_t c) const
{
    switch (kind) {
    case Literal:
        return c == character;
    case Any:
        return true;
    case Digit:
        return QChar::isDigit(c);
    case Group: {
        const bool listed = std::any_of(ranges.begin(), ranges.end(), [c](const auto &range) {
            return range.first <= c && c <= range.second;
        });
        // Negation flips the result, so a negated group with no ranges accepts every character.
        return listed != negated;
    }
    case Star:
        break;
    }
    return false;
}

// Every token but the star takes exactly one character, so going back to the last star and
// letting it take one character more finds a match whenever there is one. The text is read
// in place, character by character (a surrogate pair is one character), upper-cased on the
// way when asked: a search of the whole list allocates nothing per entry.
bool likePattern::matches(QStringView text, Case textCase) const
{
    const qsizetype length = text.size();
    const auto at = [&](qsizetype i, qsizetype *width) {
        char32_t c = text[i].unicode();
        *width = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < length && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
            *width = 2;
        }
        return textCase == Case::Upper ? QChar::toUpper(c) : c;
    };
    const size_t tokens = m_tokens.size();
    qsizetype t = 0;
    size_t p = 0;
    // star equal to tokens means no star was seen yet, so a mismatch fails at once.
    size_t star = tokens;
    qsizetype starAt = 0;
    while (t < length) {
        qsizetype width = 1;
        if (p < tokens && m_tokens[p].kind == Token::Star) {
            star = p++;
            starAt = t;
        } else if (p < tokens && m_tokens[p].accepts(at(t, &width))) {
            ++p;
            t += width;
        } else if (star < tokens) {
            p = star + 1;
            at(starAt, &width);
            starAt += width;
            t = starAt;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "ab*" still matches "ab".
    while (p < tokens && m_tokens[p].kind == Token::Star)
        ++p;
    return p == tokens;
}

int listSearchMatch(const QStringList &paths, int current, const QString &input)
{
    if (input.isEmpty())
        return -1;
    // Upper-cased character by character, as the paths are, so both sides agree ("ß" stays).
    QString upper;
    for (const char32_t c : input.toUcs4())
        upper += QString::fromUcs4(std::array{QChar::toUpper(c)}.data(), 1);
    const likePattern pattern(QLatin1Char('*') + upper + QLatin1Char('*'));
    const int count = int(paths.size());
    // The start is clamped to 0, so a current index of -1 makes the first pass cover every entry
    // and the second cover none.
    const auto matchIn = [&](int from, int to) {
        for (int i = std::max(from, 0); i <= to && i < count; ++i) {
            if (pattern.matches(paths[i], likePattern::Case::Upper))
                return i;
        }
        return -1;
    };
    // With 5 paths and current 3, entries 4 and then 0 to 3 are tried.
    const int after = matchIn(current + 1, count - 1);
    return after >= 0 ? after : matchIn(0, current);
}

} // namespace zirbel::playlist
