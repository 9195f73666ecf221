/*
 * Tests how reference cost estimates are built from a file's metrics. DeriveRatings sets COCOMO
 * ratings and mode from the settings snapshot choices and from low-level keywords. It also uses
 * the flow and arithmetic time shares of the change block, or of the whole block when asked.
 * ComputeReferenceEstimates fills nominal and derived models over the new and modified lines, and
 * fills the incremental models only for differential metrics.
 */
#include "metering/FileMetrics.h"
#include "refmodels/ReferenceEstimates.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

using B = BlockIndex;
using S = CounterSlot;
using C = CategorySlot;

FileMetrics withSnapshot(std::uint8_t guarantee, std::uint8_t maturity, std::uint8_t tools)
{
    FileMetrics m;
    // Three choice indices, in snapshot order: guarantee, maturity, tools.
    m.SettingsSnapshot = {guarantee, maturity, tools};
    return m;
}

CostModel derived(const FileMetrics& m, bool fromWhole = false)
{
    CostModel model;
    // InitModel runs first so every rating starts at Normal, and any level DeriveRatings leaves
    // unset stays there.
    InitModel(model, KindCocomoII2000, 0);
    DeriveRatings(model, m, fromWhole);
    return model;
}

TEST(DeriveRatings, BestChoicesGiveOrganicWithVeryLowReliability)
{
    const CostModel m = derived(withSnapshot(0, 0, 0));
    EXPECT_EQ(m.RELY, RatingVeryLow);
    EXPECT_EQ(m.PVOL, RatingLow);
    EXPECT_EQ(m.TOOL, RatingVeryHigh);
    EXPECT_EQ(m.Mode, ModeOrganic);
    EXPECT_EQ(m.CPLX, RatingVeryLow) << "no flow or arithmetic time";
    for (std::uint8_t level : {m.PREC, m.FLEX, m.TEAM, m.PMAT})
        EXPECT_EQ(level, RatingHigh);
    EXPECT_EQ(m.RESL, RatingNormal);
}

TEST(DeriveRatings, ChoiceTables)
{
    // Maps the guarantee index to RELY: 0 and 1 give Very Low (2), 3 and 4 give Normal (4), and 7
    // gives Extra High. Index 8 is out of range and leaves Normal.
    const std::uint8_t reliability[] = {2, 2, 3, 4, 4, 5, 6, 7};
    for (std::uint8_t q = 0; q < 8; ++q)
        EXPECT_EQ(derived(withSnapshot(q, 0, 0)).RELY, reliability[q]) << int(q);
    EXPECT_EQ(derived(withSnapshot(8, 0, 0)).RELY, RatingNormal) << "unknown index keeps the level";

    const std::uint8_t volatility[] = {3, 3, 4, 5, 5, 5, 6, 6};
    for (std::uint8_t m = 0; m < 8; ++m)
        EXPECT_EQ(derived(withSnapshot(0, m, 0)).PVOL, volatility[m]) << int(m);
    EXPECT_EQ(derived(withSnapshot(0, 9, 0)).PVOL, RatingNormal);

    // Tools run the other way: index 0 gives Very High (6), and 5 and 6 give Very Low (2).
    const std::uint8_t tools[] = {6, 5, 4, 3, 3, 2, 2};
    for (std::uint8_t t = 0; t < 7; ++t)
        EXPECT_EQ(derived(withSnapshot(0, 0, t)).TOOL, tools[t]) << int(t);
    EXPECT_EQ(derived(withSnapshot(0, 0, 7)).TOOL, RatingNormal);
}

TEST(DeriveRatings, EmbeddedMode)
{
    EXPECT_EQ(derived(withSnapshot(0, 0, 2)).Mode, ModeOrganic);
    // A tools or maturity index of 3, but not 2, switches to embedded mode, as does any low-level
    // keyword in the whole block.
    EXPECT_EQ(derived(withSnapshot(0, 0, 3)).Mode, ModeEmbedded) << "binary step debugger";
    EXPECT_EQ(derived(withSnapshot(0, 2, 0)).Mode, ModeOrganic);
    EXPECT_EQ(derived(withSnapshot(0, 3, 0)).Mode, ModeEmbedded);
    FileMetrics lowLevel = withSnapshot(0, 0, 0);
    lowLevel.Blocks[B::WholeBlock].Counts[S::LOW_LEVEL_KEYWORDS] = 1;
    EXPECT_EQ(derived(lowLevel).Mode, ModeEmbedded);
}

