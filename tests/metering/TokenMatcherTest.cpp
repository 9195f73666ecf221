/*
 * Checks TokenMatcher, which maps each unit of a text to the index of the pattern whose token
 * starts there. Later units of that token get InsideToken and all other units NoToken. mapWith
 * builds a fresh matcher per call, adds patterns in order so indexes follow registration, sets the
 * starting region and maps one text. The tests cover longest match, whole-word delimiters, case
 * folding, the fallback search, region changes, tie-breaking, empty input, the stop flag and
 * progress, Reset, and the single-unit Step used for here-document terminators.
 */
#include "metering/TokenMatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <string>
#include <vector>

namespace qvx {
namespace {

constexpr std::int32_t None = TokenMatcher::NoToken;
constexpr std::int32_t In = TokenMatcher::InsideToken;

// The defaults describe a case-sensitive pattern that is not a whole word and is active in Code.
// Target stays None for every pattern here that does not switch regions.
struct Spec {
    std::u16string_view Text;
    bool WholeWord = false;
    bool CaseSensitive = true;
    ScanRegion Region = ScanRegion::Code;
    ScanRegion Target = ScanRegion::None;
};

// EXPECT rather than ASSERT lets a failed add or map still return a map, so the caller's
// comparison reports the difference.
std::vector<std::int32_t> mapWith(const std::vector<Spec>& specs, std::u16string_view text,
                                  ScanRegion start = ScanRegion::None)
{
    TokenMatcher matcher;
    for (const Spec& s : specs)
        EXPECT_TRUE(matcher.AddPattern(s.Text, TokenCode::Keyword, s.WholeWord, s.CaseSensitive, s.Region, s.Target));
    matcher.Region = start;
    EXPECT_TRUE(matcher.MapText(text));
    return matcher.TokenMap();
}

// Every order of "=", "==" and "===" must map "a===b" to the "===" index at unit 1. The None and
// Code starting regions must agree as well.
TEST(TokenMatcher, LongestOperatorWinsInAnyRegistrationOrder)
{
    std::array<std::u16string_view, 3> texts{u"=", u"==", u"==="};
    std::sort(texts.begin(), texts.end());
    do {
        const std::vector<Spec> specs{{texts[0]}, {texts[1]}, {texts[2]}};
        // The expected index is wherever "===" landed in this permutation, since indexes follow
        // registration order.
        const std::int32_t triple = static_cast<std::int32_t>(std::find(texts.begin(), texts.end(), u"===") - texts.begin());
        for (ScanRegion start : {ScanRegion::None, ScanRegion::Code}) {
            EXPECT_EQ(mapWith(specs, u"a===b", start), (std::vector<std::int32_t>{None, triple, In, In, None}))
                << "order " << triple;
        }
    } while (std::next_permutation(texts.begin(), texts.end()));
}

// A whole-word "for" needs a non-word unit on both sides. The text's end does not count ("for" and
// "x for" fail), and '_' and digits count as word units.
TEST(TokenMatcher, WholeWordNeedsDelimitersOnBothSides)
{
    struct Case {
        std::u16string_view Text;
        // Index of the expected "f". The match always spans three units.
        std::int32_t Start; // -1: no match
    };
    const Case cases[] = {
        {u"for (", 0}, {u"(for)", 1}, {u"a.for;", 2}, {u"forx ", -1}, {u"xfor ", -1},
        {u"ffor ", -1}, {u"fofor ", -1}, {u"for", -1}, {u"x for", -1}, {u"for_ ", -1}, {u"for1 ", -1},
    };
    for (const Case& c : cases) {
        const auto map = mapWith({{u"for", true}}, c.Text);
        std::vector<std::int32_t> expected(c.Text.size(), None);
        if (c.Start >= 0) {
            expected[static_cast<std::size_t>(c.Start)] = 0;
            expected[static_cast<std::size_t>(c.Start) + 1] = In;
            expected[static_cast<std::size_t>(c.Start) + 2] = In;
        }
        EXPECT_EQ(map, expected) << std::string(c.Text.begin(), c.Text.end());
    }
}

TEST(TokenMatcher, CaseInsensitivePatternMatchesAnyCase)
{
    for (std::u16string_view text : {u"x TODO ", u"x todo ", u"x ToDo "})
        EXPECT_EQ(mapWith({{u"TODO", true, false}}, text)[2], 0) << std::string(text.begin(), text.end());
    EXPECT_EQ(mapWith({{u"TODO", true, true}}, u"x todo ")[2], None) << "case-sensitive by default";
}

// After a failed partial match the search must still find a start that overlaps it: "aab" at 1 in
// "aaab" and "abac" at 2 in "ababac".
TEST(TokenMatcher, FallbackFindsOverlappingStart)
{
    EXPECT_EQ(mapWith({{u"aab"}}, u"aaab"), (std::vector<std::int32_t>{None, 0, In, In}));
    EXPECT_EQ(mapWith({{u"abac"}}, u"ababac"), (std::vector<std::int32_t>{None, None, 0, In, In, In}));
}

TEST(TokenMatcher, FallbackComparesExactlyWhateverTheCaseRule)
{
    // After "aa" the border "a" of "aA" is not an exact border, so the third character
    // restarts the pattern instead of continuing it.
    EXPECT_EQ(mapWith({{u"aAb", false, false}}, u"aaAb"), (std::vector<std::int32_t>(4, None)));
    // Without the overlapping restart, the case-insensitive pattern does match "AAB" starting at
    // unit 1.
    EXPECT_EQ(mapWith({{u"aAb", false, false}}, u"xAAB")[1], 0);
    EXPECT_EQ(mapWith({{u"aab", false, true}}, u"aaab")[1], 0) << "an exact border is followed";
}

// "//" switches to LineComment and "\n" back to Code, so "for" at unit 2 is skipped. The line feed
// at 5 maps to pattern 1, and "for" at 6 maps to pattern 2, with the line feed as its left
// delimiter.
TEST(TokenMatcher, RegionFilterFollowsTheTokensOwnRegionChanges)
{
    const std::vector<Spec> specs{
        {u"//", false, true, ScanRegion::Code, ScanRegion::LineComment},
        {u"\n", false, true, ScanRegion::LineComment, ScanRegion::Code},
        {u"for", true, true, ScanRegion::Code},
    };
    const auto map = mapWith(specs, u"//for\nfor ", ScanRegion::Code);
    EXPECT_EQ(map[2], None) << "inactive inside the comment";
    EXPECT_EQ(map[5], 1);
    EXPECT_EQ(map[6], 2);
}

TEST(TokenMatcher, PatternStartsAfreshWhenItsRegionReturns)
{
    const std::vector<Spec> specs{
        {u"<s", false, true, ScanRegion::Markup, ScanRegion::Code},
        {u"for", true, true, ScanRegion::Code},
    };
    EXPECT_EQ(mapWith(specs, u"<sfor ", ScanRegion::Markup), (std::vector<std::int32_t>{0, In, 1, In, In, None}))
        << "the character before the region change counts as a delimiter";
    EXPECT_EQ(mapWith(specs, u"<sfor ", ScanRegion::None), (std::vector<std::int32_t>{0, In, None, None, None, None}))
        << "without regions the s touches the word";
}

// Equal texts keep the first registered index. A token that starts inside an already matched one
// is dropped even when it is longer, as "bcd" inside "ab" shows.
TEST(TokenMatcher, FirstRegisteredWinsAmongEqualTokensAndNestedStartsAreDropped)
{
    EXPECT_EQ(mapWith({{u"+"}, {u"+"}}, u"a+b")[1], 0);
    EXPECT_EQ(mapWith({{u"/*"}, {u"*/"}}, u"/*/"), (std::vector<std::int32_t>{0, In, None}))
        << "a token starting inside another one is dropped";
    EXPECT_EQ(mapWith({{u"ab"}, {u"bcd"}}, u"abcd"), (std::vector<std::int32_t>{0, In, None, None}));
    EXPECT_EQ(mapWith({{u"b"}, {u"abc"}}, u"abc"), (std::vector<std::int32_t>{1, In, In}))
        << "a longer token ending later overwrites the shorter token it covers";
}

// An empty pattern is not stored, and mapping an empty text reports failure.
TEST(TokenMatcher, RejectsEmptyTextAndEmptyPattern)
{
    TokenMatcher matcher;
    EXPECT_FALSE(matcher.AddPattern(u"", TokenCode::Keyword, false, true, ScanRegion::Code));
    EXPECT_TRUE(matcher.Patterns().empty());
    EXPECT_FALSE(matcher.MapText(u""));
}

// Progress is written into the given atomic during a pass. A stop flag set before MapText makes
// the next pass fail at once.
TEST(TokenMatcher, StopFlagAbortsThePassAndProgressIsPublished)
{
    std::atomic<std::int32_t> progress{-1};
    std::atomic<bool> stop{false};
    TokenMatcher matcher;
    matcher.SetContext(&progress, &stop);
    matcher.AddPattern(u"x", TokenCode::Keyword, false, true, ScanRegion::Code);
    ASSERT_TRUE(matcher.MapText(u"abcdefgh"));
    EXPECT_EQ(progress.load(), 88) << "7 * 100 / 8 rounded";
    stop = true;
    EXPECT_FALSE(matcher.MapText(u"abc"));
}

// After Reset the matcher holds no patterns, an empty map and the None region, as a fresh matcher
// would.
TEST(TokenMatcher, ResetForgetsPatternsMapAndRegion)
{
    TokenMatcher matcher;
    matcher.AddPattern(u"x", TokenCode::Keyword, false, true, ScanRegion::Code);
    matcher.Region = ScanRegion::Code;
    ASSERT_TRUE(matcher.MapText(u"x"));
    matcher.Reset();
    EXPECT_TRUE(matcher.Patterns().empty());
    EXPECT_EQ(matcher.Length(), 0u);
    EXPECT_EQ(matcher.Region, ScanRegion::None);
}

// Step consumes one unit per call. The leading line feed in the pattern keeps "xEOT" at 1..3 from
// matching, so only the "EOT" after the line feed ends a match, at index 7.
TEST(TokenPatternStep, HereDocumentTerminatorMatchesOnlyAtLineStart)
{
    TokenPattern pattern;
    pattern.Text = u"\nEOT";
    std::u16string_view text = u"xEOT\nEOT;";
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (Step(pattern, text[i]) == StepResult::MatchHere)
            ends.push_back(i);
    }
    EXPECT_EQ(ends, std::vector<std::size_t>{7});
}

} // namespace
} // namespace qvx
