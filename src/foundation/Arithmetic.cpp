/*
 * Turns double arithmetic into rounded integers, all through roundHalfAway; a zero divisor gives 0
 * instead of a division error. ceilDiv rounds an integer quotient upward, e.g. daysUp(1441) is 2.
 */
#include "foundation/Arithmetic.h"

namespace qvx {

std::int64_t roundHalfAway(double value)
{
    return static_cast<std::int64_t>(value > 0 ? value + 0.5 : value - 0.5);
}

std::int64_t percent(double part, double whole)
{
    if (whole == 0)
        return 0;
    return roundHalfAway(part / (whole * 0.01));
}

std::int64_t percentOf(double value, double p)
{
    return roundHalfAway(value * 0.01 * p);
}

std::int64_t scale(double a, double b, double c)
{
    if (a == 0 || c == 0)
        return 0;
    return roundHalfAway(b / (a / c));
}

std::int64_t ceilDiv(std::int64_t a, std::int64_t b)
{
    if (b == 0)
        return 0;
    std::int64_t q = a / b;
    // Rounds up only when the true quotient is positive: ceilDiv(-7, 2) keeps -3, the ceiling of
    // -3.5.
    if (a % b != 0 && ((a > 0) == (b > 0)))
        ++q;
    return q;
}

std::int64_t daysUp(std::int64_t minutes)
{
    return ceilDiv(minutes, 1440);
}

std::int64_t perMonth(double x, double n)
{
    return roundHalfAway(x * kWeeksPerMonth * n);
}

}  // namespace qvx
