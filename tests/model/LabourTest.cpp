/*
 * Tests LabourOf, which turns a measured block's ticks into whole minutes, part percentages and
 * costs at an hourly rate. One loop under default factors gives 90, 80 and 65 ticks. At six ticks
 * per minute, truncated, these are 15, 13 and 10 minutes, and the 235-tick total gives 39 minutes.
 * At 60 per hour each cost equals its minutes.
 */
#include "metering/FileMetrics.h"
#include "model/Labour.h"
#include "model/TimeModel.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

TEST(Labour, OneLoopAtSixtyPerHour)
{
    MetricsBlock block;
    block.Counts[CounterSlot::LOOPS] = 1; // 90 + 80 + 65 ticks
    MeasureBlock(block, {});
    const LabourValues v = LabourOf(block, 60);
    EXPECT_EQ(v.TotalMinutes, 39u);
    EXPECT_EQ(v.CodingMinutes, 15u);
    EXPECT_EQ(v.DebuggingMinutes, 13u);
    EXPECT_EQ(v.TestingMinutes, 10u);
    EXPECT_EQ(v.CodingPercent, 38u);    // 90 / 2.35 = 38.3
    EXPECT_EQ(v.DebuggingPercent, 34u); // 34.04
    EXPECT_EQ(v.TestingPercent, 28u);   // 27.66
    EXPECT_EQ(v.Cost, 39);
    EXPECT_EQ(v.CodingCost, 15);
    EXPECT_EQ(v.DebuggingCost, 13);
    EXPECT_EQ(v.TestingCost, 10);

    // 39 whole minutes at 50 per hour are 32.5, rounded up.
    EXPECT_EQ(LabourOf(block, 50).Cost, 33);
    // A zero rate costs nothing.
    EXPECT_EQ(LabourOf(block, 0).Cost, 0);
}

TEST(Labour, EmptyBlock)
{
    // An unmeasured block has no ticks, so its percentages stay 0 instead of dividing by zero.
    const LabourValues v = LabourOf(MetricsBlock{}, 100);
    EXPECT_EQ(v.TotalMinutes, 0u);
    EXPECT_EQ(v.CodingPercent, 0u);
    EXPECT_EQ(v.Cost, 0);
}

} // namespace
} // namespace qvx
