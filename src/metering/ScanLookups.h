#pragma once
// What the scan (TextScanner.h) asks of the rest of the analysis, answered from a compared pair,
// a keyword set and the token patterns: used by ScanVersion and by the tools and tests that build
// a scan input themselves.

#include "metering/TextScanner.h"
#include "metering/TokenMatcher.h"

#include <vector>

namespace qvx {

class KeywordSet;
class SourcePair;

/// The change blocks of one side of a compared pair.
class PairChanges final : public ChangeLabelLookup {
public:
    PairChanges(const SourcePair& pair, bool isCurrent) : m_pair(pair), m_isCurrent(isCurrent) {}
    bool duplicateCount(int32_t label, uint32_t& count) const override;
    bool otherSideLength(int32_t label, int32_t& length) const override;

private:
    const SourcePair& m_pair;
    bool m_isCurrent;
};

/// The keywords of a keyword set.
class KeywordsOf final : public KeywordLookup {
public:
    explicit KeywordsOf(const KeywordSet& keywords) : m_keywords(keywords) {}
    bool isKeyword(std::u16string_view word) const override;

private:
    const KeywordSet& m_keywords;
};

/// The closing identifier of a here-document, matched like any plain, case-sensitive token.
class HereDocPattern final : public HereDocMatcher {
public:
    void start(std::u16string_view closer) override;
    bool step(char16_t ch) override;

private:
    TokenPattern m_pattern;
};

/// The scan's view of the matcher's patterns, by pattern index: the code, and whether the token
/// is a case label ("case" or "default").
std::vector<ScanToken> ScanTokensOf(const TokenMatcher& matcher);

} // namespace qvx
