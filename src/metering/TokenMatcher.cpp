/*
 * Matches many token texts against a UTF-16 text in one left-to-right pass. Each TokenPattern
 * keeps its own progress, which Step advances one character at a time and, on a mismatch, sets
 * back to a border of the part already matched. TokenMatcher steps every registered pattern at
 * every position, filtered by the current scan region. It writes the index of each found token at
 * the token's start in the token map and marks the rest of the token as inside. A matched token
 * may switch the region, which takes effect from the next character, and any change to the pattern
 * list drops the vocabulary mark and the fast-pass tables.
 */
#include "metering/TokenMatcher.h"

#include <algorithm>

namespace qvx {
namespace {

// Folds only ASCII A to Z; every other character, accented letters included, compares as it is.
char16_t foldCase(char16_t ch)
{
    return (ch >= u'A' && ch <= u'Z') ? static_cast<char16_t>(ch - u'A' + u'a') : ch;
}

bool sameChar(const TokenPattern& pattern, char16_t a, char16_t b)
{
    return pattern.CaseSensitive ? a == b : foldCase(a) == foldCase(b);
}

/// The progress after a mismatch at old progress `p`: the longest border L (p - 1 down to 1)
/// of the matched part that `ch` extends, compared exactly, gives L + 1; otherwise 1 when
/// `ch` starts the pattern (by its case rule), else 0.
std::uint32_t fallBack(const TokenPattern& pattern, std::uint32_t p, char16_t ch)
{
    const std::u16string& text = pattern.Text;
    // Borders are tried from longest to shortest, so the first hit keeps the most progress.
    // Example: pattern "aab" with "aa" matched (p = 2) and ch 'a': border 1 has text[1] == 'a' and
    // suffix "a" equals prefix "a", so progress becomes 2. With p of 0 the loop does not run.
    for (std::uint32_t border = p > 0 ? p - 1 : 0; border >= 1; --border) {
        if (ch != text[border])
            continue;
        if (std::equal(text.begin() + (p - border), text.begin() + p, text.begin()))
            return border + 1;
    }
    // No border fits, so only the first pattern character can start a new match, and here the case
    // rule applies.
    return sameChar(pattern, ch, text[0]) ? 1 : 0;
}

} // namespace

void TokenPattern::reset()
{
    Progress = 0;
    AfterDelimiter = true;
}

bool TokenPattern::activeIn(ScanRegion region) const
{
    return std::find(Regions.begin(), Regions.end(), region) != Regions.end();
}

bool TokenPattern::isWordChar(char16_t ch) const
{
    return WordChars.find(ch) != std::u16string::npos;
}

StepResult Step(TokenPattern& pattern, char16_t ch)
{
    const auto length = static_cast<std::uint32_t>(pattern.Text.size());
    if (length == 0)
        return StepResult::NoMatch;

    StepResult result = StepResult::NoMatch;
    // A whole-word pattern stays at full progress until this character decides. A non-word
    // character confirms the match, and the character is then stepped from progress 0 so it may
    // start the next token.
    if (pattern.WholeWord && pattern.Progress == length && pattern.AfterDelimiter
        && !pattern.isWordChar(ch)) {
        pattern.Progress = 0;
        result = StepResult::MatchBefore;
    }

    const std::uint32_t old = pattern.Progress;
    // A full whole-word match that meets a word character also fails here, since old equals
    // length, and falls back like any mismatch.
    if (old < length && sameChar(pattern, ch, pattern.Text[old])) {
        pattern.Progress = old + 1;
    } else {
        pattern.Progress = fallBack(pattern, old, ch);
        // This is recorded from the character that broke the match, and a later full match is
        // confirmed only when that character was not a word character.
        if (pattern.WholeWord)
            pattern.AfterDelimiter = !pattern.isWordChar(ch);
    }

    // Other patterns report at once and restart from zero, so two matches never share characters:
    // "aa" in "aaa" is found only at 0.
    if (!pattern.WholeWord && pattern.Progress == length) {
        pattern.Progress = 0;
        if (result == StepResult::NoMatch)
            result = StepResult::MatchHere;
    }
    return result;
}

void TokenMatcher::SetContext(std::atomic<std::int32_t>* progress,
                              const std::atomic<bool>* stopFlag,
                              std::u16string_view wordChars)
{
    m_progress = progress;
    m_stopFlag = stopFlag;
    // An empty view keeps the word characters set before.
    if (!wordChars.empty())
        m_wordChars = wordChars;
}

bool TokenMatcher::stopRequested() const
{
    // A null flag never stops the pass; the relaxed load orders no other memory with the flag.
    return m_stopFlag && m_stopFlag->load(std::memory_order_relaxed);
}

bool TokenMatcher::AddPattern(std::u16string_view text, TokenCode code, bool wholeWord,
                              bool caseSensitive, ScanRegion region, ScanRegion targetRegion)
{
    if (text.empty())
        return false;
    // The pattern list changes, so the vocabulary mark and the fast-pass tables built from the old
    // list no longer hold.
    m_vocabulary.reset();
    m_passTables.Tables.reset();
    TokenPattern pattern;
    pattern.Text = text;
    pattern.Code = code;
    pattern.TargetRegion = targetRegion;
    pattern.CaseSensitive = caseSensitive;
    pattern.WholeWord = wholeWord;
    pattern.Regions.push_back(region);
    // The word characters are copied now, so a later SetWordChars leaves this pattern as it is.
    pattern.WordChars = m_wordChars;
    m_patterns.push_back(std::move(pattern));
    return true;
}

void TokenMatcher::Reset()
{
    m_vocabulary.reset();
    m_passTables.Tables.reset();
    m_patterns.clear();
    m_tokenMap.clear();
    Region = ScanRegion::None;
}

StepResult TokenMatcher::filteredStep(TokenPattern& pattern, char16_t ch) const
{
    // With Region None the filter is off and every pattern steps. A filtered-out pattern is reset,
    // so no token is matched across a region change.
    if (Region != ScanRegion::None && !pattern.activeIn(Region)) {
        pattern.reset();
        return StepResult::NoMatch;
    }
    return Step(pattern, ch);
}

bool TokenMatcher::MapTextPlain(std::u16string_view text)
{
    m_tokenMap.clear();
    if (text.empty())
        return false;
    // Every pattern starts afresh, so states left by an earlier pass do not carry into this one.
    for (TokenPattern& pattern : m_patterns)
        pattern.reset();
    const std::size_t length = text.size();
    m_tokenMap.assign(length, NoToken);

    for (std::size_t i = 0; i < length; ++i) {
        if (stopRequested())
            return false;
        // Percent done, rounded: for a length of 3, i = 1 gives (200 + 3) / 6 = 33 and i = 2 gives
        // 67.
        if (m_progress)
            m_progress->store(static_cast<std::int32_t>((i * 200 + length) / (2 * length)),
                              std::memory_order_relaxed);

        // A region change found at this character is applied only after every pattern has stepped
        // it, so all patterns see one region at one position.
        ScanRegion next = Region;
        // Last registered first, so that among tokens ending together the first registered
        // is written last and keeps the start position.
        for (std::size_t k = m_patterns.size(); k-- > 0;) {
            TokenPattern& pattern = m_patterns[k];
            const StepResult step = filteredStep(pattern, text[i]);
            if (step == StepResult::NoMatch)
                continue;
            const std::size_t tokenLength = pattern.Text.size();
            // MatchHere ends at i; MatchBefore ended at i - 1. Example: "if" confirmed by the
            // space at i = 2 starts at 2 - 2 = 0.
            const std::size_t start = step == StepResult::MatchHere ? i + 1 - tokenLength : i - tokenLength;
            // A start already covered by a token written before is left alone.
            if (m_tokenMap[start] == InsideToken)
                continue;
            m_tokenMap[start] = static_cast<std::int32_t>(k);
            std::fill(m_tokenMap.begin() + static_cast<std::ptrdiff_t>(start + 1),
                      m_tokenMap.begin() + static_cast<std::ptrdiff_t>(start + tokenLength), InsideToken);
            // Target regions switch the region only while the filter is on.
            if (Region != ScanRegion::None && pattern.TargetRegion != ScanRegion::None)
                next = pattern.TargetRegion;
        }
        Region = next;
    }
    return true;
}

} // namespace qvx
