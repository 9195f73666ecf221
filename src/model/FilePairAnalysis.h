#pragma once

#include "metering/Language.h"
#include "model/TimeFactors.h"

namespace qvx {

struct Analyzer;
struct FileRecord;
struct ProjectTotals;

/// Analyses one file pair end to end: loads and compares both versions, scans the old version
/// (in a differential run) and the current one, decides the change state, measures every block,
/// the growth and the deltas with the factors, and adds the file into `totals`.
///
/// `languageOverride` Unknown detects the language from the paths. Returns false when neither
/// version has a path, when a version cannot be read or the comparison is stopped, or when the
/// stop request is set before a scan; the record is then incomplete. A stop during a scan only
/// leaves that scan's counts partial.
bool AnalyzeFilePair(Analyzer& analyzer, LanguageType languageOverride, const TimeFactors& factors,
                     FileRecord& record, ProjectTotals& totals, bool differential);

/// The first half of AnalyzeFilePair: everything up to the totals, which it does not touch. Several
/// records can be analysed at once this way, each with an analyser of its own.
bool AnalyzeFileRecord(Analyzer& analyzer, LanguageType languageOverride, const TimeFactors& factors,
                       FileRecord& record, bool differential);

/// The second half: adds a record analysed by AnalyzeFileRecord with the same language override
/// into `totals` (the language counts, the metrics of both versions and the combined change
/// state). Adding the records in the inventory's order gives the totals of a one-by-one run.
void AddFileToTotals(LanguageType languageOverride, const FileRecord& record, ProjectTotals& totals,
                     bool differential);

} // namespace qvx
