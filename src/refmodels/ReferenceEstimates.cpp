/*
 * Turns a measured version into cost-model ratings and runs the nine reference estimates.
 * DeriveRatings maps category shares, the settings snapshot and low-level keyword counts onto
 * rating levels and the mode. ComputeReferenceEstimates initialises every model first, because
 * InitModel zeroes all fields and resets the ratings to Normal. It then derives ratings and
 * estimates.
 */
#include "refmodels/ReferenceEstimates.h"

#include "metering/FileMetrics.h"

#include <array>

namespace qvx {
namespace {

using B = BlockIndex;
using S = CounterSlot;

/// Upper bound (inclusive) of a band of a value and the level it gives.
struct Band {
    unsigned upTo;
    std::uint8_t level;
};

/// Complexity from the flow-complexity plus arithmetic share of the time; above 100 the
/// level stays as it was.
constexpr std::array<Band, 6> ComplexityBands{{
    {17, RatingVeryLow},
    {28, RatingLow},
    {38, RatingNormal},
    {48, RatingHigh},
    {58, RatingVeryHigh},
    {100, RatingExtraHigh},
}};

/// Reliability by quality guarantee index 0 to 7.
constexpr std::array<std::uint8_t, 8> ReliabilityByGuarantee{2, 2, 3, 4, 4, 5, 6, 7};
/// Tool support by debugging tools index 0 to 6.
constexpr std::array<std::uint8_t, 7> ToolsByDebugging{6, 5, 4, 3, 3, 2, 2};
/// Platform volatility by platform maturity index 0 to 7.
constexpr std::array<std::uint8_t, 8> VolatilityByMaturity{3, 3, 4, 5, 5, 5, 6, 6};

template <std::size_t N>
void pickLevel(std::uint8_t& level, const std::array<std::uint8_t, N>& table, unsigned index)
{
    // An index past the table leaves the level as it was (Normal after InitModel); guarantee index
    // 3 gives level 4, Normal.
    if (index < N)
        level = table[index];
}

} // namespace

void DeriveRatings(CostModel& model, const FileMetrics& metrics, bool fromWhole)
{
    // The scale factors are fixed rather than measured: four at High, RESL at Normal.
    model.PREC = model.FLEX = model.TEAM = model.PMAT = RatingHigh;
    model.RESL = RatingNormal;

    const MetricsBlock& block = metrics.Blocks[fromWhole ? B::WholeBlock : B::ChangeBlock];
    const unsigned share =
        block.CategoryPercents[CategorySlot::FC] + block.CategoryPercents[CategorySlot::AI];
    // The first band whose bound is at or above the share wins. A share of 30 passes 17 and 28 and
    // stops at 38, giving Normal; a share over 100 matches none, so CPLX keeps its InitModel
    // value.
    for (const Band& band : ComplexityBands) {
        if (share <= band.upTo) {
            model.CPLX = band.level;
            break;
        }
    }

    const unsigned guarantee = metrics.SettingsSnapshot[0];
    const unsigned maturity = metrics.SettingsSnapshot[1];
    const unsigned tools = metrics.SettingsSnapshot[2];
    pickLevel(model.RELY, ReliabilityByGuarantee, guarantee);
    pickLevel(model.TOOL, ToolsByDebugging, tools);
    pickLevel(model.PVOL, VolatilityByMaturity, maturity);

    // Low-level code is always judged from the whole block, whichever block gave the complexity.
    const bool lowLevel = metrics.Blocks[B::WholeBlock].Counts[S::LOW_LEVEL_KEYWORDS] > 0;
    // The mode is only ever Embedded or Organic; a tools or maturity index of 3 or more is enough
    // for Embedded.
    model.Mode = (tools > 2 || maturity > 2 || lowLevel) ? ModeEmbedded : ModeOrganic;
}

void ComputeReferenceEstimates(ReferenceEstimates& e, const FileMetrics& metrics, bool differential,
                               std::uint32_t minutesPerPersonMonth)
{
    const std::uint32_t p = minutesPerPersonMonth;
    InitModel(e.Cocomo81Basic, KindCocomo81Basic, p);
    InitModel(e.Cocomo81, KindCocomo81, p);
    InitModel(e.CocomoII2000Nominal, KindCocomoII2000, p);
    InitModel(e.CocomoII2000, KindCocomoII2000, p);
    InitModel(e.Revic92Nominal, KindRevic92, p);
    InitModel(e.Revic92, KindRevic92, p);
    InitModel(e.Cocomo81Incremental, KindCocomo81, p);
    InitModel(e.CocomoII2000Incremental, KindCocomoII2000, p);
    InitModel(e.Revic92Incremental, KindRevic92, p);

    // Only the three measured models get ratings here, from the change block; the basic and
    // Nominal models keep InitModel's all-Normal ratings.
    for (CostModel* m : {&e.Cocomo81, &e.CocomoII2000, &e.Revic92})
        DeriveRatings(*m, metrics, false);

    const auto lloc = [&](BlockIndex b) { return metrics.Blocks[b].Counts[S::LLOC]; };
    const std::uint32_t size = lloc(B::NewBlock) + lloc(B::ModifiedBlock);
    for (CostModel* m : {&e.Cocomo81Basic, &e.Cocomo81, &e.CocomoII2000Nominal, &e.CocomoII2000,
                         &e.Revic92Nominal, &e.Revic92})
        Estimate(*m, size);

    if (!differential)
        return;
    // Incremental ratings come from the whole block, and the changed lines are refactored plus
    // modified. Without a differential run these models keep the zero effort InitModel left.
    for (CostModel* m : {&e.Cocomo81Incremental, &e.CocomoII2000Incremental, &e.Revic92Incremental}) {
        DeriveRatings(*m, metrics, true);
        EstimateIncremental(*m, lloc(B::WholeBlock), lloc(B::NewBlock),
                            lloc(B::RefactoredBlock) + lloc(B::ModifiedBlock));
    }
}

} // namespace qvx
