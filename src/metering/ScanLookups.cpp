/*
 * Adapts a compared pair, a keyword set and the token patterns to the scanner's lookup interfaces.
 * Each adapter only holds a reference, so what it refers to must outlive it.
 */
#include "metering/ScanLookups.h"

#include "metering/KeywordSet.h"
#include "text/SourcePair.h"

namespace qvx {

bool PairChanges::duplicateCount(int32_t label, uint32_t& count) const
{
    const auto duplicates = m_pair.duplicateCount(label);
    if (!duplicates)
        return false;
    count = static_cast<uint32_t>(*duplicates);
    return true;
}

bool PairChanges::otherSideLength(int32_t label, int32_t& length) const
{
    const auto block = m_pair.findBlock(label);
    if (!block)
        return false;
    // The other side's length: a scan of the current version reads the block's old length, and a
    // scan of the old version reads its current length.
    length = m_isCurrent ? block->oldLength : block->currentLength;
    return true;
}

bool KeywordsOf::isKeyword(std::u16string_view word) const
{
    return m_keywords.Contains(word);
}

void HereDocPattern::start(std::u16string_view closer)
{
    // The pattern is rebuilt whole so that no match progress from an earlier closer carries over.
    m_pattern = TokenPattern{};
    m_pattern.Text.assign(closer);
}

bool HereDocPattern::step(char16_t ch)
{
    return Step(m_pattern, ch) != StepResult::NoMatch;
}

std::vector<ScanToken> ScanTokensOf(const TokenMatcher& matcher)
{
    std::vector<ScanToken> tokens;
    tokens.reserve(matcher.Patterns().size());
    for (const TokenPattern& pattern : matcher.Patterns())
        tokens.push_back({static_cast<int32_t>(pattern.Code), pattern.Text == u"case" || pattern.Text == u"default"});
    return tokens;
}

} // namespace qvx
