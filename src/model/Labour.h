#pragma once

#include <cstdint>

namespace qvx {

struct MetricsBlock;

/// Whole minutes of a time in ticks of ten seconds (the remainder dropped).
constexpr std::uint32_t MinutesOfTicks(std::uint32_t ticks)
{
    return ticks / 6;
}

/// The labour distribution, times and costs that the reports print for one block.
struct LabourValues {
    std::uint32_t TotalMinutes = 0;
    std::uint32_t CodingMinutes = 0;
    std::uint32_t DebuggingMinutes = 0;
    std::uint32_t TestingMinutes = 0;
    std::uint32_t CodingPercent = 0;    ///< share of the total time, rounded
    std::uint32_t DebuggingPercent = 0; ///< the three shares need not add up to 100
    std::uint32_t TestingPercent = 0;
    std::int64_t Cost = 0; ///< price of the whole minutes at the price per hour, rounded
    std::int64_t CodingCost = 0;
    std::int64_t DebuggingCost = 0;
    std::int64_t TestingCost = 0;
};

/// The labour values of a measured block at the given price per hour.
LabourValues LabourOf(const MetricsBlock& block, std::int32_t pricePerHour);

} // namespace qvx
