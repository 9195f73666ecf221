/*
 * Tests that build a language's token vocabulary into an analyzer's matcher, map a text, and check
 * which patterns start where, in which regions, and how keyword sets follow the language's case
 * rule. tokensOf is the shared helper: it builds the patterns into a new Analyzer, maps the text,
 * and collects each position where the matcher reports a pattern index. codeAt narrows that list
 * to one position. Other tests check each language's starting region, that every pattern text is
 * registered once per region, and that rebuilding replaces an earlier language. The last test
 * checks that PrepareVocabulary keeps a matcher's patterns for a repeated language but rebuilds
 * them for another language or for a matcher changed by hand.
 */
#include "metering/Analyzer.h"
#include "metering/Vocabulary.h"
#include "metering/VocabularyTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvx {
namespace {

using L = LanguageType;

/// A token found in a text: where it starts, its code and its text.
struct Found {
    std::size_t Position;
    TokenCode Code;
    std::u16string Text;

    // The defaulted equality lets EXPECT_EQ compare whole vectors of Found against the expected
    // lists.
    friend bool operator==(const Found&, const Found&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Found& f)
    {
        // Each UTF-16 unit is narrowed to a char, which keeps the ASCII test texts readable in
        // failure messages.
        return out << "{" << f.Position << ", " << static_cast<int>(f.Code) << ", \""
                   << std::string(f.Text.begin(), f.Text.end()) << "\"}";
    }
};

std::vector<Found> tokensOf(LanguageType language, std::u16string_view text)
{
    // A new Analyzer on each call, so no region or pattern state carries over from one case to the
    // next.
    Analyzer analyzer;
    BuildPatterns(language, analyzer.Matcher);
    // EXPECT rather than ASSERT because the helper returns a value; a failed mapping is reported
    // and the scan still runs.
    EXPECT_TRUE(analyzer.Matcher.MapText(text));
    std::vector<Found> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A negative entry means no token starts at i; otherwise it is an index into the matcher's
        // patterns. For "///" in C only position 0 yields an entry.
        const std::int32_t entry = analyzer.Matcher.TokenAt(i);
        if (entry >= 0) {
            const TokenPattern& p = analyzer.Matcher.PatternAt(static_cast<std::size_t>(entry));
            found.push_back({i, p.Code, p.Text});
        }
    }
    return found;
}

/// The code of the token starting at `position`, or nothing.
std::optional<TokenCode> codeAt(LanguageType language, std::u16string_view text, std::size_t position)
{
    // tokensOf records at most one token per position, so the first hit is the only one.
    for (const Found& f : tokensOf(language, text)) {
        if (f.Position == position)
            return f.Code;
    }
    // nullopt is what the cases expect when a position is not the start of an active token.
    return std::nullopt;
}

TEST(Vocabulary, SlashesInCAndInTheUnknownLanguage)
{
    using enum TokenCode;
    EXPECT_EQ(tokensOf(L::C, u"///"), (std::vector<Found>{{0, LineCommentOpener, u"//"}}));
    // In C, "//" switches to the line-comment region, where further slashes map to nothing.
    EXPECT_EQ(tokensOf(L::C, u"////"), (std::vector<Found>{{0, LineCommentOpener, u"//"}}))
        << "inside the comment \"//\" is not active";
    // The Unknown language starts in no region, so every pattern stays active and the leftover
    // third slash matches alone.
    EXPECT_EQ(tokensOf(L::Unknown, u"///"),
              (std::vector<Found>{{0, LineCommentOpener, u"//"}, {2, Arithmetic, u"/"}}))
        << "without regions the third slash is a division sign";
    // Four slashes pair up as two openers, at 0 and at 2.
    EXPECT_EQ(tokensOf(L::Unknown, u"////"),
              (std::vector<Found>{{0, LineCommentOpener, u"//"}, {2, LineCommentOpener, u"//"}}));
}

TEST(Vocabulary, PhpOpenerAndCloser)
{
    using enum TokenCode;
    // Only "<?" at 0 and "?>" at 8 map; the letters "php" and "x" produce no token.
    EXPECT_EQ(tokensOf(L::Php, u"<?php x ?>"),
              (std::vector<Found>{{0, CodeOpener, u"<?"}, {8, CodeCloser, u"?>"}}));
}

