#pragma once

#include "refmodels/CostModel.h"

#include <cstdint>

namespace qvx {

struct FileMetrics;

/// The reference estimates of one record: each model with ratings derived from the code and
/// with all ratings Normal (basic COCOMO 81 stands for COCOMO 81 at Normal), and in a
/// differential run an estimate of only the change.
struct ReferenceEstimates {
    CostModel Cocomo81Basic;
    CostModel Cocomo81;
    CostModel CocomoII2000Nominal;
    CostModel CocomoII2000;
    CostModel Revic92Nominal;
    CostModel Revic92;
    CostModel Cocomo81Incremental;
    CostModel CocomoII2000Incremental;
    CostModel Revic92Incremental;
};

/// Derives the ratings of `model` from a measured version: the scale factors (High, RESL Normal),
/// the complexity from the flow and arithmetic shares of the whole block (`fromWhole`) or of the
/// change block, reliability, tools and volatility from the rating choices in the version's
/// settings snapshot, and the Embedded mode for poor tools, an immature platform or low-level code.
void DeriveRatings(CostModel& model, const FileMetrics& metrics, bool fromWhole);

/// Computes all nine estimates for the current version `metrics` of a record. The size is the
/// new plus modified logical lines; `minutesPerPersonMonth` 0 means 9120.
void ComputeReferenceEstimates(ReferenceEstimates& estimates, const FileMetrics& metrics, bool differential,
                               std::uint32_t minutesPerPersonMonth);

} // namespace qvx
