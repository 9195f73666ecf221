#pragma once

#include "metering/Language.h"
#include "metering/TokenCode.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

/// The characters that count as word characters unless a matcher is given others.
inline constexpr std::u16string_view DefaultWordChars =
    u"_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890";

/// One token text with its matching state. Characters are fed one at a time with Step().
struct TokenPattern {
    std::u16string Text;                    ///< the characters to match
    TokenCode Code = TokenCode::Escape;     ///< handed to the scanner
    ScanRegion TargetRegion = ScanRegion::None; ///< region entered after the token; None: no change
    bool CaseSensitive = true;              ///< false: letters compare without regard to case
    bool WholeWord = false;                 ///< must not touch word characters on either side
    std::vector<ScanRegion> Regions;        ///< regions in which the pattern may match
    std::u16string WordChars{DefaultWordChars}; ///< what counts as a word character
    std::uint32_t Progress = 0;             ///< pattern characters matched so far
    bool AfterDelimiter = true;             ///< the last character that broke a match was no word character

    /// Forgets any partial match.
    void reset();
    /// True when the pattern lists `region`.
    bool activeIn(ScanRegion region) const;
    /// True when `ch` is one of WordChars.
    bool isWordChar(char16_t ch) const;
};

/// The outcome of feeding one character to a pattern.
enum class StepResult : std::uint8_t {
    NoMatch,        ///< no token ends here
    MatchHere,      ///< the token's last character is this one
    MatchBefore,    ///< the token ended on the previous character (whole-word confirmation)
};

/// Feeds `ch` to `pattern`: advances its progress, falls back on a mismatch to the longest
/// border of the matched part that `ch` extends (compared exactly), and reports a match.
/// A whole-word pattern that has matched all its characters waits for the next character:
/// a non-word character confirms it (MatchBefore), a word character breaks it.
StepResult Step(TokenPattern& pattern, char16_t ch);

struct FastPassTables;

/// The fast pass's tables of the current patterns (FastTokenMatcher.cpp): built at the first
/// pass, dropped whenever the patterns change, and never carried over to a copy, whose
/// patterns live elsewhere.
struct PassTablesCache {
    PassTablesCache() = default;
    PassTablesCache(const PassTablesCache&) {}
    PassTablesCache& operator=(const PassTablesCache&)
    {
        Tables.reset();
        return *this;
    }
    std::shared_ptr<const FastPassTables> Tables;
};

/// Finds the tokens of a language in a text in one pass and maps every text position to
/// the token that starts there. The pattern list is filled by BuildPatterns().
class TokenMatcher {
public:
    /// Token map entry: no token starts here.
    static constexpr std::int32_t NoToken = -1;
    /// Token map entry: the position lies inside a token, after its first character.
    static constexpr std::int32_t InsideToken = -2;

    /// Stores the progress and stop pointers (either may be null) and, when `wordChars` is
    /// not empty, the word characters given to patterns registered afterwards.
    void SetContext(std::atomic<std::int32_t>* progress, const std::atomic<bool>* stopFlag,
                    std::u16string_view wordChars = {});

    /// Sets the word characters given to patterns registered afterwards.
    void SetWordChars(std::u16string_view wordChars) { m_wordChars = wordChars; }

    /// Appends a pattern active in `region` only; register a token once per region it may
    /// match in. Returns false, registering nothing, for an empty text.
    bool AddPattern(std::u16string_view text, TokenCode code, bool wholeWord, bool caseSensitive,
                    ScanRegion region, ScanRegion targetRegion = ScanRegion::None);

    /// Forgets the token map and all patterns and sets the region to None.
    void Reset();

    /// Marks the patterns as the vocabulary of `language` (BuildPatterns); Reset and
    /// AddPattern clear the mark.
    void MarkVocabulary(LanguageType language) { m_vocabulary = language; }
    /// True when the patterns are exactly the vocabulary of `language`.
    bool HoldsVocabulary(LanguageType language) const { return m_vocabulary == language; }

    /// Maps `text`. Returns false when the text is empty or the stop flag ends the pass
    /// (the map is then incomplete). Steps only the patterns that can change state at a
    /// character (FastTokenMatcher.cpp); same map, region and pattern states as MapTextPlain.
    bool MapText(std::u16string_view text);

    /// The plain pass that MapText must equal: every pattern stepped at every position.
    bool MapTextPlain(std::u16string_view text);

    /// The token map entry at `position`: a pattern index, NoToken or InsideToken.
    std::int32_t TokenAt(std::size_t position) const { return m_tokenMap[position]; }

    /// The region the pass is in; set before MapText() (None switches the region filter off).
    ScanRegion Region = ScanRegion::None;

    const std::vector<TokenPattern>& Patterns() const { return m_patterns; }
    const TokenPattern& PatternAt(std::size_t index) const { return m_patterns[index]; }
    const std::vector<std::int32_t>& TokenMap() const { return m_tokenMap; }
    std::size_t Length() const { return m_tokenMap.size(); }
    std::u16string_view WordChars() const { return m_wordChars; }

private:
    /// One step through the region filter: a pattern not active in the current region
    /// starts afresh and matches nothing.
    StepResult filteredStep(TokenPattern& pattern, char16_t ch) const;

    std::atomic<std::int32_t>* m_progress = nullptr;
    /// True when the stop request in use is set.
    bool stopRequested() const;

    const std::atomic<bool>* m_stopFlag = nullptr;
    std::vector<TokenPattern> m_patterns;
    std::u16string m_wordChars{DefaultWordChars};
    std::vector<std::int32_t> m_tokenMap;
    std::optional<LanguageType> m_vocabulary;
    PassTablesCache m_passTables;
};

} // namespace qvx