TEST(Vocabulary, OperatorPrecedenceWithTheRealTables)
{
    using enum TokenCode;
    // The longest pattern wins at a position: "===" is chosen over "==" starting at the same index
    // 1.
    EXPECT_EQ(tokensOf(L::C, u"a===b"), (std::vector<Found>{{1, Comparison, u"==="}}));
    EXPECT_EQ(tokensOf(L::C, u"a<<=b"), (std::vector<Found>{{1, BitwiseAssignment, u"<<="}}));
    EXPECT_EQ(tokensOf(L::C, u"/*/ x */"),
              (std::vector<Found>{{0, BlockCommentOpener, u"/*"}, {6, BlockCommentCloser, u"*/"}}))
        << "a closer starting inside the opener is dropped";
}

TEST(Vocabulary, LanguageSpecificTokens)
{
    struct Case {
        LanguageType Language;
        std::u16string_view Text;
        std::size_t Position;
        std::optional<TokenCode> Expected;
        const char* Why;
    };
    using enum TokenCode;
    // Each case gives a language, a text, a position and the expected code (or nullopt for "no
    // token"); Why and the text are printed on failure.
    const Case cases[] = {
        {L::C, u"volatile int x;", 0, StorageQualifier, "a storage qualifier in C"},
        {L::Cpp, u"volatile int x;", 0, std::nullopt, "a plain word in C++"},
        {L::Php, u"<?php a.b ?>", 7, Assignment, "data transfer in PHP"},
        {L::Java, u"a.b;", 1, MemberAccess, "member access in Java"},
        {L::Php, u"<?php WHILE(1) ?>", 6, std::nullopt, "PHP patterns are case-sensitive"},
        {L::Php, u"<?php while(1) ?>", 6, Loop, "the loop keyword in PHP"},
        {L::Unreal, u"WHILE(1)", 0, Loop, "Unreal's base vocabulary ignores case"},
        {L::Unreal, u"A.B", 1, MemberAccess, "Unreal additions ignore case"},
        {L::Unknown, u"x TODO y", 2, TaskMark, "every pattern is active in the Unknown language"},
        {L::C, u"x TODO y", 2, std::nullopt, "a task marker only in comments in C"},
        {L::Unknown, u"\"//\"", 1, LineCommentOpener, "mapped inside a string without regions"},
        {L::C, u"\"//\"", 1, std::nullopt, "not active inside a string"},
        {L::C, u"\"a\\\"b\"", 2, Escape, "an escaped quote is a token of its own"},
        {L::C, u"for(;;)", 0, Loop, "a loop keyword before a parenthesis"},
        {L::C, u"fork();", 0, std::nullopt, "not inside a longer word"},
        {L::C, u"#include <a.h>\n", 0, DirectiveOpener, "a directive"},
        {L::Html, u"<script type=x>a.b</script>", 0, CodeOpener, "a script element with attributes"},
        {L::Html, u"<SCRIPT type=x>", 0, CodeOpener, "the script opener ignores case"},
        {L::Html, u"<script>a.b</script>", 0, std::nullopt, "the bare tag opens no code"},
        {L::Html, u"<script>a.b</script>", 9, std::nullopt, "markup stays markup"},
        {L::Html, u"<script type=x>a.b</script>", 16, MemberAccess, "script code is code"},
        {L::ActionScriptXml, u"<mx:Script>a.b", 12, MemberAccess, "ActionScript inside its script tag"},
        {L::Php, u"<?php $s = <<<EOT\n", 11, HereDocOpener, "a here-document opener"},
        {L::CSharp, u"using System;", 0, DirectiveOpener, "using is a directive in C#"},
        {L::ObjectiveC, u"[a b:c]", 4, MemberAccess, "the colon in Objective-C"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codeAt(c.Language, c.Text, c.Position), c.Expected)
            << c.Why << ": " << std::string(c.Text.begin(), c.Text.end());
    }
}

