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

} // namespace qvx
