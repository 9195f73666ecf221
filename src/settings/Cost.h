#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qvx {

struct EstimationSettings;

/// Prints an amount with a cost pattern: every "%d" stands for the amount and every "%%" prints
/// one "%"; any other character, including a lone "%", prints as it stands. An empty pattern
/// prints the plain number.
std::u16string FormatCost(std::int64_t amount, std::u16string_view costPattern);

/// FormatCost with the settings' current CostPattern.
std::u16string FormatCost(std::int64_t amount, const EstimationSettings& settings);

/// Cost of a time in minutes: minutes x (1/60) x price per hour in double precision, rounded
/// half away from zero.
std::int64_t CostOfMinutes(std::uint64_t minutes, std::int32_t pricePerHour);

/// Cost of a time in ticks of 10 seconds: the ticks become whole minutes (ticks / 6, the
/// remainder dropped) and are priced as CostOfMinutes.
std::int64_t CostOfTicks(std::uint64_t ticks, std::int32_t pricePerHour);

} // namespace qvx
