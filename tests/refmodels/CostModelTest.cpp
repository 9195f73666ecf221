/*
 * Tests the cost models. InitModel resets a CostModel to a kind, organic mode, Normal ratings and
 * a month length. SetMultipliers fills the mode constants and rating multipliers from the kind's
 * tables. Estimate turns a size in lines into minutes of effort, and EstimateIncremental estimates
 * a change as the whole minus the unchanged part. Expected values are the formulas recomputed here
 * in person-months and converted with minutesOf.
 */
#include "refmodels/CostModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace qvx {
namespace {

// Converts person-months to whole minutes, rounding to nearest. With the default 9120-minute
// month, 1.5 months gives 13680.
std::uint32_t minutesOf(double personMonths, double minutesPerMonth = 9120.0)
{
    return static_cast<std::uint32_t>(std::llround(personMonths * minutesPerMonth));
}

CostModel initialised(std::uint8_t kind, std::uint32_t minutes = 0)
{
    CostModel m;
    InitModel(m, kind, minutes);
    return m;
}

TEST(CostModel, InitSetsNormalRatingsOrganicModeAndDefaultMonth)
{
    CostModel m;
    // Stale results set before InitModel must be cleared by it.
    m.Effort = 77;
    m.Eaf = 3.0;
    InitModel(m, KindRevic92, 0);
    EXPECT_EQ(m.Kind, KindRevic92);
    EXPECT_EQ(m.Mode, ModeOrganic);
    EXPECT_EQ(m.MinutesPerPersonMonth, 9120u);
    for (std::uint8_t level : {m.RELY, m.CPLX, m.TOOL, m.PVOL, m.PREC, m.FLEX, m.RESL, m.TEAM, m.PMAT})
        EXPECT_EQ(level, RatingNormal);
    EXPECT_EQ(m.Effort, 0u);
    EXPECT_EQ(m.Eaf, 0.0);
    // A nonzero minutes argument replaces the 9120 default.
    EXPECT_EQ(initialised(KindCocomo81, 6540).MinutesPerPersonMonth, 6540u);
}

TEST(CostModel, SizeZeroGivesNoEffortForEveryKind)
{
    for (std::uint8_t kind : {KindCocomo81, KindCocomo81Basic, KindCocomoII2000, KindRevic92}) {
        CostModel m = initialised(kind);
        EXPECT_EQ(Estimate(m, 0), 0u) << int(kind);
        EXPECT_EQ(m.Effort, 0u);
        EXPECT_EQ(m.BasicEffort, 0u);
    }
}

// The published formulas, evaluated independently for 32 KDSI with every rating at Normal.
TEST(CostModel, MatchesPublishedFormulasAt32Kdsi)
{
    CostModel basic = initialised(KindCocomo81Basic);
    // 32000 lines are 32 KDSI, and basic organic effort is 2.4 x 32^1.05 person-months.
    EXPECT_EQ(Estimate(basic, 32000), minutesOf(2.4 * std::pow(32.0, 1.05)));
    EXPECT_DOUBLE_EQ(basic.EffectiveKdsi, 32.0);

    // Normal reliability weighs 1.15 in this system's COCOMO 81 table.
    CostModel intermediate = initialised(KindCocomo81);
    // Organic intermediate uses 3.2. Eaf must be exactly 1.15, so every other Normal multiplier
    // comes out as 1.
    EXPECT_EQ(Estimate(intermediate, 32000), minutesOf(3.2 * std::pow(32.0, 1.05) * 1.15));
    EXPECT_DOUBLE_EQ(intermediate.Eaf, 1.15);

    const double normalScaleSum = 3.72 + 3.04 + 4.24 + 3.29 + 4.68;
    CostModel cocomo2 = initialised(KindCocomoII2000);
    // The exponent is 0.91 plus 0.01 times the scale factor sum: 0.91 + 0.1897 = 1.0997.
    EXPECT_EQ(Estimate(cocomo2, 32000), minutesOf(2.94 * std::pow(32.0, 0.91 + 0.01 * normalScaleSum)));
    EXPECT_NEAR(cocomo2.ScaleFactorSum, normalScaleSum, 1e-12);
    EXPECT_NEAR(cocomo2.Exponent, 0.91 + 0.01 * normalScaleSum, 1e-12);

    CostModel revic = initialised(KindRevic92);
    Estimate(revic, 32000);
    EXPECT_EQ(revic.BasicEffort, minutesOf(3.4644 * std::pow(32.0, 1.05)));
    // REVIC adds requirements review and test and evaluation phases to the basic effort.
    EXPECT_EQ(revic.Effort, revic.BasicEffort + revic.RequirementsReview + revic.TestAndEvaluation);
}

TEST(CostModel, HighScaleFactorsShrinkTheCocomoIIExponent)
{
    CostModel m = initialised(KindCocomoII2000);
    m.PREC = m.FLEX = m.TEAM = m.PMAT = RatingHigh;
    // RESL stays Normal at 4.24 and the other four take their High values, so the sum drops from
    // 18.97 to 14.06.
    const double sum = 2.48 + 2.03 + 4.24 + 2.19 + 3.12;
    EXPECT_EQ(Estimate(m, 32000), minutesOf(2.94 * std::pow(32.0, 0.91 + 0.01 * sum)));
}

TEST(CostModel, RevicPhasesAreSharesOfTheBasicEffort)
{
    // 3.4644 x 0.1^1.05 x 3239 minutes rounds to a basic effort of exactly 1000 minutes.
    CostModel m = initialised(KindRevic92, 3239);
    Estimate(m, 100);
    EXPECT_EQ(m.BasicEffort, 1000u);
    // These are 12% and 22% of 1000, added to the basic effort for a total of 1340.
    EXPECT_EQ(m.RequirementsReview, 120u);
    EXPECT_EQ(m.TestAndEvaluation, 220u);
    EXPECT_EQ(m.Effort, 1340u);
}

TEST(CostModel, ModeSelectsTheConstants)
{
    struct Case {
        std::uint8_t kind, mode;
        double a, b;
    };
    const Case cases[] = {
        {KindCocomo81, ModeSemiDetached, 3.0, 1.12}, {KindCocomo81, ModeEmbedded, 2.8, 1.2},
        {KindCocomo81Basic, ModeEmbedded, 3.6, 1.2}, {KindCocomoII2000, ModeEmbedded, 2.94, 0.91},
        {KindRevic92, ModeSemiDetached, 3.97, 1.12}, {KindRevic92, ModeEmbedded, 3.312, 1.2},
    };
    for (const Case& c : cases) {
        CostModel m = initialised(c.kind);
        m.Mode = c.mode;
        SetMultipliers(m);
        // Compared exactly, so the table entries must equal these literals.
        EXPECT_EQ(m.CoefficientA, c.a) << int(c.kind) << "/" << int(c.mode);
        EXPECT_EQ(m.ExponentB, c.b) << int(c.kind) << "/" << int(c.mode);
    }

    CostModel odd = initialised(KindCocomo81);
    // Mode 30 matches no table, and the preset 9.0 shows the constants are left as they were.
    odd.Mode = 30;
    odd.CoefficientA = 9.0;
    SetMultipliers(odd);
    EXPECT_EQ(odd.CoefficientA, 9.0) << "an unknown mode keeps the constants";
}

TEST(CostModel, RatingsPickTheirKindsMultipliers)
{
    CostModel c81 = initialised(KindCocomo81);
    c81.RELY = RatingExtraHigh;
    c81.CPLX = RatingVeryLow;
    c81.TOOL = RatingExtraLow;
    SetMultipliers(c81);
    EXPECT_EQ(c81.RelyMultiplier, 1.42);
    EXPECT_EQ(c81.CplxMultiplier, 0.70);
    EXPECT_EQ(c81.ToolMultiplier, 1.28);

    CostModel revic = initialised(KindRevic92);
    revic.RELY = RatingNormal;
    revic.TOOL = RatingExtraHigh;
    SetMultipliers(revic);
    EXPECT_EQ(revic.RelyMultiplier, 1.00);
    EXPECT_EQ(revic.ToolMultiplier, 0.73);
    // REVIC also sets the two phase percentages from which Estimate takes the phase shares.
    EXPECT_EQ(revic.RequirementsReviewPercent, 12.0);
    EXPECT_EQ(revic.TestAndEvaluationPercent, 22.0);

    CostModel c2 = initialised(KindCocomoII2000);
    c2.CPLX = RatingExtraHigh;
    c2.PVOL = RatingLow;
    c2.RESL = RatingExtraLow;
    SetMultipliers(c2);
    EXPECT_EQ(c2.CplxMultiplier, 1.74);
    EXPECT_EQ(c2.PvolMultiplier, 0.87);
    EXPECT_EQ(c2.ReslValue, 7.07);

    // Basic COCOMO 81 has no multipliers; a level outside 1 to 7 keeps what the field held.
    CostModel basic = initialised(KindCocomo81Basic);
    SetMultipliers(basic);
    EXPECT_EQ(basic.RelyMultiplier, 0.0);
    CostModel outside = initialised(KindCocomo81);
    outside.RELY = 9;
    outside.RelyMultiplier = 2.5;
    SetMultipliers(outside);
    EXPECT_EQ(outside.RelyMultiplier, 2.5);
}

TEST(CostModel, UnknownKindComputesNothing)
{
    CostModel m = initialised(40);
    SetMultipliers(m);
    EXPECT_EQ(m.CoefficientA, 0.0);
    // An unknown kind estimates 0 minutes but still records the size.
    EXPECT_EQ(Estimate(m, 5000), 0u);
    EXPECT_EQ(m.Size, 5000u);
}

TEST(CostModel, IncrementalEstimateIsWholeMinusUnchanged)
{
    // REVIC adapts 0.3 of the changed lines: e = 0.3 x 15 = 4.5, rounded to 5; unchanged 1000 - 5 - 200.
    CostModel expectedWhole = initialised(KindRevic92);
    CostModel expectedKept = initialised(KindRevic92);
    Estimate(expectedWhole, 1000);
    Estimate(expectedKept, 795);

    CostModel m = initialised(KindRevic92);
    // Size counts new plus adapted lines, 200 + 5 = 205, so EffectiveKdsi is 0.205.
    EXPECT_EQ(EstimateIncremental(m, 1000, 200, 15), expectedWhole.Effort - expectedKept.Effort);
    EXPECT_EQ(m.BasicEffort, expectedWhole.BasicEffort - expectedKept.BasicEffort);
    EXPECT_EQ(m.Size, 205u);
    EXPECT_DOUBLE_EQ(m.EffectiveKdsi, 0.205);

    // The other kinds adapt 0.412: e = 0.412 x 100 = 41.2, rounded to 41.
    CostModel c2 = initialised(KindCocomoII2000);
    EstimateIncremental(c2, 5000, 0, 100);
    EXPECT_EQ(c2.Size, 41u);
}

TEST(CostModel, IncrementalEstimateBeyondTheWholeIsZero)
{
    for (std::uint8_t kind : {KindCocomo81, KindCocomoII2000, KindRevic92}) {
        CostModel m = initialised(kind);
        // With 100 total lines, 90 new and 50 changed, the adapted lines are 21 (0.412 x 50 =
        // 20.6), or 15 for REVIC. New plus adapted then exceeds the whole, so every result is
        // zero.
        EXPECT_EQ(EstimateIncremental(m, 100, 90, 50), 0u) << int(kind);
        EXPECT_EQ(m.Size, 0u);
        EXPECT_EQ(m.BasicEffort, 0u);
        EXPECT_EQ(m.RequirementsReview, 0u);
        EXPECT_EQ(m.TestAndEvaluation, 0u);
        EXPECT_EQ(m.EffectiveKdsi, 0.0);
    }
}

TEST(CostModel, TermNames)
{
    // Codes 1 to 7 are rating levels, 11 to 14 model kinds with 12 unnamed, and 21 to 23 modes.
    // All other codes give an empty name.
    const std::pair<unsigned, std::u16string> cases[] = {
        {1, u"Extra Low"},   {4, u"Normal"},         {7, u"Extra High"}, {11, u"COCOMO 81"},
        {12, u""},           {13, u"COCOMO II 2000"}, {14, u"REVIC 9.2"}, {21, u"Organic"},
        {22, u"Semi-Detached"}, {23, u"Embedded"},   {0, u""},           {8, u""},
        {24, u""},
    };
    for (const auto& [code, name] : cases) {
        // The output is pre-filled, so codes without a name show that it is cleared rather than
        // left stale.
        std::u16string out = u"stale";
        ModelTermName(code, &out);
        EXPECT_EQ(out, name) << code;
    }
    // A null output pointer must be tolerated.
    ModelTermName(4, nullptr);
}

} // namespace
} // namespace qvx
