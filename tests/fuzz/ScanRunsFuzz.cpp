// Scans arbitrary UTF-16 text in the language the input picks, alone or against an arbitrary
// old version, once taking quiet runs in bulk (ScanText) and once character by character
// (ScanTextPlain), and checks that both give the same output.

#include "FuzzFiles.h"
#include "metering/KeywordSet.h"
#include "metering/ScanLookups.h"
#include "metering/TextScanner.h"
#include "metering/TokenMatcher.h"
#include "metering/Vocabulary.h"
#include "text/SourcePair.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace qvx;

constexpr std::uint8_t LanguageCodes[] = {0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const auto language = static_cast<LanguageType>(
        LanguageCodes[in.ConsumeIntegralInRange<std::size_t>(0, std::size(LanguageCodes) - 1)]);
    const bool differential = in.ConsumeBool();
    std::u16string old = differential ? fuzz::unitsOf(in.ConsumeRandomLengthString(size)) : std::u16string();
    std::u16string text = fuzz::unitsOf(in.ConsumeRemainingBytesAsString());

    // A compared pair is normalised as the loader leaves it; a text alone goes as it is, with
    // any units, a 0 among them.
    SourcePair pair;
    pair.setPrintableOnly(true);
    pair.setTrimWhiteSpace(true);
    pair.setBuildBlocks(true);
    pair.setSortBlocks(true);
    if (differential) {
        pair.normalize(text);
        if (!old.empty())
            pair.normalize(old);
        if (!pair.compareTexts(text, old))
            return 0;
        text = pair.currentText();
    }

    TokenMatcher matcher;
    KeywordSet keywordSet;
    PrepareVocabulary(language, matcher, keywordSet);
    if (!matcher.MapText(text))
        return 0;
    const std::vector<ScanToken> tokens = ScanTokensOf(matcher);

    const PairChanges changes(pair, true);
    const KeywordsOf keywords(keywordSet);
    HereDocPattern hereDoc;
    std::atomic<std::int32_t> progress{-1};
    ScanInput input;
    input.Text = text;
    input.TokenMap = matcher.TokenMap();
    input.Tokens = tokens;
    if (differential)
        input.Labels = pair.currentLabels();
    input.OtherTextEmpty = old.empty();
    input.Language = language;
    input.Changes = &changes;
    input.Keywords = &keywords;
    input.HereDoc = &hereDoc;
    input.Progress = &progress;

    ScanOutput runs;
    const bool runsFinished = ScanText(input, runs);
    const std::int32_t runsProgress = progress.exchange(-1);
    ScanOutput plain;
    const bool plainFinished = ScanTextPlain(input, plain);
    if (runsFinished != plainFinished || runsProgress != progress.load())
        fuzz::fail("the scan with runs and the plain scan end differently");
    for (std::size_t b = 0; b < ScannedBlockCount; ++b) {
        if (runs.Blocks[b] != plain.Blocks[b])
            fuzz::fail("the scan with runs and the plain scan give different counts");
    }
    if (runs.CharSum != plain.CharSum || runs.UnchangedRuns != plain.UnchangedRuns
        || runs.ChangedRuns != plain.ChangedRuns)
        fuzz::fail("the scan with runs and the plain scan give different sums or label runs");
    return 0;
}
