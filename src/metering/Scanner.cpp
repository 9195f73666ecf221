/*
 * Measures one version of a compared pair. It points the matcher at the run's progress and stop
 * flag, settles the language from the path when it is Unknown, loads that language's vocabulary,
 * and maps the chosen side's text into tokens. It then builds a ScanInput from that side's text,
 * labels and loaded flags, plus adapter lookups over the pair, keyword set and here-document
 * closer. The scan output replaces blocks 0 to 6 and adds to the running character sum, and only a
 * finished scan goes on to decide the change state.
 */
#include "metering/Scanner.h"

#include "metering/FileMetrics.h"
#include "metering/KeywordSet.h"
#include "metering/ScanLookups.h"
#include "metering/TextScanner.h"
#include "metering/TokenMatcher.h"
#include "metering/VersionState.h"
#include "metering/Vocabulary.h"
#include "text/SourcePair.h"

#include <vector>

namespace qvx {

namespace {

bool stopRequested(const ScanTools& tools)
{
    // A missing flag means the scan is never stopped.
    return tools.StopFlag && tools.StopFlag->load(std::memory_order_relaxed);
}

} // namespace

bool ScanVersion(ScanTools& tools, const SourcePair& pair, bool isCurrent, LanguageType language,
                 FileMetrics* metrics, ChangeState& stateOut)
{
    if (!metrics || metrics->Path.empty())
        return false;
    TokenMatcher& matcher = tools.Matcher;
    matcher.SetContext(tools.Progress, tools.StopFlag, DefaultWordChars);
    if (stopRequested(tools))
        return false;
    if (language == LanguageType::Unknown)
        language = LanguageOfPath(metrics->Path);
    PrepareVocabulary(language, matcher, tools.Keywords);

    const std::u16string& text = isCurrent ? pair.currentText() : pair.oldText();
    const std::u16string& otherText = isCurrent ? pair.oldText() : pair.currentText();
    // The stop flag is checked again after mapping, since mapping can take long. Either failure
    // resets the matcher before returning.
    if (!matcher.MapText(text) || stopRequested(tools)) {
        matcher.Reset();
        return false;
    }

    const std::vector<ScanToken> tokens = ScanTokensOf(matcher);

    // The input holds the addresses of these locals, so they must stay alive until ScanText
    // returns.
    const PairChanges changes(pair, isCurrent);
    const KeywordsOf keywords(tools.Keywords);
    HereDocPattern hereDoc;
    ScanInput input;
    input.Text = text;
    input.TokenMap = matcher.TokenMap();
    input.Tokens = tokens;
    input.Labels = isCurrent ? pair.currentLabels() : pair.oldLabels();
    input.OtherTextEmpty = otherText.empty();
    input.Loaded = isCurrent ? pair.currentLoaded() : pair.oldLoaded();
    input.OtherLoaded = isCurrent ? pair.oldLoaded() : pair.currentLoaded();
    input.Language = language;
    input.Changes = &changes;
    input.Keywords = &keywords;
    input.HereDoc = &hereDoc;
    input.StopFlag = tools.StopFlag;
    input.Progress = tools.Progress;

    ScanOutput output;
    const bool finished = ScanText(input, output);
    for (std::size_t b = 0; b < ScannedBlockCount; ++b) {
        MetricsBlock& block = metrics->Blocks[b];
        // Each block is reset whole before its counts go in, so no field left from an earlier use
        // of these metrics survives. Blocks past 6 are not touched.
        block = MetricsBlock{};
        block.Counts = output.Blocks[b];
    }
    // The sum is added in unsigned arithmetic so it wraps instead of overflowing a signed int.
    metrics->CharSum = static_cast<int32_t>(static_cast<uint32_t>(metrics->CharSum) + static_cast<uint32_t>(output.CharSum));
    // The matcher keeps its patterns, and the tables its pass builds from them, for the next
    // file of the language: a pass starts every pattern afresh from the starting region that
    // PrepareVocabulary sets.
    if (!finished)
        return false;
    stateOut = DecideVersionState(*metrics, input.Loaded, input.OtherLoaded, output.UnchangedRuns, output.ChangedRuns);
    return true;
}

} // namespace qvx
