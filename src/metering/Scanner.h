#pragma once

#include "metering/ChangeState.h"
#include "metering/Language.h"

#include <atomic>
#include <cstdint>

namespace qvx {

class KeywordSet;
class SourcePair;
class TokenMatcher;
struct FileMetrics;

/// What a scan borrows from the analysis: the token matcher and the keyword set, both rebuilt
/// for the language of every scan, and the run's stop request and progress value (either may be
/// absent).
struct ScanTools {
    TokenMatcher& Matcher;
    KeywordSet& Keywords;
    const std::atomic<bool>* StopFlag = nullptr;
    std::atomic<int32_t>* Progress = nullptr;
};

/// Measures one version of a compared file pair into blocks 0 to 6 of `metrics`: every character,
/// line, statement, comment, literal, word, number and operator is counted in the whole block and
/// in the block of its change class, repeated statements also in the duplicate blocks. Then decides
/// the version's change state into `stateOut`.
///
/// `pair` has been compared; `isCurrent` picks its current or old text, labels and loaded flag.
/// `language` Unknown means: detect it from `metrics->Path`. Returns false, leaving `stateOut`
/// alone, when `metrics` is missing or has no path, when the stop request is set, or when the
/// token pass fails (as it does for an empty text).
bool ScanVersion(ScanTools& tools, const SourcePair& pair, bool isCurrent, LanguageType language,
                 FileMetrics* metrics, ChangeState& stateOut);

} // namespace qvx
