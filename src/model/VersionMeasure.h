#pragma once

#include "model/TimeFactors.h"

namespace qvx {

struct FileMetrics;
struct FileRecord;

/// Measures every block of one version from its scanned counts: the seven scanned blocks, the
/// net block (new + modified + refactored + same) and the change block (new + modified +
/// refactored), and the shares of new, modified, refactored, same and duplicated work.
void MeasureVersion(const TimeFactors& factors, FileMetrics& metrics);

/// Measures the growth of `metrics` against `other` (both measured by MeasureVersion): the growth
/// block and its share of the other version's net time, the share of the other version's work
/// that was deleted, and the deltas of this version minus the other.
void MeasureGrowth(const TimeFactors& factors, const FileMetrics& other, FileMetrics& metrics);

/// Recomputes every time and ratio of both versions of `record` from its stored counts, without
/// scanning or accumulating. Used for the project record and after a change of settings.
void RecomputeTimes(const TimeFactors& factors, FileRecord& record);

} // namespace qvx
