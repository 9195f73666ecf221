/*
 * Builds a language's token patterns and keyword set from the static vocabulary tables.
 * Compile-time checks require the tables to be complete, forbid a language from registering one
 * text twice in one region, and require distinct keywords. Registration walks the base vocabulary,
 * then the comment markers, then the language's additions, adding each text once per region it is
 * active in. PrepareVocabulary skips the rebuild when the matcher and the keyword set already hold
 * what the language needs.
 */
#include "metering/Vocabulary.h"

#include "metering/KeywordSet.h"
#include "metering/TokenMatcher.h"
#include "metering/VocabularyTables.h"

#include <array>

namespace qvx {
namespace {

using namespace vocabulary;

// ---- Table invariants, checked at compile time -------------------------------------------

constexpr bool isRegion(ScanRegion r)
{
    // Only these regions may appear in a row; None and any other value fail the checks.
    switch (r) {
    case ScanRegion::Code: case ScanRegion::LineComment: case ScanRegion::BlockComment:
    case ScanRegion::String: case ScanRegion::Character: case ScanRegion::Directive:
    case ScanRegion::HereDoc: case ScanRegion::Markup:
        return true;
    default:
        return false;
    }
}

/// Every row has a region and a text, its used slots come first, and every target is a region.
constexpr bool rowsWellFormed(std::span<const VocabularyRow> rows)
{
    for (const VocabularyRow& row : rows) {
        const std::size_t regions = row.regionCount();
        const std::size_t texts = row.textCount();
        if (regions == 0 || texts == 0)
            return false;
        for (std::size_t i = 0; i < MaxRowRegions; ++i) {
            const RegionTarget& rt = row.Regions[i];
            // Slots after the used ones must be wholly empty: regionCount stops at the first None,
            // so a filled slot behind a gap would never be registered.
            if (i >= regions && (rt.Region != ScanRegion::None || rt.Target != ScanRegion::None))
                return false;
            if (i < regions && (!isRegion(rt.Region) || (rt.Target != ScanRegion::None && !isRegion(rt.Target))))
                return false;
        }
        // textCount likewise stops at the first empty text, so every later text slot must stay
        // empty.
        for (std::size_t i = texts; i < MaxRowTexts; ++i) {
            if (!row.Texts[i].empty())
                return false;
        }
    }
    return true;
}

struct TextInRegion {
    std::u16string_view Text;
    ScanRegion Region = ScanRegion::None;
};

// Bounds the number of text and region pairs one language's tables may yield for the compile-time
// distinctness check.
constexpr std::size_t MaxLanguagePatterns = 512;

constexpr std::size_t collect(std::span<const VocabularyRow> rows,
                              std::array<TextInRegion, MaxLanguagePatterns>& into, std::size_t count)
{
    for (const VocabularyRow& row : rows) {
        for (std::size_t t = 0; t < row.textCount(); ++t) {
            for (std::size_t r = 0; r < row.regionCount(); ++r)
                into[count++] = {row.Texts[t], row.Regions[r].Region};
        }
    }
    return count;
}

/// No two patterns of the language share both text and region, so the order in which they
/// are registered does not change the token map.
constexpr bool patternsDistinct(std::span<const VocabularyRow> additions)
{
    std::array<TextInRegion, MaxLanguagePatterns> patterns{};
    // The base vocabulary and comment markers are shared, so each language's additions are checked
    // together with them.
    std::size_t count = collect(BaseVocabulary, patterns, 0);
    count = collect(CommentMarkers, patterns, count);
    count = collect(additions, patterns, count);
    // Every pair is compared, at compile time only.
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            if (patterns[i].Region == patterns[j].Region && patterns[i].Text == patterns[j].Text)
                return false;
        }
    }
    return true;
}

constexpr bool allAdditionsDistinct()
{
    for (const LanguageAdditionsRow& language : AdditionsByLanguage) {
        if (!rowsWellFormed(language.Rows) || !patternsDistinct(language.Rows))
            return false;
    }
    return true;
}