TEST(Vocabulary, CommentMarkers)
{
    struct Case {
        std::u16string_view Text;
        std::size_t Position;
        std::optional<TokenCode> Expected;
        const char* Why;
    };
    using enum TokenCode;
    // All cases are scanned as C. The pairs set single-line against multi-line comments, upper
    // against lower case, and whole words against longer ones.
    const Case cases[] = {
        {u"// GPL\n", 3, std::nullopt, "GPL is no marker in a single-line comment"},
        {u"/* GPL */", 3, LicenseMark, "GPL is a marker in a multi-line comment"},
        {u"// LGPL\n", 3, LicenseMark, "LGPL counts in single-line comments"},
        {u"/* LGPL */", 3, LicenseMark, "and in multi-line comments"},
        {u"// TODO x\n", 3, TaskMark, "a task marker"},
        {u"// todo x\n", 3, std::nullopt, "task markers are case-sensitive"},
        {u"// TODOS\n", 3, std::nullopt, "task markers are whole words"},
        {u"// see www.GNU.org/licenses\n", 7, LicenseMark, "the GNU licence pages, any case"},
        {u"/* www.mozilla.org/MPL/2.0 */", 3, LicenseMark, "the Mozilla licence page"},
        {u"// gnu general public\n", 3, LicenseMark, "licence texts ignore case"},
        {u"// Free Software\n", 3, std::nullopt, "only in multi-line comments"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codeAt(L::C, c.Text, c.Position), c.Expected)
            << c.Why << ": " << std::string(c.Text.begin(), c.Text.end());
    }
}

TEST(Vocabulary, StartingRegions)
{
    // Unknown has no starting region, which is why all its patterns are active everywhere in the
    // tests above.
    EXPECT_EQ(StartingRegion(L::Unknown), ScanRegion::None);
    // Every language code from 10 to 26 starts in Markup if it is Html, ActionScriptXml or Php,
    // and in Code otherwise.
    for (unsigned code = 10; code <= 26; ++code) {
        const auto language = static_cast<LanguageType>(code);
        const bool markup = language == L::Html || language == L::ActionScriptXml || language == L::Php;
        EXPECT_EQ(StartingRegion(language), markup ? ScanRegion::Markup : ScanRegion::Code) << code;
    }
    Analyzer analyzer;
    // BuildPatterns also sets the matcher's current region, and a later build for another language
    // replaces it.
    BuildPatterns(L::Php, analyzer.Matcher);
    EXPECT_EQ(analyzer.Matcher.Region, ScanRegion::Markup);
    BuildPatterns(L::Unknown, analyzer.Matcher);
    EXPECT_EQ(analyzer.Matcher.Region, ScanRegion::None);
}

TEST(Vocabulary, EachTextIsRegisteredOncePerRegion)
{
    Analyzer analyzer;
    BuildPatterns(L::C, analyzer.Matcher);
    std::size_t lineEnds = 0;
    // Each pattern belongs to exactly one region, so a text used in several regions appears as
    // several patterns.
    for (const TokenPattern& p : analyzer.Matcher.Patterns()) {
        ASSERT_EQ(p.Regions.size(), 1u);
        if (p.Text == u"\n") {
            ++lineEnds;
            const ScanRegion region = p.Regions[0];
            // A line end returns the line-comment and directive regions to Code. In the other
            // regions it has no target region.
            const ScanRegion expectedTarget =
                (region == ScanRegion::LineComment || region == ScanRegion::Directive) ? ScanRegion::Code
                                                                                      : ScanRegion::None;
            EXPECT_EQ(p.TargetRegion, expectedTarget) << static_cast<int>(region);
        }
    }
    // Four line-end patterns: one each for code, single-line comments, directives and
    // here-documents.
    EXPECT_EQ(lineEnds, 4u) << "code, single-line comment, directive and here-document";
}

TEST(Vocabulary, RebuildingReplacesThePreviousLanguage)
{
    Analyzer analyzer;
    BuildPatterns(L::C, analyzer.Matcher);
    const std::size_t cPatterns = analyzer.Matcher.Patterns().size();
    // Building PHP and then C again must give the same count as the first C build. BuildPatterns
    // therefore clears the old patterns rather than appending to them.
    BuildPatterns(L::Php, analyzer.Matcher);
    BuildPatterns(L::C, analyzer.Matcher);
    EXPECT_EQ(analyzer.Matcher.Patterns().size(), cPatterns);
    // Rebuilding also resets the region to C's starting region.
    EXPECT_EQ(analyzer.Matcher.Region, ScanRegion::Code);
}

