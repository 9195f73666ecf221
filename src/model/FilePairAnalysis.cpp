/*
 * Analyses one file pair in two stages that can also run apart. AnalyzeFileRecord configures the
 * analyser's reused SourcePair, compares both paths, picks the language, scans the old version
 * (differential runs only) and the current one, settles the change state and timespan, and
 * recomputes all times with the factors. AddFileToTotals then folds the finished record into the
 * project totals. AnalyzeFilePair chains both and skips the totals when the first stage fails.
 */
#include "model/FilePairAnalysis.h"

#include "metering/Analyzer.h"
#include "metering/FileMetrics.h"
#include "metering/Scanner.h"
#include "model/ChangeStates.h"
#include "model/TimeModel.h"
#include "model/VersionMeasure.h"

namespace qvx {
namespace {

bool stopRequested(const Analyzer& analyzer)
{
    // A null StopFlag means no stop can be requested; a relaxed load suffices because only the
    // flag itself is read.
    return analyzer.StopFlag != nullptr && analyzer.StopFlag->load(std::memory_order_relaxed);
}

void countLanguage(std::array<std::uint32_t, LanguageCodeCount>& counts, LanguageType language)
{
    // The enum value indexes the array directly, so the language must be below LanguageCodeCount.
    ++counts[static_cast<std::size_t>(language)];
}

} // namespace

bool AnalyzeFileRecord(Analyzer& analyzer, LanguageType languageOverride, const TimeFactors& factors,
                       FileRecord& record, bool differential)
{
    // An empty path marks a missing version; a record with neither has nothing to analyse.
    const bool hasCurrent = !record.Current.Path.empty();
    const bool hasOld = !record.Old.Path.empty();
    if (!hasCurrent && !hasOld)
        return false;

    SourcePair& pair = analyzer.Pair;
    // The pair is reused across files, so every option is set again here instead of relying on the
    // previous call.
    pair.setContext(analyzer.Progress, analyzer.StopFlag);
    pair.setPrintableOnly(true);
    pair.setTrimWhiteSpace(true);
    pair.setBuildBlocks(true);
    pair.setSortBlocks(true);
    // The scan of a version whose other side is empty counts every character as new and
    // reads no labels.
    pair.setLabelOneSided(false);
    if (!pair.compare(record.Current.Path, record.Old.Path, true))
        return false;

    LanguageType language = languageOverride;
    // The override comes first; otherwise a differential run with an old version takes the old
    // name's language, and only then the current name, and both scans share the one result.
    if (language == LanguageType::Unknown && differential && hasOld)
        language = LanguageOfPath(record.Old.Path);
    if (language == LanguageType::Unknown && hasCurrent)
        language = LanguageOfPath(record.Current.Path);
    record.Language = language;

    // The stop request is tested before each scan and by the scan itself.
    ScanTools tools{analyzer.Matcher, analyzer.Keywords, analyzer.StopFlag, analyzer.Progress};
    VersionStates states;
    if (differential && hasOld) {
        if (stopRequested(analyzer))
            return false;
        ScanVersion(tools, pair, false, language, &record.Old, states.Old);
    }
    if (hasCurrent) {
        if (stopRequested(analyzer))
            return false;
        ScanVersion(tools, pair, true, language, &record.Current, states.Current);
    }

    if (differential) {
        const std::uint32_t now = record.Current.FileTime;
        const std::uint32_t then = record.Old.FileTime;
        // Zero on either side means unknown and leaves the span unchanged; a current time earlier
        // than the old one gives 0 instead of wrapping.
        if (now != 0 && then != 0)
            record.TimeSpan = now > then ? now - then : 0;
        states = CorrectAcrossVersions(record, states);
        // With only an old version the file is deleted, whatever the corrected states say.
        record.State = hasCurrent ? states.Current : ChangeState::Deleted;
    } else {
        record.State = ChangeState::New;
    }

    analyzer.CodingWeights = CodingWeights();
    analyzer.DebuggingWeights = DebuggingWeights();
    analyzer.TestingWeights = TestingWeights();
    analyzer.WeightSum = WeightSum();
    RecomputeTimes(factors, record);
    return true;
}

void AddFileToTotals(LanguageType languageOverride, const FileRecord& record, ProjectTotals& totals,
                     bool differential)
{
    // Each version is counted under the language known when it was scanned: a pair matched
    // regardless of letter case can have an old name in another language than the current one.
    LanguageType language = languageOverride;
    if (differential && !record.Old.Path.empty()) {
        if (language == LanguageType::Unknown)
            language = LanguageOfPath(record.Old.Path);
        countLanguage(totals.OldFilesByLanguage, language);
    }
    if (!record.Current.Path.empty()) {
        if (language == LanguageType::Unknown)
            language = LanguageOfPath(record.Current.Path);
        countLanguage(totals.CurrentFilesByLanguage, language);
    }
    AccumulateMetrics(totals.Project.Current, record.Current);
    AccumulateMetrics(totals.Project.Old, record.Old);
    totals.Project.State = CombineState(totals.Project.State, record.State);
}

bool AnalyzeFilePair(Analyzer& analyzer, LanguageType languageOverride, const TimeFactors& factors,
                     FileRecord& record, ProjectTotals& totals, bool differential)
{
    if (!AnalyzeFileRecord(analyzer, languageOverride, factors, record, differential))
        return false;
    AddFileToTotals(languageOverride, record, totals, differential);
    return true;
}

} // namespace qvx
