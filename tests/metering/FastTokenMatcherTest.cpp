// The program's token pass against the plain pass that steps every pattern at every
// position: same token map, same final region, same pattern states, over generated texts in
// every language and over every source file kept in the repository.

#include "metering/Language.h"
#include "metering/TokenMatcher.h"
#include "metering/Vocabulary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace qvx {
namespace {

constexpr LanguageType AllLanguages[] = {
    LanguageType::Unknown,    LanguageType::Java,       LanguageType::C,
    LanguageType::Cpp,        LanguageType::Html,       LanguageType::CSharp,
    LanguageType::JSharp,     LanguageType::JavaScript, LanguageType::D,
    LanguageType::ObjectiveC, LanguageType::ActionScript, LanguageType::ActionScriptXml,
    LanguageType::Php,        LanguageType::Unreal,     LanguageType::CHeader,
    LanguageType::MetaTrader, LanguageType::Arduino,    LanguageType::TypeScript,
};

struct PassResult {
    bool Ok = false;
    std::vector<std::int32_t> Map;
    ScanRegion Region = ScanRegion::None;
    std::vector<std::pair<std::uint32_t, bool>> States;
};

PassResult runPass(LanguageType language, std::u16string_view text, bool plain,
                   const std::atomic<bool>* stop = nullptr)
{
    TokenMatcher matcher;
    matcher.SetContext(nullptr, stop, DefaultWordChars);
    BuildPatterns(language, matcher);
    PassResult result;
    result.Ok = plain ? matcher.MapTextPlain(text) : matcher.MapText(text);
    result.Map = matcher.TokenMap();
    result.Region = matcher.Region;
    for (const TokenPattern& pattern : matcher.Patterns())
        result.States.emplace_back(pattern.Progress, pattern.AfterDelimiter);
    return result;
}

/// Both passes over one text; returns a failure naming the first differing position.
::testing::AssertionResult samePass(LanguageType language, std::u16string_view text)
{
    const PassResult plain = runPass(language, text, true);
    const PassResult fast = runPass(language, text, false);
    if (plain.Ok != fast.Ok)
        return ::testing::AssertionFailure() << "results differ";
    for (std::size_t i = 0; i < plain.Map.size() && i < fast.Map.size(); ++i)
        if (plain.Map[i] != fast.Map[i])
            return ::testing::AssertionFailure()
                << "map differs at " << i << ": plain " << plain.Map[i] << ", fast " << fast.Map[i];
    if (plain.Map.size() != fast.Map.size())
        return ::testing::AssertionFailure() << "map sizes differ";
    if (plain.Region != fast.Region)
        return ::testing::AssertionFailure() << "final regions differ";
    for (std::size_t k = 0; k < plain.States.size(); ++k)
        if (plain.States[k] != fast.States[k])
            return ::testing::AssertionFailure() << "state of pattern " << k << " differs";
    return ::testing::AssertionSuccess();
}

/// Text made of the language's own token texts (in random letter case), word characters,
/// punctuation, white space and a few characters beyond ASCII: the mixture that drives
/// partial matches, whole-word tests, case folding and region changes.
std::u16string generatedText(LanguageType language, std::mt19937& random, std::size_t pieces)
{
    TokenMatcher matcher;
    BuildPatterns(language, matcher);
    static const std::u16string_view fillers[] = {
        u" ", u"\n", u"\t", u"x", u"_", u"9", u"ab", u"\"", u"'", u"\\", u"/", u"*", u"<", u">",
        u"?", u"#", u"\u00e9", u"\u4e2d", u"\u00c9t", u"\r\n", u"=", u"$", u"@", u"{", u"}",
    };
    std::u16string text;
    for (std::size_t n = 0; n < pieces; ++n) {
        const unsigned choice = random() % 3;
        if (choice == 0 && !matcher.Patterns().empty()) {
            std::u16string piece = matcher.PatternAt(random() % matcher.Patterns().size()).Text;
            if (random() % 4 == 0)
                for (char16_t& ch : piece)
                    if (ch >= u'a' && ch <= u'z' && random() % 2)
                        ch = static_cast<char16_t>(ch - u'a' + u'A');
            if (random() % 5 == 0 && piece.size() > 1)
                piece.resize(1 + random() % (piece.size() - 1)); // a broken-off prefix
            text += piece;
        } else {
            text += fillers[random() % std::size(fillers)];
        }
    }
    return text;
}

TEST(FastTokenMatcher, EqualsPlainPassOnGeneratedTextsInEveryLanguage)
{
    std::mt19937 random(20261216);
    for (LanguageType language : AllLanguages) {
        for (int round = 0; round < 30; ++round) {
            const std::u16string text = generatedText(language, random, 1 + random() % 200);
            ASSERT_TRUE(samePass(language, text))
                << "language " << LanguageName(language) << ", round " << round;
        }
    }
}

std::u16string readUnits(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::u16string(bytes.begin(), bytes.end()); // bytes zero-extended, as files are loaded
}

TEST(FastTokenMatcher, EqualsPlainPassOnEverySourceFileOfTheRepository)
{
    const std::filesystem::path root(QVX_SOURCE_DIR);
    std::size_t files = 0;
    for (const char* folder : {"data/Samples", "tests/fixtures"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file())
                continue;
            const std::u16string text = readUnits(entry.path());
            if (text.empty())
                continue;
            LanguageType language = LanguageOfPath(entry.path().string());
            // Files of no known language run with both C's and the Unknown vocabulary.
            for (LanguageType run : {language, language == LanguageType::Unknown ? LanguageType::C : language}) {
                ASSERT_TRUE(samePass(run, text)) << entry.path() << " as " << LanguageName(run);
            }
            ++files;
        }
    }
    EXPECT_GT(files, 10u) << "the sample project and the fixtures are found";
}

