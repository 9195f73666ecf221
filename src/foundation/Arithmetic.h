#pragma once

#include <cstdint>

namespace qvx {

/// Rounds half away from zero the way every percentage and scaling here does: adds 0.5 to a
/// positive value, subtracts 0.5 from a value that is 0 or negative, then truncates. A half that
/// double precision lands just below is therefore rounded down.
std::int64_t roundHalfAway(double value);

/// part / (whole * 0.01), rounded; 0 when whole is 0. percent(21, 56) is 37.
std::int64_t percent(double part, double whole);
/// value * 0.01 * p, rounded.
std::int64_t percentOf(double value, double p);
/// b / (a / c), rounded (b * c / a up to floating-point rounding); 0 when a or c is 0.
std::int64_t scale(double a, double b, double c);
/// a / b rounded up (toward positive infinity); 0 when b is 0.
std::int64_t ceilDiv(std::int64_t a, std::int64_t b);
/// minutes / 1440 rounded up.
std::int64_t daysUp(std::int64_t minutes);
/// Weeks per month: 365 / 12 / 7.
inline constexpr double kWeeksPerMonth = 4.345238095238096;
/// x * 4.345238095238096 * n, rounded (for example days per week times hours per day gives
/// hours per month).
std::int64_t perMonth(double x, double n);

}  // namespace qvx
