/*
 * Measures both versions of a file record from their stored counts. MeasureVersion times the
 * scanned blocks, builds the net and change blocks from summed counts, and derives the shares of
 * each kind of work. MeasureGrowth then compares a version with the other one, which must already
 * be measured, to get the growth block, the deleted share and the deltas. RecomputeTimes runs both
 * steps for both versions in the order this requires.
 */
#include "model/VersionMeasure.h"

#include "metering/FileMetrics.h"
#include "model/TimeModel.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qvx {
namespace {

using B = BlockIndex;
using S = CounterSlot;
using C = CategorySlot;
using D = DeltaSlot;

/// part x 100 / whole with truncating division, 0 when whole is 0. The product is taken in 64
/// bits so that the shares of a large project do not wrap; a result beyond 32 bits saturates.
std::uint32_t shareOf(std::uint32_t part, std::uint32_t whole)
{
    if (whole == 0)
        return 0;
    // Example: a part of 45,000,000 ticks times 100 exceeds 32 bits, but in 64 bits it divides by
    // a whole of 90,000,000 to give exactly 50.
    const std::uint64_t share = std::uint64_t{part} * 100 / whole;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(share, std::numeric_limits<std::uint32_t>::max()));
}

std::int32_t difference(std::int64_t a, std::int64_t b)
{
    // This version minus the other, computed in 64 bits before narrowing to the signed delta.
    return static_cast<std::int32_t>(a - b);
}

/// The counters whose whole-file difference goes into the deltas, in delta order, each with its
/// delta slot. (The duplicate logical lines, the cyclomatic count and the quality values come
/// from elsewhere and are set separately.)
struct CountDelta {
    DeltaSlot delta;
    CounterSlot counter;
};
constexpr CountDelta WholeCountDeltas[] = {
    {D::LINES, S::LINES},
    {D::SLOC, S::SLOC},
    {D::LLOC, S::LLOC},
    {D::MLCOMMENTS, S::MLCOMMENTS},
    {D::SLCOMMENTS, S::SLCOMMENTS},
    {D::HQMLCOMMENTS, S::HQMLCOMMENTS},
    {D::HQSLCOMMENTS, S::HQSLCOMMENTS},
    {D::COMMENTED_OUT_MLCOMMENTS, S::COMMENTED_OUT_MLCOMMENTS},
    {D::COMMENTED_OUT_SLCOMMENTS, S::COMMENTED_OUT_SLCOMMENTS},
    {D::STRINGS, S::STRINGS},
    {D::NUMERIC_CONSTANTS, S::NUMERIC_CONSTANTS},
    {D::BRANCHES, S::BRANCHES},
    {D::CONDITIONALS, S::CONDITIONALS},
    {D::LOOPS, S::LOOPS},
    {D::ARITHMETIC_OPERATIONS, S::ARITHMETIC_OPERATIONS},
    {D::UNIQUE_CODE_WORDS, S::UNIQUE_CODE_WORDS},
    {D::CODE_WORDS, S::CODE_WORDS},
    {D::BITWISE_OPERATIONS, S::BITWISE_OPERATIONS},
    {D::CHECK_OPERATIONS, S::CHECK_OPERATIONS},
    {D::CODE_CHARS, S::CODE_CHARS},
    {D::NONCODE_CHARS, S::NONCODE_CHARS},
    {D::STRING_CHARS, S::STRING_CHARS},
    {D::MLCOMMENT_CHARS, S::MLCOMMENT_CHARS},
    {D::SLCOMMENT_CHARS, S::SLCOMMENT_CHARS},
};

struct CategoryDelta {
    DeltaSlot delta;
    CategorySlot category;
};
/// Quality values taken from the whole block's CategoryCounts.
constexpr CategoryDelta QualityDeltas[] = {
    {D::CYCLO, C::CYCLO}, {D::CCR, C::CCR}, {D::ECF, C::ECF}, {D::OCF, C::OCF},
    {D::LD, C::LD},       {D::SDE, C::SDE}, {D::IDF, C::IDF}, {D::CSM, C::CSM},
};
/// Category shares taken from the whole block's CategoryPercents.
constexpr CategoryDelta ShareDeltas[] = {
    {D::PERCENT_FC, C::FC}, {D::PERCENT_AI, C::AI}, {D::PERCENT_CM, C::CM}, {D::PERCENT_DT, C::DT},
    {D::PERCENT_OV, C::OV}, {D::PERCENT_OC, C::OC}, {D::PERCENT_ID, C::ID}, {D::PERCENT_CS, C::CS},
};

