// Maps arbitrary UTF-16 text with a language's vocabulary, or with a handful of
// arbitrary patterns, checks the token map against the patterns it names and the
// fast pass against the plain one.

#include "FuzzFiles.h"
#include "metering/TokenMatcher.h"
#include "metering/Vocabulary.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

namespace {

// The values regionOf can return: 0 to 7, and also 255.
constexpr std::uint8_t Regions[] = {0, 1, 2, 3, 4, 5, 6, 7, 255};

qvx::ScanRegion regionOf(FuzzedDataProvider& in)
{
    return static_cast<qvx::ScanRegion>(Regions[in.ConsumeIntegralInRange<std::size_t>(0, std::size(Regions) - 1)]);
}

// Only these codes are cast to a language and passed to BuildPatterns.
constexpr std::uint8_t LanguageCodes[] = {0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace qvx;
    FuzzedDataProvider in(data, size);
    TokenMatcher matcher;
    // Half the inputs use a language's full set of patterns. The rest use up to 6 arbitrary
    // patterns with their own regions and flags.
    if (in.ConsumeBool()) {
        const auto language = static_cast<LanguageType>(
            LanguageCodes[in.ConsumeIntegralInRange<std::size_t>(0, std::size(LanguageCodes) - 1)]);
        BuildPatterns(language, matcher);
    } else {
        if (in.ConsumeBool())
            matcher.SetWordChars(fuzz::unitsOf(in.ConsumeRandomLengthString(32)));
        const int count = in.ConsumeIntegralInRange(0, 6);
        for (int i = 0; i < count; ++i) {
            const std::u16string text = fuzz::unitsOf(in.ConsumeRandomLengthString(16));
            const auto region = regionOf(in);
            const auto target = regionOf(in);
            const bool wholeWord = in.ConsumeBool();
            const bool caseSensitive = in.ConsumeBool();
            // Every arbitrary pattern gets TokenCode::Escape; only its text, regions and flags
            // vary.
            matcher.AddPattern(text, TokenCode::Escape, wholeWord, caseSensitive, region, target);
        }
        matcher.Region = regionOf(in);
    }
    const std::u16string text = fuzz::unitsOf(in.ConsumeRemainingBytesAsString());
    // The copy is taken before mapping, so both passes start from the same patterns and region.
    TokenMatcher plain = matcher;
    const bool mapped = matcher.MapText(text);
    // The two results are compared before the early return, so disagreeing on a failure is caught
    // too.
    if (plain.MapTextPlain(text) != mapped)
        fuzz::fail("the fast and the plain pass disagree on the result");
    if (!mapped)
        return 0;

    // The fast pass must leave exactly what the plain pass leaves.
    if (matcher.TokenMap() != plain.TokenMap())
        fuzz::fail("the fast and the plain pass give different token maps");
    if (matcher.Region != plain.Region)
        fuzz::fail("the fast and the plain pass end in different regions");
    // Each pattern's Progress and AfterDelimiter, which both passes leave behind, must also match.
    for (std::size_t i = 0; i < matcher.Patterns().size(); ++i) {
        const TokenPattern& a = matcher.PatternAt(i);
        const TokenPattern& b = plain.PatternAt(i);
        if (a.Progress != b.Progress || a.AfterDelimiter != b.AfterDelimiter)
            fuzz::fail("the fast and the plain pass leave different pattern states");
    }

    if (matcher.Length() != text.size())
        fuzz::fail("token map length differs from the text length");
    for (std::size_t pos = 0; pos < matcher.Length(); ++pos) {
        const std::int32_t entry = matcher.TokenAt(pos);
        // Entries that mark no token or the inside of a token are skipped. Any other entry must
        // index a pattern.
        if (entry == TokenMatcher::NoToken || entry == TokenMatcher::InsideToken)
            continue;
        if (entry < 0 || static_cast<std::size_t>(entry) >= matcher.Patterns().size())
            fuzz::fail("token map names no pattern");
        const std::size_t length = matcher.PatternAt(static_cast<std::size_t>(entry)).Text.size();
        // A pattern named in the map must have text, and that text must fit in the text from pos
        // onwards.
        if (length == 0 || pos + length > text.size())
            fuzz::fail("a token runs past the end of the text");
    }
    return 0;
}
