/*
 * Converts between calendar dates and minute stamps counted from the start of year 0, and reads a
 * monotonic millisecond clock. Dates become day counts through a local civil-calendar routine that
 * counts from 1970; subtracting kOriginDay rebases them to year 0. dateFromStamp runs the same
 * steps in reverse.
 */
#include "foundation/Stamps.h"

#include <chrono>

namespace qvx {

namespace {
// Days from 1970-01-01 to y-m-d (the civil algorithm; any year, month 1..12).
constexpr std::int64_t civilDays(std::int64_t y, unsigned m, unsigned d)
{
    // Years start in March, which puts the leap day last; for 1 January 2000, y becomes 1999 and
    // doy becomes (153 * 10 + 2) / 5 = 306.
    y -= m <= 2;
    // Years fall into 400-year eras of 146097 days; negative years round down to their era.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr std::int64_t kOriginDay = civilDays(0, 1, 1);
// Compile-time check that the last minute of kLastStampYear fits in 32 bits.
static_assert(std::int64_t(civilDays(kLastStampYear + 1, 1, 1) - kOriginDay) * 1440 - 1 <= UINT32_MAX,
              "every minute up to the last stamp year fits in 32 bits");
}  // namespace

std::int64_t daysFromCivil(int year, int month, int day)
{
    return civilDays(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kOriginDay;
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A bad month gives 0 days, so every day then fails the check in stampFromDate.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

MinuteStamp stampFromDate(int year, int month, int day, int hour, int minute)
{
    if (year < 0 || year > kLastStampYear || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)
        || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return 0;
    // 2 January of year 0 at 01:30 gives 1 * 1440 + 90 = 1530; 1 January of year 0 at 00:00 gives
    // 0, the same value as a rejected date.
    return static_cast<MinuteStamp>(daysFromCivil(year, month, day) * 1440 + hour * 60 + minute);
}

DateTime dateFromStamp(MinuteStamp stamp)
{
    // Moves the day count back into the civil routine's March-based frame before splitting it into
    // era, year and day.
    const std::int64_t z = std::int64_t(stamp / 1440) + kOriginDay + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = std::int64_t(yoe) + era * 400 + (m <= 2);
    const unsigned minuteOfDay = stamp % 1440;
    return DateTime{int(y), int(m), int(d), int(minuteOfDay / 60), int(minuteOfDay % 60), 0};
}

MinuteStamp stampFromFileTime(std::int64_t secondsSinceEpoch)
{
    std::int64_t minutes = secondsSinceEpoch / 60;
    // Division truncates, so -30 seconds gives 0 minutes before this step and -1 after it.
    if (secondsSinceEpoch < 0 && secondsSinceEpoch % 60 != 0)
        --minutes;  // floor, so a time before 1970 lands in its own minute
    const std::int64_t stamp = minutes + (civilDays(1970, 1, 1) - kOriginDay) * 1440;
    // Times before year 0 or past 32 bits give 0, as does the first minute of year 0.
    if (stamp <= 0 || stamp > std::int64_t(UINT32_MAX))
        return 0;
    return static_cast<MinuteStamp>(stamp);
}

std::uint64_t tickCount()
{
    using namespace std::chrono;
    // steady_clock never goes back, so differences of tick counts do not go negative.
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::uint64_t ticksSince(std::uint64_t start)
{
    return tickCount() - start;
}

}  // namespace qvx
