/*
 * Checks how MeasureVersion and RecomputeTimes turn per-class block counts into derived blocks,
 * times, percentages and deltas. Each test fills FileMetrics through scanned(), which adds the
 * same counts to the whole block and to one class block such as New, Modified, Same or Duplicate.
 * It then runs the measure with default or computed factors. MeasureVersion works on one version,
 * while RecomputeTimes works on a FileRecord holding Current and Old and also fills growth,
 * deleted shares and the deltas between them. Percentages are integer divisions, so the expected
 * values truncate.
 */
#include "metering/FileMetrics.h"
#include "model/TimeFactors.h"
#include "model/VersionMeasure.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

using B = BlockIndex;
using S = CounterSlot;
using D = DeltaSlot;

/// Counts of a small piece of code: a few statements with a loop, a condition and a call.
CounterVector someCode(std::uint32_t scale = 1)
{
    CounterVector v;
    v[S::LLOC] = 6 * scale;
    v[S::LINES] = 8 * scale;
    v[S::SLOC] = 7 * scale;
    v[S::LOOPS] = 1 * scale;
    v[S::CONDITIONALS] = 2 * scale;
    v[S::CALLS] = 3 * scale;
    v[S::CODE_WORDS] = 12 * scale;
    v[S::UNIQUE_CODE_WORDS] = 5 * scale;
    v[S::CODE_CHARS] = 140 * scale;
    v[S::TOTAL_CHARS] = 170 * scale;
    return v;
}

/// Puts `counts` into the whole block and into the block of `cls`, as the scanner would.
void scanned(FileMetrics& m, BlockIndex cls, const CounterVector& counts)
{
    AddCounters(m.Blocks[B::WholeBlock].Counts, counts);
    AddCounters(m.Blocks[cls].Counts, counts);
}

TEST(MeasureVersion, NonDifferentialFileIsAllNew)
{
    FileMetrics m;
    CounterVector code = someCode();
    code[S::FILES] = 1;
    scanned(m, B::NewBlock, code);
    // Default factors are used. With all code in the New block, Net, Change and New must match,
    // and every share is either 0 or 100.
    MeasureVersion({}, m);

    EXPECT_EQ(m.Blocks[B::NetBlock].Counts, m.Blocks[B::NewBlock].Counts);
    EXPECT_EQ(m.Blocks[B::ChangeBlock].Counts, m.Blocks[B::NewBlock].Counts);
    EXPECT_EQ(m.Blocks[B::NetBlock].TotalTime, m.Blocks[B::NewBlock].TotalTime);
    EXPECT_GT(m.Blocks[B::NewBlock].TotalTime, 0u);
    EXPECT_EQ(m.Blocks[B::WholeBlock].TotalTime, m.Blocks[B::NewBlock].TotalTime);
    EXPECT_EQ(m.NewPercentOfNet, 100u);
    EXPECT_EQ(m.NewPercentOfChange, 100u);
    EXPECT_EQ(m.ChangePercent, 100u);
    EXPECT_EQ(m.SamePercentOfNet, 0u);
    EXPECT_EQ(m.ModifiedPercentOfChange, 0u);
}