constexpr bool keywordsDistinct()
{
    for (std::size_t i = 0; i < std::size(Keywords); ++i) {
        if (Keywords[i].empty())
            return false;
        for (std::size_t j = i + 1; j < std::size(Keywords); ++j) {
            if (Keywords[i] == Keywords[j])
                return false;
        }
    }
    return true;
}

constexpr bool everyLanguageOnce()
{
    for (std::size_t i = 0; i < std::size(AdditionsByLanguage); ++i) {
        for (std::size_t j = i + 1; j < std::size(AdditionsByLanguage); ++j) {
            if (AdditionsByLanguage[i].Language == AdditionsByLanguage[j].Language)
                return false;
        }
    }
    return true;
}

static_assert(rowsWellFormed(BaseVocabulary), "base vocabulary rows are complete");
static_assert(rowsWellFormed(CommentMarkers), "comment marker rows are complete");
static_assert(allAdditionsDistinct(), "a language registers each text at most once per region");
static_assert(std::size(Keywords) == 192, "the keyword list holds 192 words");
static_assert(keywordsDistinct(), "each keyword is listed once");
static_assert(std::size(AdditionsByLanguage) == 18 && everyLanguageOnce(),
              "every language has one row of additions");

// ---- Registration ------------------------------------------------------------------------

void registerRows(TokenMatcher& matcher, std::span<const VocabularyRow> rows, bool forceAnyCase)
{
    for (const VocabularyRow& row : rows) {
        // Unreal has its base vocabulary registered without regard to case, whatever each row
        // says; BuildPatterns passes false for the other tables.
        const bool caseSensitive = !(forceAnyCase || row.anyCase());
        for (std::size_t t = 0; t < row.textCount(); ++t) {
            for (std::size_t r = 0; r < row.regionCount(); ++r)
                matcher.AddPattern(row.Texts[t], row.Code, row.wholeWord(), caseSensitive,
                                   row.Regions[r].Region, row.Regions[r].Target);
        }
    }
}

} // namespace

ScanRegion StartingRegion(LanguageType language)
{
    if (language == LanguageType::Unknown)
        return ScanRegion::None;
    if (StartsOutsideCode(language))
        return ScanRegion::Markup;
    return ScanRegion::Code;
}

std::span<const VocabularyRow> LanguageAdditions(LanguageType language)
{
    // A linear search; a language without a row gets an empty span.
    for (const LanguageAdditionsRow& row : AdditionsByLanguage) {
        if (row.Language == language)
            return row.Rows;
    }
    return {};
}

void BuildPatterns(LanguageType language, TokenMatcher& matcher)
{
    // Reset clears the patterns and the mark. The word characters must be set before registration,
    // since each pattern copies them when added.
    matcher.Reset();
    matcher.SetWordChars(DefaultWordChars);
    matcher.Region = StartingRegion(language);
    // Registration order fixes the pattern indices in the token map, and among tokens ending
    // together the first registered keeps its start.
    registerRows(matcher, BaseVocabulary, language == LanguageType::Unreal);
    registerRows(matcher, CommentMarkers, false);
    registerRows(matcher, LanguageAdditions(language), false);
    // Marked last, since every AddPattern clears the mark.
    matcher.MarkVocabulary(language);
}

void BuildKeywords(LanguageType language, KeywordSet& keywords)
{
    keywords.Reset(KeywordsIgnoreCase(language));
    for (std::u16string_view word : Keywords)
        keywords.Insert(word);
    keywords.MarkKeywordList();
}

void PrepareVocabulary(LanguageType language, TokenMatcher& matcher, KeywordSet& keywords)
{
    // A pass starts every pattern afresh, so patterns kept from the last scan of the same
    // language need only their starting region again.
    if (matcher.HoldsVocabulary(language))
        matcher.Region = StartingRegion(language);
    else
        BuildPatterns(language, matcher);
    // The keyword set is rebuilt when it holds no keyword list or compares with the wrong case
    // rule for this language.
    if (!keywords.HoldsKeywordList() || keywords.IgnoresCase() != KeywordsIgnoreCase(language))
        BuildKeywords(language, keywords);
}

} // namespace qvx
