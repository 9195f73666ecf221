/*
 * Tests the time model. ComputeFactors builds three percentage factors from three table indices,
 * and the modelmath helpers round. MeasureBlock turns counts into coding, debugging and testing
 * ticks through the weight tables, then into per-counter and per-category times and shares.
 * Categories derives ratio and quality values from counts. measured() sets the given counts and
 * runs MeasureBlock with the given factors, or with default factors when none are passed.
 */
#include "metering/FileMetrics.h"
#include "model/Rounding.h"
#include "model/TimeFactors.h"
#include "model/TimeModel.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

using S = CounterSlot;
using C = CategorySlot;

MetricsBlock measured(std::initializer_list<std::pair<CounterSlot, std::uint32_t>> counts,
                      TimeFactors factors = {})
{
    MetricsBlock block;
    for (const auto& [slot, value] : counts)
        block.Counts[slot] = value;
    MeasureBlock(block, factors);
    return block;
}

TEST(TimeFactors, Tables)
{
    struct Case {
        int q, m, t;
        TimeFactors expected;
    };
    // Each row maps three table indices to the coding, debugging and testing factors in percent.
    const Case cases[] = {
        {3, 0, 6, {100, 1100, 560}},
        {0, 0, 0, {90, 15, 5}},
        {3, 0, 0, {100, 100, 100}},
        // Integer steps: 120 x 260 / 100 = 312; 210 x 260 / 100 x 1100 / 100 = 6006;
        // 320 x 165 / 100 = 528, x 560 / 100 = 2956.
        {7, 7, 6, {312, 6006, 2956}},
        // Each step truncates: 99 x 115 / 100 = 113; 80 x 105 / 100 x 130 / 100 = 109;
        // 50 x 105 / 100 = 52, x 120 / 100 = 62.
        {2, 1, 1, {113, 109, 62}},
        // Indices outside the tables leave each step neutral.
        {-1, 8, 7, {100, 100, 100}},
        {8, -1, -1, {100, 100, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeFactors(c.q, c.m, c.t), c.expected) << c.q << "," << c.m << "," << c.t;
}

TEST(Rounding, HalvesAwayFromZeroInDoublePrecision)
{
    // percent rounds a ratio times 100 half away from zero: 1/3 gives 33 and 2/3 gives 67. A zero
    // denominator gives 0.
    EXPECT_EQ(modelmath::percent(1, 3), 33u);
    EXPECT_EQ(modelmath::percent(2, 3), 67u);
    EXPECT_EQ(modelmath::percent(5, 0), 0u);
    EXPECT_EQ(modelmath::percent(21, 56), 37u) << "37.5 lands just below the half";
    EXPECT_EQ(modelmath::percentOf(1, 50), 1u);
    EXPECT_EQ(modelmath::percentOf(3, 50), 2u);
}

TEST(MeasureBlock, AllZeroCountsGiveNoTimeAndNoShares)
{
    // With all counts zero, measuring leaves the block equal to a default one, with no division by
    // a zero total.
    const MetricsBlock block = measured({});
    EXPECT_EQ(block, MetricsBlock{});
}

TEST(MeasureBlock, OneLoop)
{
    const MetricsBlock block = measured({{S::LOOPS, 1}});
    // Default factors leave the loop's weights unscaled: 90, 80 and 65 ticks.
    EXPECT_EQ(block.CodingTime, 90);
    EXPECT_EQ(block.DebuggingTime, 80);
    EXPECT_EQ(block.TestingTime, 65);
    EXPECT_EQ(block.TotalTime, 235u);
    EXPECT_EQ(block.TotalTime / 6, 39u);
    EXPECT_EQ(block.Times[S::LOOPS], 235u);
    EXPECT_EQ(block.TimePercents[S::LOOPS], 100u);
    EXPECT_EQ(block.CategoryCounts[C::CYCLO], 1u);
    EXPECT_EQ(block.CategoryTimes[C::FC], 235u);
    EXPECT_EQ(block.CategoryPercents[C::FC], 100u);
    EXPECT_EQ(block.CategoryPercents[C::LogicSum], 100u);
    // CYCLO counts the loop but gets no time share, while FC and LogicSum hold all 235 ticks.
    EXPECT_EQ(block.CategoryPercents[C::CYCLO], 0u) << "ratio slots have no share";
}

TEST(MeasureBlock, EachPartIsRoundedSeparately)
{
    struct Case {
        std::uint32_t commas;
        std::int32_t coding, debugging, testing;
    };
    // 3 commas: 0.03, 0.09 and 0.06 ticks; 50 commas: 0.5, 1.5 and 1.0 ticks.
    for (const Case c : {Case{3, 0, 0, 0}, Case{50, 1, 2, 1}}) {
        const MetricsBlock block = measured({{S::COMMAS, c.commas}});
        EXPECT_EQ(block.CodingTime, c.coding) << c.commas;
        EXPECT_EQ(block.DebuggingTime, c.debugging) << c.commas;
        EXPECT_EQ(block.TestingTime, c.testing) << c.commas;
    }
}

TEST(MeasureBlock, FactorsScaleEachPart)
{
    // The factors (0, 0, 0) are 90, 15 and 5 percent: 90 x 90 / 100 = 81, 80 x 15 / 100 = 12, and
    // 65 x 5 / 100 = 3.25, which rounds to 3.
    const MetricsBlock block = measured({{S::LOOPS, 1}}, ComputeFactors(0, 0, 0));
    EXPECT_EQ(block.CodingTime, 81);
    EXPECT_EQ(block.DebuggingTime, 12);
    EXPECT_EQ(block.TestingTime, 3);
    EXPECT_EQ(block.TotalTime, 96u);
}

TEST(MeasureBlock, ScopeMaximaCarryNoTime)
{
    // Even with the largest factors, the scope maxima have no weight, so the loop carries all of
    // the time.
    const MetricsBlock block = measured({{S::SCOPE_DEPTH, 7}, {S::SCOPE_CYCLOMATIC, 12}, {S::LOOPS, 1}},
                                        ComputeFactors(7, 7, 6));
    EXPECT_EQ(block.Times[S::SCOPE_DEPTH], 0u);
    EXPECT_EQ(block.Times[S::SCOPE_CYCLOMATIC], 0u);
    EXPECT_EQ(block.TimePercents[S::SCOPE_DEPTH], 0u);
    EXPECT_EQ(block.TotalTime, static_cast<std::uint32_t>(block.Times[S::LOOPS]));
}

TEST(MeasureBlock, SharesOfAMixedBlock)
{
    // Coding: loop 90 + 10 code chars 0.2 -> 0 + one file 12 = 102; debugging 80 + 1 = 81;
    // testing 65 + 1 = 66; total 249.
    const MetricsBlock block = measured({{S::LOOPS, 1}, {S::CODE_CHARS, 10}, {S::FILES, 1}});
    EXPECT_EQ(block.TotalTime, 249u);
    // One file costs 12 coding ticks plus 1 debugging and 1 testing tick, which is 14.
    EXPECT_EQ(block.Times[S::FILES], 14u);
    EXPECT_EQ(block.TimePercents[S::LOOPS], 94u);  // 235 / 2.49 = 94.38
    EXPECT_EQ(block.TimePercents[S::FILES], 6u);   // 14 / 2.49 = 5.62
    EXPECT_EQ(block.CategoryTimes[C::CS], 14u);
    EXPECT_EQ(block.CategoryPercents[C::CS], 6u);
}

TEST(Categories, EssentialCommentFactor)
{
    CounterVector v;
    v[S::HQSLCOMMENTS] = 6;
    v[S::HQMLCOMMENTS] = 4;
    v[S::LLOC] = 35;
    v[S::LOOPS] = 2;
    v[S::SCOPES] = 3;
    // R = 35 - 2 - 3 = 30; denominator 3 + 2 + 1 + 3 = 9; 1000 / 9.
    EXPECT_EQ(Categories(v)[C::ECF], 111u);

    // The remaining lines floor at 0 when loops and scopes outnumber the statements.
    v[S::LLOC] = 1;
    // With R at 0, the denominator is 3 + 2 + 1 + 0 = 6.
    EXPECT_EQ(Categories(v)[C::ECF], 1000u / 6);
}

TEST(Categories, QualityValues)
{
    CounterVector v;
    v[S::LLOC] = 9;
    v[S::CODE_WORDS] = 19;
    v[S::UNIQUE_CODE_WORDS] = 4;
    v[S::ARITHMETIC_OPERATIONS] = 2;
    v[S::BITWISE_OPERATIONS] = 1;
    v[S::ASSIGNMENTS] = 5;
    v[S::CONDITIONALS] = 2;
    v[S::LOOPS] = 1;
    v[S::CHECK_OPERATIONS] = 3;
    v[S::BRANCHES] = 1;
    v[S::CALLS] = 4;
    v[S::COMMAS] = 2;
    v[S::SCOPES] = 2;
    v[S::MEMBER_ACCESSES] = 6;
    v[S::HQSLCOMMENTS] = 1;
    v[S::NUMERIC_CONSTANTS] = 3;
    v[S::STRINGS] = 1;
    const CategoryValues c = Categories(v);
    EXPECT_EQ(c[C::CYCLO], 3u);
    EXPECT_EQ(c[C::CCR], 10u);               // 1 x 100 / 10
    EXPECT_EQ(c[C::OCF], 19u);               // 19 x 10 / 10
    EXPECT_EQ(c[C::LogicSum], 10u);          // 2 + 1 + 2 + 5
    EXPECT_EQ(c[C::LD], 100u);
    EXPECT_EQ(c[C::OperationSum], 14u);      // 1 + 0 + 2 + 2 + 4 + 5
    EXPECT_EQ(c[C::VocabularySum], 27u);     // 3 + 1 + 19 + 4
    EXPECT_EQ(c[C::SDE], 75u);               // (3 + 1 + 1 + 2 + 14) x 100 / 28
    EXPECT_EQ(c[C::IDF], 380u);              // 19 x 100 / 5
    EXPECT_EQ(c[C::LogicVocabularyProduct], 3800u);
    EXPECT_EQ(c[C::ScopeDensity], 200u);     // 2 x 1000 / 10
    EXPECT_EQ(c[C::MemberAccessRatio], 30u); // 6 x 100 / 20
    EXPECT_EQ(c[C::CSM], 115u);
    EXPECT_EQ(c[C::AI], 3u);
    EXPECT_EQ(c[C::DT], 11u);                // 0 + 4 + 2 + 0 + 5
    EXPECT_EQ(c[C::ID], 4u);
    // An index that these counts do not touch reads 0.
    EXPECT_EQ(c[7], 0u);
}

TEST(Weights, SumOfTheThreeTables)
{
    // WeightSum adds the three tables slot by slot, in hundredths of a tick: the loop's 90 + 80 +
    // 65 ticks give 23500.
    const CounterVector sum = WeightSum();
    EXPECT_EQ(sum[S::LOOPS], 23500u);
    EXPECT_EQ(sum[S::RESERVED], 31000u);
    EXPECT_EQ(sum[S::LINES], 0u);
    EXPECT_EQ(sum[S::TOTAL_CHARS], 0u);
    // The 1200 hundredths are the 12 coding ticks per file used in SharesOfAMixedBlock.
    EXPECT_EQ(CodingWeights()[S::FILES], 1200u);
    EXPECT_EQ(DebuggingWeights()[S::LLOC], 80u);
    // Statements weigh 0.8 ticks in debugging and nothing in testing.
    EXPECT_EQ(TestingWeights()[S::LLOC], 0u);
}

} // namespace
} // namespace qvx
