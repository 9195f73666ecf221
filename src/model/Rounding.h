#pragma once

#include "foundation/Arithmetic.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qvx::modelmath {

/// Stores a rounded model value in an unsigned 32-bit slot. The model's values are never
/// negative; one beyond 32 bits saturates instead of wrapping.
constexpr std::uint32_t toCount(std::int64_t value)
{
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::uint32_t>::max()));
}

/// p percent of a value (value x 0.01 x p, rounded half away from zero) as a 32-bit count.
inline std::uint32_t percentOf(double value, double p)
{
    return toCount(qvx::percentOf(value, p));
}

/// part as a rounded percentage of whole, 0 when whole is 0, as a 32-bit count.
inline std::uint32_t percent(double part, double whole)
{
    return toCount(qvx::percent(part, whole));
}

/// Integer division that gives 0 for a divisor of 0.
constexpr std::uint32_t divOrZero(std::uint32_t a, std::uint32_t b)
{
    return b == 0 ? 0 : a / b;
}

} // namespace qvx::modelmath