TEST(MeasureVersion, SharesOfChangeAndNetTruncate)
{
    FileMetrics m;
    CounterVector loop, two;
    loop[S::LOOPS] = 1; // 235 ticks
    two[S::LOOPS] = 2;  // 470 ticks
    scanned(m, B::NewBlock, loop);
    scanned(m, B::ModifiedBlock, two);
    scanned(m, B::SameBlock, loop);
    // This adds nothing. The LLOC figures set on the next lines go only into the Same and
    // Duplicate blocks, not into the whole block.
    scanned(m, B::DuplicateBlock, CounterVector{});
    m.Blocks[B::SameBlock].Counts[S::LLOC] = 4;
    m.Blocks[B::DuplicateBlock].Counts[S::LLOC] = 1;
    MeasureVersion({}, m);

    // Change is New plus Modified: 235 + 470 = 705 ticks, since one loop is 235 ticks with default
    // factors.
    EXPECT_EQ(m.Blocks[B::ChangeBlock].TotalTime, 705u);
    EXPECT_EQ(m.Blocks[B::NetBlock].TotalTime, 944u) << "4 loops, and 4 statements of 1.2 + 3.2 ticks";
    EXPECT_EQ(m.NewPercentOfChange, 33u);      // 235 x 100 / 705
    EXPECT_EQ(m.ModifiedPercentOfChange, 66u); // 470 x 100 / 705 = 66.67, truncated
    // 23500 / 944 = 24.89, so the share truncates to 24.
    EXPECT_EQ(m.NewPercentOfNet, 23500u / 944);
    EXPECT_EQ(m.SamePercentOfNet, m.Blocks[B::SameBlock].TotalTime * 100 / 944);
    // 70500 / 944 = 74.68, which truncates to 74.
    EXPECT_EQ(m.ChangePercent, 70500u / 944);
    EXPECT_EQ(m.DuplicatePercent, 25u); // 1 of 4 statements
}

TEST(MeasureGrowth, FileOnlyInTheOldVersion)
{
    FileRecord r;
    r.Old.StorageSize = 900;
    CounterVector code = someCode();
    scanned(r.Old, B::NewBlock, code); // the whole old file is text deleted from the empty current one
    // The current version stays empty, so each current-side delta is the negative of the old count
    // (for example -6 LLOC), and the old side gets the opposite sign.
    RecomputeTimes({}, r);

    // Nothing exists in the current version, so its growth is 0 and all of the old text counts as
    // deleted.
    EXPECT_EQ(r.Current.GrowthPercent, 0u);
    EXPECT_EQ(r.Current.DeletedPercent, 100u);
    EXPECT_EQ(r.Current.Blocks[B::GrowthBlock].TotalTime, 0u);
    EXPECT_EQ(r.Current.Deltas[D::StorageDelta], -900);
    EXPECT_EQ(r.Current.Deltas[D::LLOC], -6);
    EXPECT_EQ(r.Current.Deltas[D::CYCLO], -3);
    EXPECT_EQ(r.Old.Deltas[D::LLOC], 6);
    // The old version grew by everything against a current version without time: divided by 1.
    EXPECT_EQ(r.Old.GrowthPercent, r.Old.Blocks[B::NewBlock].TotalTime * 100);
    EXPECT_EQ(r.Old.DeletedPercent, 0u);
}

TEST(MeasureGrowth, IdenticalVersionsHaveNoChange)
{
    FileRecord r;
    CounterVector code = someCode();
    code[S::FILES] = 1;
    scanned(r.Current, B::SameBlock, code);
    scanned(r.Old, B::SameBlock, code);
    RecomputeTimes({}, r);

    // Both versions hold identical Same code, so each side must show no change, no growth and zero
    // deltas.
    for (const FileMetrics* m : {&r.Current, &r.Old}) {
        EXPECT_EQ(m->Blocks[B::ChangeBlock].Counts, CounterVector{});
        EXPECT_EQ(m->ChangePercent, 0u);
        EXPECT_EQ(m->SamePercentOfNet, 100u);
        EXPECT_EQ(m->Blocks[B::GrowthBlock].Counts, CounterVector{});
        EXPECT_EQ(m->Blocks[B::GrowthBlock].TotalTime, 0u);
        EXPECT_EQ(m->GrowthPercent, 0u);
        EXPECT_EQ(m->DeletedPercent, 0u);
        EXPECT_EQ(m->Deltas, DeltaValues{});
    }
}