void computeDeltas(const FileMetrics& other, FileMetrics& metrics)
{
    // Only the whole-file block is compared, apart from the duplicate logical lines; both sides
    // must have been measured so that their categories and shares are filled.
    const MetricsBlock& mine = metrics.Blocks[B::WholeBlock];
    const MetricsBlock& theirs = other.Blocks[B::WholeBlock];
    DeltaValues& d = metrics.Deltas;

    // Every delta is this version minus the other, so a shrinking file gives negative values.
    d[D::StorageDelta] = difference(metrics.StorageSize, other.StorageSize);
    for (const auto& row : WholeCountDeltas)
        d[row.delta] = difference(mine.Counts[row.counter], theirs.Counts[row.counter]);
    d[D::DUPLICATE_LLOC] =
        difference(metrics.Blocks[B::DuplicateBlock].Counts[S::LLOC], other.Blocks[B::DuplicateBlock].Counts[S::LLOC]);
    for (const auto& row : QualityDeltas)
        d[row.delta] = difference(mine.CategoryCounts[row.category], theirs.CategoryCounts[row.category]);
    for (const auto& row : ShareDeltas)
        d[row.delta] = difference(mine.CategoryPercents[row.category], theirs.CategoryPercents[row.category]);
}

} // namespace

void MeasureVersion(const TimeFactors& factors, FileMetrics& metrics)
{
    auto& blocks = metrics.Blocks;
    for (BlockIndex b : {B::NewBlock, B::ModifiedBlock, B::SameBlock, B::RefactoredBlock, B::DuplicateBlock,
                         B::ChangedDuplicateBlock, B::WholeBlock})
        MeasureBlock(blocks[b], factors);

    // Net and change are measured from summed counts rather than summed times, so per-slot
    // rounding can make a composite's TotalTime differ slightly from the sum of its parts' totals.
    CounterVector change = blocks[B::NewBlock].Counts;
    AddCounters(change, blocks[B::ModifiedBlock].Counts);
    AddCounters(change, blocks[B::RefactoredBlock].Counts);
    CounterVector net = change;
    AddCounters(net, blocks[B::SameBlock].Counts);

    blocks[B::NetBlock].Counts = net;
    MeasureBlock(blocks[B::NetBlock], factors);
    blocks[B::ChangeBlock].Counts = change;
    MeasureBlock(blocks[B::ChangeBlock], factors);

    const std::uint32_t changeTotal = blocks[B::ChangeBlock].TotalTime;
    const std::uint32_t netTotal = blocks[B::NetBlock].TotalTime;
    const std::uint32_t newTotal = blocks[B::NewBlock].TotalTime;
    const std::uint32_t modifiedTotal = blocks[B::ModifiedBlock].TotalTime;
    const std::uint32_t refactoredTotal = blocks[B::RefactoredBlock].TotalTime;

    // Shares truncate and are 0 when the composite has no time: new 30, modified 10 and refactored
    // 0 ticks out of a change of 40 give 75, 25 and 0.
    metrics.NewPercentOfChange = shareOf(newTotal, changeTotal);
    metrics.ModifiedPercentOfChange = shareOf(modifiedTotal, changeTotal);
    metrics.RefactoredPercentOfChange = shareOf(refactoredTotal, changeTotal);
    metrics.NewPercentOfNet = shareOf(newTotal, netTotal);
    metrics.ModifiedPercentOfNet = shareOf(modifiedTotal, netTotal);
    metrics.SamePercentOfNet = shareOf(blocks[B::SameBlock].TotalTime, netTotal);
    metrics.RefactoredPercentOfNet = shareOf(refactoredTotal, netTotal);
    // The duplicate share compares logical line counts, not times.
    metrics.DuplicatePercent =
        shareOf(blocks[B::DuplicateBlock].Counts[S::LLOC], blocks[B::NetBlock].Counts[S::LLOC]);
    metrics.ChangePercent = shareOf(changeTotal, netTotal);
}

void MeasureGrowth(const TimeFactors& factors, const FileMetrics& other, FileMetrics& metrics)
{
    MetricsBlock& growth = metrics.Blocks[B::GrowthBlock];
    // Growth is the refactored and modified work beyond the other version's, plus all new work of
    // this version.
    growth.Counts = metrics.Blocks[B::RefactoredBlock].Counts;
    SubtractCounters(growth.Counts, other.Blocks[B::RefactoredBlock].Counts);
    AddCounters(growth.Counts, metrics.Blocks[B::ModifiedBlock].Counts);
    SubtractCounters(growth.Counts, other.Blocks[B::ModifiedBlock].Counts);
    AddCounters(growth.Counts, metrics.Blocks[B::NewBlock].Counts);
    MeasureBlock(growth, factors);

    const std::uint32_t otherNet = other.Blocks[B::NetBlock].TotalTime;
    // The divisor is at least 1, so an other version with no net time gives growth ticks × 100
    // rather than 0.
    metrics.GrowthPercent = shareOf(growth.TotalTime, std::max<std::uint32_t>(otherNet, 1));
    // The other version's new work is what this comparison counts as deleted; with no net time
    // there, the share is 0.
    metrics.DeletedPercent = shareOf(other.Blocks[B::NewBlock].TotalTime, otherNet);
    computeDeltas(other, metrics);
}

void RecomputeTimes(const TimeFactors& factors, FileRecord& record)
{
    // Both versions are measured before either growth, because MeasureGrowth reads the other
    // version's net and new totals and its whole-block categories.
    MeasureVersion(factors, record.Current);
    MeasureVersion(factors, record.Old);
    MeasureGrowth(factors, record.Old, record.Current);
    // The reverse comparison gives the old version's growth and deltas against the current one.
    MeasureGrowth(factors, record.Current, record.Old);
}

} // namespace qvx
