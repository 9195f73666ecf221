/*
 * Converts a measured block's tick times into the minutes, shares and costs the reports print, at
 * one price per hour.
 */
#include "model/Labour.h"

#include "metering/FileMetrics.h"
#include "model/Rounding.h"
#include "settings/Cost.h"

namespace qvx {
namespace {

/// The labour times are signed in the record but never negative.
std::uint32_t ticksOf(std::int32_t time)
{
    return time > 0 ? static_cast<std::uint32_t>(time) : 0;
}

} // namespace

LabourValues LabourOf(const MetricsBlock& block, std::int32_t pricePerHour)
{
    const std::uint32_t coding = ticksOf(block.CodingTime);
    const std::uint32_t debugging = ticksOf(block.DebuggingTime);
    const std::uint32_t testing = ticksOf(block.TestingTime);

    LabourValues v;
    // Minutes truncate: 125 ticks of ten seconds are 20 minutes, and the 50 seconds left over are
    // dropped.
    v.TotalMinutes = MinutesOfTicks(block.TotalTime);
    v.CodingMinutes = MinutesOfTicks(coding);
    v.DebuggingMinutes = MinutesOfTicks(debugging);
    v.TestingMinutes = MinutesOfTicks(testing);
    // Shares use the clamped part over the stored TotalTime and are 0 when that total is 0.
    v.CodingPercent = modelmath::percent(coding, block.TotalTime);
    v.DebuggingPercent = modelmath::percent(debugging, block.TotalTime);
    v.TestingPercent = modelmath::percent(testing, block.TotalTime);
    v.Cost = CostOfTicks(block.TotalTime, pricePerHour);
    v.CodingCost = CostOfTicks(coding, pricePerHour);
    v.DebuggingCost = CostOfTicks(debugging, pricePerHour);
    v.TestingCost = CostOfTicks(testing, pricePerHour);
    return v;
}

} // namespace qvx
