#pragma once

#include "metering/CounterVector.h"
#include "metering/KeywordSet.h"
#include "metering/TokenMatcher.h"
#include "text/SourcePair.h"

#include <atomic>
#include <cstdint>

namespace qvx {

/// The measuring state of one analysis run: created by the analysis worker before the first
/// file pair and destroyed after the last. The scanning and the file-pair analysis work on it.
struct Analyzer {
    /// Shares the run's stop request and progress value with the file loader and the matcher.
    explicit Analyzer(const std::atomic<bool>* stopFlag = nullptr,
                      std::atomic<std::int32_t>* progress = nullptr)
        : StopFlag(stopFlag), Progress(progress), Pair(progress, stopFlag)
    {
        Matcher.SetContext(progress, stopFlag);
    }

    /// When set, every step returns early with failure.
    const std::atomic<bool>* StopFlag = nullptr;
    /// Percentage of the current file already processed.
    std::atomic<std::int32_t>* Progress = nullptr;
    CounterVector WeightSum;        ///< per-slot sum of the three weight tables
    CounterVector CodingWeights;    ///< coding weight of each counter
    CounterVector DebuggingWeights; ///< debugging weight of each counter
    CounterVector TestingWeights;   ///< testing weight of each counter
    SourcePair Pair;                ///< loads and compares the two versions
    TokenMatcher Matcher;           ///< recognises the language's tokens
    KeywordSet Keywords;            ///< the language's keywords
};

} // namespace qvx