TEST(DeriveRatings, ComplexityBands)
{
    // The share is the FC plus AI percent of the change block. 0-17 gives Very Low, 18-28 Low and
    // 29-38 Normal, and the bands 39-48, 49-58 and 59-100 give the next three levels. Above 100
    // leaves Normal.
    const std::pair<std::uint32_t, std::uint8_t> cases[] = {
        {0, 2}, {17, 2}, {18, 3}, {28, 3}, {29, 4}, {38, 4}, {39, 5},
        {48, 5}, {49, 6}, {58, 6}, {59, 7}, {100, 7}, {101, RatingNormal},
    };
    for (auto [share, level] : cases) {
        FileMetrics m;
        // The share is split over the two categories to show that they are summed, for example 29
        // as 14 + 15.
        m.Blocks[B::ChangeBlock].CategoryPercents[C::FC] = share / 2;
        m.Blocks[B::ChangeBlock].CategoryPercents[C::AI] = share - share / 2;
        EXPECT_EQ(derived(m).CPLX, level) << share;
        // Only the change block carries percents here, so reading the whole block finds no flow
        // time.
        EXPECT_EQ(derived(m, true).CPLX, RatingVeryLow) << "the whole block has no flow time";
    }
}

TEST(ComputeReferenceEstimates, NonDifferentialLeavesIncrementalModelsEmpty)
{
    FileMetrics m = withSnapshot(3, 0, 2);
    m.Blocks[B::NewBlock].Counts[S::LLOC] = 1500;
    m.Blocks[B::ModifiedBlock].Counts[S::LLOC] = 500;
    m.Blocks[B::WholeBlock].Counts[S::LLOC] = 2600;
    ReferenceEstimates e;
    // Non-differential with 0 minutes, so the default 9120-minute month applies.
    ComputeReferenceEstimates(e, m, false, 0);

    for (const CostModel* model : {&e.Cocomo81Basic, &e.Cocomo81, &e.CocomoII2000Nominal, &e.CocomoII2000,
                                   &e.Revic92Nominal, &e.Revic92}) {
        // Size is new plus modified lines, 1500 + 500 = 2000, not the whole block's 2600.
        EXPECT_EQ(model->Size, 2000u);
        EXPECT_EQ(model->MinutesPerPersonMonth, 9120u);
        EXPECT_GT(model->Effort, 0u);
    }
    EXPECT_EQ(e.Cocomo81Basic.Kind, KindCocomo81Basic);
    EXPECT_EQ(e.Revic92.Kind, KindRevic92);
    EXPECT_EQ(e.Revic92.Effort, e.Revic92.BasicEffort + e.Revic92.RequirementsReview + e.Revic92.TestAndEvaluation);

    // Nominal variants keep every rating Normal; derived ones follow the snapshot.
    EXPECT_EQ(e.CocomoII2000Nominal.PREC, RatingNormal);
    EXPECT_EQ(e.CocomoII2000.PREC, RatingHigh);
    // Guarantee 3 and tools 2 both map to Normal, so these derived ratings equal the nominal ones.
    EXPECT_EQ(e.Cocomo81.RELY, RatingNormal);
    EXPECT_EQ(e.Cocomo81.TOOL, RatingNormal);

    CostModel expected;
    InitModel(expected, KindCocomoII2000, 0);
    // Estimate returns the effort it stores, so a fresh nominal model checks the stored value.
    EXPECT_EQ(e.CocomoII2000Nominal.Effort, Estimate(expected, 2000));

    // The incremental models stay as InitModel left them.
    for (const CostModel* model : {&e.Cocomo81Incremental, &e.CocomoII2000Incremental, &e.Revic92Incremental}) {
        EXPECT_EQ(model->Effort, 0u);
        EXPECT_EQ(model->Size, 0u);
        EXPECT_EQ(model->RELY, RatingNormal);
        EXPECT_EQ(model->CPLX, RatingNormal);
        EXPECT_EQ(model->Mode, ModeOrganic);
    }
}

TEST(ComputeReferenceEstimates, DifferentialEstimatesTheChange)
{
    FileMetrics m = withSnapshot(0, 0, 0);
    m.Blocks[B::WholeBlock].Counts[S::LLOC] = 3000;
    m.Blocks[B::NewBlock].Counts[S::LLOC] = 400;
    m.Blocks[B::ModifiedBlock].Counts[S::LLOC] = 100;
    m.Blocks[B::RefactoredBlock].Counts[S::LLOC] = 50;
    ReferenceEstimates e;
    ComputeReferenceEstimates(e, m, true, 6540);

    // Adapted lines: 0.412 x 150 = 61.8 -> 62, and 0.3 x 150 = 45 for REVIC.
    EXPECT_EQ(e.Cocomo81Incremental.Size, 462u);
    EXPECT_EQ(e.CocomoII2000Incremental.Size, 462u);
    EXPECT_EQ(e.Revic92Incremental.Size, 445u);

    CostModel whole, kept;
    InitModel(whole, KindCocomo81, 6540);
    DeriveRatings(whole, m, true);
    // kept copies the derived ratings, and 3000 - 462 = 2538 unchanged lines.
    kept = whole;
    EXPECT_EQ(e.Cocomo81Incremental.Effort, Estimate(whole, 3000) - Estimate(kept, 2538));
    EXPECT_GT(e.Revic92Incremental.Effort, 0u);
    // The 6540-minute month passes to the incremental models too.
    EXPECT_EQ(e.Revic92Incremental.MinutesPerPersonMonth, 6540u);
}

} // namespace
} // namespace qvx