TEST(Keywords, CaseRuleFollowsTheLanguage)
{
    KeywordSet keywords;
    BuildKeywords(L::C, keywords);
    // C's set has 192 entries and is case-sensitive: "TRUE" is listed but "WHILE" is not, and
    // "whil" shows that lookups match whole words, not prefixes.
    EXPECT_EQ(keywords.Size(), 192u);
    EXPECT_TRUE(keywords.Contains(u"volatile"));
    EXPECT_TRUE(keywords.Contains(u"TRUE"));
    EXPECT_FALSE(keywords.Contains(u"WHILE"));
    EXPECT_FALSE(keywords.Contains(u"whil"));

    BuildKeywords(L::Php, keywords);
    EXPECT_TRUE(keywords.IgnoresCase());
    // PHP ignores case, so words listed in two cases collapse into one entry, which leaves 187.
    EXPECT_EQ(keywords.Size(), 187u) << "true, false, null, empty and input each merge with their other case";
    EXPECT_TRUE(keywords.Contains(u"WHILE"));
    EXPECT_TRUE(keywords.Contains(u"While"));

    BuildKeywords(L::Unreal, keywords);
    EXPECT_TRUE(keywords.Contains(u"ELSE"));
    BuildKeywords(L::Java, keywords);
    // Rebuilding for Java turns the ignore-case rule off again, so the rule belongs to each build
    // and not to the set.
    EXPECT_FALSE(keywords.IgnoresCase());
    EXPECT_FALSE(keywords.Contains(u"ELSE"));
}

} // namespace
} // namespace qvx

namespace qvx {
namespace {

// Patterns kept for the next scan of the same language start again in the language's own
// region; another language, or a matcher changed by hand, gets its vocabulary rebuilt.
TEST(PrepareVocabulary, KeepsPatternsOfTheSameLanguageAndStartsThemInItsRegion)
{
    Analyzer analyzer;
    TokenMatcher& matcher = analyzer.Matcher;
    PrepareVocabulary(LanguageType::Php, matcher, analyzer.Keywords);
    // The address of the pattern storage shows later whether the patterns were kept or rebuilt.
    const TokenPattern* built = matcher.Patterns().data();
    ASSERT_EQ(matcher.Region, ScanRegion::Markup);
    // The text ends inside PHP code within an open comment, so mapping leaves the matcher outside
    // its starting region.
    ASSERT_TRUE(matcher.MapText(u"<p>a</p><?php $a = 1; /* open"));
    ASSERT_NE(matcher.Region, ScanRegion::Markup);

    // Same language again: the patterns are kept, but the region goes back to Markup.
    PrepareVocabulary(LanguageType::Php, matcher, analyzer.Keywords);
    EXPECT_EQ(matcher.Region, ScanRegion::Markup);
    EXPECT_EQ(matcher.Patterns().data(), built) << "the same patterns, not rebuilt";
    EXPECT_TRUE(analyzer.Keywords.IgnoresCase());

    // A different language rebuilds the vocabulary, with the same size as a fresh C build and
    // case-sensitive keywords.
    PrepareVocabulary(LanguageType::C, matcher, analyzer.Keywords);
    EXPECT_EQ(matcher.Region, ScanRegion::Code);
    EXPECT_FALSE(analyzer.Keywords.IgnoresCase());
    Analyzer fresh;
    BuildPatterns(LanguageType::C, fresh.Matcher);
    EXPECT_EQ(matcher.Patterns().size(), fresh.Matcher.Patterns().size());

    // A hand-added pattern makes the matcher differ from a built one. The next PrepareVocabulary
    // for C rebuilds it, dropping "extra".
    matcher.AddPattern(u"extra", TokenCode{}, false, true, ScanRegion::Code);
    PrepareVocabulary(LanguageType::C, matcher, analyzer.Keywords);
    EXPECT_EQ(matcher.Patterns().size(), fresh.Matcher.Patterns().size()) << "a changed matcher is rebuilt";
}

} // namespace
} // namespace qvx