TEST(FastTokenMatcher, EdgeTextsMatchThePlainPass)
{
    const std::u16string_view texts[] = {
        u"x", u"for", u"for ", u"////", u"<?php x ?>", u"a===b", u"/*/", u"TODO todo ToDo",
        u"\"abc\\\"def\" // x\n'a' /* for */ for(;;)", u"\u00e9for\u00e9 for", u"<script>for</script>",
        // Keywords inside and at the end of longer words, back to back, and at the very end.
        u"iffy if(fifo)whilewhile while", u"xfor forfor for", u"returnreturn", u"/* TODOTODO TODO", u"doDO do",
        // Plain patterns broken off after their first character, or restarting on it.
        u"// CDDL-CDDL-1 under under MPL", u"a=>=b", u"--=-", u"///**/",
    };
    for (LanguageType language : AllLanguages)
        for (std::u16string_view text : texts)
            EXPECT_TRUE(samePass(language, text)) << LanguageName(language);
}

/// The map, region and pattern states a matcher holds after a pass.
PassResult stateOf(const TokenMatcher& matcher, bool ok)
{
    PassResult result;
    result.Ok = ok;
    result.Map = matcher.TokenMap();
    result.Region = matcher.Region;
    for (const TokenPattern& pattern : matcher.Patterns())
        result.States.emplace_back(pattern.Progress, pattern.AfterDelimiter);
    return result;
}

bool operator==(const PassResult& a, const PassResult& b)
{
    return a.Ok == b.Ok && a.Map == b.Map && a.Region == b.Region && a.States == b.States;
}

TEST(FastTokenMatcher, AMatcherKeptAcrossTextsAndPatternChangesPassesAsAFreshOne)
{
    // The pass keeps tables built from the patterns between texts; a pattern added, a reset, a
    // new vocabulary and a copy must each give the pass of a matcher built afresh.
    std::mt19937 random(1216);
    TokenMatcher kept;
    kept.SetContext(nullptr, nullptr, DefaultWordChars);
    const LanguageType languages[] = {LanguageType::C, LanguageType::C, LanguageType::Php, LanguageType::JavaScript};
    for (int round = 0; round < 12; ++round) {
        const LanguageType language = languages[round % std::size(languages)];
        const bool extra = round % 3 == 2;
        const std::u16string text = generatedText(language, random, 150) + u" zq zqzq";

        TokenMatcher fresh;
        fresh.SetContext(nullptr, nullptr, DefaultWordChars);
        BuildPatterns(language, fresh);
        if (extra)
            fresh.AddPattern(u"zq", TokenCode::Escape, false, true, ScanRegion::None);
        const ScanRegion start = fresh.Region;
        const bool plainOk = fresh.MapTextPlain(text);
        const PassResult expected = stateOf(fresh, plainOk);

        if (!kept.HoldsVocabulary(language))
            BuildPatterns(language, kept);
        if (extra) { // a pattern added after a pass
            kept.Region = start;
            kept.MapText(text);
            kept.AddPattern(u"zq", TokenCode::Escape, false, true, ScanRegion::None);
        }
        kept.Region = start;
        const bool keptOk = kept.MapText(text);
        EXPECT_TRUE(stateOf(kept, keptOk) == expected) << "round " << round;

        auto copy = std::make_unique<TokenMatcher>(kept);
        TokenMatcher second(*copy);
        copy.reset(); // the copy of a copy passes on its own patterns
        second.Region = start;
        const bool secondOk = second.MapText(text);
        EXPECT_TRUE(stateOf(second, secondOk) == expected) << "copy, round " << round;
    }
}

TEST(FastTokenMatcher, StopFlagFailsBothPassesAlike)
{
    std::atomic<bool> stop{true};
    const PassResult plain = runPass(LanguageType::C, u"int x;", true, &stop);
    const PassResult fast = runPass(LanguageType::C, u"int x;", false, &stop);
    EXPECT_FALSE(plain.Ok);
    EXPECT_FALSE(fast.Ok);
    EXPECT_EQ(plain.Map, fast.Map);
}

TEST(FastTokenMatcher, ProgressReachesTheSameLastValue)
{
    for (std::size_t length : {1u, 7u, 8u, 199u, 200u, 201u, 1000u, 12345u}) {
        const std::u16string text(length, u'a');
        std::atomic<std::int32_t> plainProgress{-1};
        std::atomic<std::int32_t> fastProgress{-1};
        TokenMatcher plain;
        plain.SetContext(&plainProgress, static_cast<const std::atomic<bool>*>(nullptr));
        TokenMatcher fast;
        fast.SetContext(&fastProgress, static_cast<const std::atomic<bool>*>(nullptr));
        ASSERT_TRUE(plain.MapTextPlain(text));
        ASSERT_TRUE(fast.MapText(text));
        EXPECT_EQ(plainProgress.load(), fastProgress.load()) << length;
    }
}

} // namespace
} // namespace qvx
