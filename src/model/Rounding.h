#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace qvx::modelmath {

/// Nearest integer, halves away from zero (add 0.5 to a positive value, subtract it from zero or
/// a negative one, truncate toward zero), stored as an unsigned 32-bit value. The model's values
/// are never negative; a value beyond 32 bits saturates instead of being undefined.
inline std::uint32_t roundToCount(double value)
{
    const double rounded = value > 0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5);
    if (!(rounded > 0))
        return 0;
    if (rounded >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(rounded);
}

/// p percent of a value: value x 0.01 x p in double precision, in that order, rounded.
inline std::uint32_t percentOf(double value, double p)
{
    return roundToCount(value * 0.01 * p);
}

/// part as a percentage of whole: part / (whole x 0.01), rounded; 0 when whole is 0.
/// In double precision an exact half may land just below it: 21 of 56 gives 37.
inline std::uint32_t percent(double part, double whole)
{
    if (whole == 0)
        return 0;
    return roundToCount(part / (whole * 0.01));
}

/// Integer division that gives 0 for a divisor of 0.
constexpr std::uint32_t divOrZero(std::uint32_t a, std::uint32_t b)
{
    return b == 0 ? 0 : a / b;
}

} // namespace qvx::modelmath
