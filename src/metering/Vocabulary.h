#pragma once

#include "metering/Language.h"
#include "metering/TokenCode.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qvx {

class KeywordSet;
class TokenMatcher;

/// How a vocabulary row's texts are matched.
enum class Matching : std::uint8_t {
    Plain,            ///< case-sensitive, may touch word characters
    WholeWord,        ///< case-sensitive, must not touch word characters
    AnyCase,          ///< without regard to case
    WholeWordAnyCase, ///< both
};

/// A region a row is active in, with the region its tokens lead to (None: no change).
struct RegionTarget {
    ScanRegion Region = ScanRegion::None;
    ScanRegion Target = ScanRegion::None;
};

inline constexpr std::size_t MaxRowRegions = 4;
inline constexpr std::size_t MaxRowTexts = 16;

/// One line of a vocabulary: token texts sharing a code, matching rule and regions.
/// Unused region and text slots stay empty (region None, empty text).
struct VocabularyRow {
    TokenCode Code;
    Matching Match;
    RegionTarget Regions[MaxRowRegions];
    std::u16string_view Texts[MaxRowTexts];

    constexpr std::size_t regionCount() const
    {
        std::size_t n = 0;
        while (n < MaxRowRegions && Regions[n].Region != ScanRegion::None)
            ++n;
        return n;
    }
    constexpr std::size_t textCount() const
    {
        std::size_t n = 0;
        while (n < MaxRowTexts && !Texts[n].empty())
            ++n;
        return n;
    }
    constexpr bool wholeWord() const
    {
        return Match == Matching::WholeWord || Match == Matching::WholeWordAnyCase;
    }
    constexpr bool anyCase() const
    {
        return Match == Matching::AnyCase || Match == Matching::WholeWordAnyCase;
    }
};

/// The region the token pass of `language` starts in: Markup for HTML, ActionScript-XML and
/// PHP, Code for the other known languages, None (no region filter) for Unknown.
ScanRegion StartingRegion(LanguageType language);

/// The rows `language` adds to the base vocabulary and the comment markers (empty for
/// Unknown and for codes outside the table).
std::span<const VocabularyRow> LanguageAdditions(LanguageType language);

/// Resets `matcher`, sets the default word characters and the starting region of
/// `language`, and registers the base vocabulary, the comment markers and the language's
/// additions, each text once per region it is active in. Keeps the progress and stop
/// pointers already set on the matcher.
void BuildPatterns(LanguageType language, TokenMatcher& matcher);

/// Empties `keywords` and fills it with the keyword list, compared without regard to case
/// for PHP and Unreal and exactly for every other language.
void BuildKeywords(LanguageType language, KeywordSet& keywords);

/// What a scan of `language` needs, as BuildPatterns and BuildKeywords leave it, rebuilt only
/// when the matcher or the set does not already hold it (an analyser scans many files of one
/// language in a row).
void PrepareVocabulary(LanguageType language, TokenMatcher& matcher, KeywordSet& keywords);

} // namespace qvx