TEST(MeasureGrowth, SubtractsTheOtherVersionsChangesFloorAtZero)
{
    FileRecord r;
    CounterVector oneLoop, twoLoops, calls;
    oneLoop[S::LOOPS] = 1;
    twoLoops[S::LOOPS] = 2;
    calls[S::CALLS] = 10;
    scanned(r.Current, B::ModifiedBlock, twoLoops);
    scanned(r.Current, B::NewBlock, oneLoop);
    scanned(r.Old, B::ModifiedBlock, oneLoop);
    scanned(r.Old, B::ModifiedBlock, calls);
    scanned(r.Old, B::SameBlock, twoLoops);
    // Growth subtracts the other version's Modified counts counter by counter, floors each result
    // at zero, then adds New. For loops: 2 - 1 + 1 = 2.
    RecomputeTimes({}, r);

    // Current growth: modified 2 loops - old 1 loop (calls floor at 0) + new 1 loop = 2 loops.
    const MetricsBlock& growth = r.Current.Blocks[B::GrowthBlock];
    EXPECT_EQ(growth.Counts[S::LOOPS], 2u);
    EXPECT_EQ(growth.Counts[S::CALLS], 0u);
    // 2 loops at 235 ticks each.
    EXPECT_EQ(growth.TotalTime, 470u);
    const std::uint32_t oldNet = r.Old.Blocks[B::NetBlock].TotalTime;
    // The growth share is taken against the old version's net time.
    EXPECT_EQ(r.Current.GrowthPercent, 47000u / oldNet);
    EXPECT_EQ(r.Current.DeletedPercent, 0u);
    // Old growth: its modified calls count against nothing.
    EXPECT_EQ(r.Old.Blocks[B::GrowthBlock].Counts[S::CALLS], 10u);
    EXPECT_EQ(r.Old.Blocks[B::GrowthBlock].Counts[S::LOOPS], 0u);
}

TEST(RecomputeTimes, NewSettingsChangeEveryTimeButNoCount)
{
    FileRecord r;
    CounterVector code = someCode(3);
    code[S::FILES] = 1;
    scanned(r.Current, B::NewBlock, code);
    scanned(r.Current, B::SameBlock, someCode());
    scanned(r.Old, B::SameBlock, someCode());
    scanned(r.Old, B::ModifiedBlock, someCode(2));
    // Only the third ComputeFactors argument changes below. This first run builds the reference
    // record.
    RecomputeTimes(ComputeFactors(3, 0, 0), r);
    const FileRecord before = r;

    // Each recompute starts from a cleared record, so the comparison sees only the effect of the
    // new factors.
    ClearResults(r);
    RecomputeTimes(ComputeFactors(3, 0, 6), r);

    for (auto [now, then] : {std::pair{&r.Current, &before.Current}, std::pair{&r.Old, &before.Old}}) {
        for (std::size_t b = 0; b < BlockCount; ++b) {
            const MetricsBlock& x = now->Blocks[b];
            const MetricsBlock& y = then->Blocks[b];
            EXPECT_EQ(x.Counts, y.Counts) << b;
            EXPECT_EQ(x.CategoryCounts, y.CategoryCounts) << b;
            EXPECT_EQ(x.CodingTime, y.CodingTime) << "coding does not depend on the debugging tools";
            // Blocks without debugging time, such as empty ones, are skipped. The others must grow
            // strictly.
            if (y.DebuggingTime > 0) {
                EXPECT_GT(x.DebuggingTime, y.DebuggingTime) << b;
                EXPECT_GT(x.TestingTime, y.TestingTime) << b;
                EXPECT_GT(x.TotalTime, y.TotalTime) << b;
            }
        }
    }
    // Makes sure the strict checks above ran for at least the New block.
    EXPECT_GT(r.Current.Blocks[B::NewBlock].DebuggingTime, 0);
    // Deltas come from counts, so the factor change leaves them alone.
    EXPECT_EQ(r.Current.Deltas[D::LLOC], before.Current.Deltas[D::LLOC]);

    // Back to the first settings, the record is exactly what it was.
    ClearResults(r);
    RecomputeTimes(ComputeFactors(3, 0, 0), r);
    // Going back to the first factors must reproduce the record exactly, so no result may survive
    // ClearResults into the next computation.
    EXPECT_EQ(r, before);
}

} // namespace
} // namespace qvx
