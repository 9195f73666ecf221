/*
 * Converts between calendar minutes and working minutes for a schedule of minutesPerDay working
 * minutes a day and daysPerWeek working days a week. Each direction splits its input into whole
 * weeks, leftover days and leftover minutes.
 */
#include "foundation/WorkCalendar.h"

#include <algorithm>
#include <cmath>

namespace qvx {

namespace {
bool noSchedule(std::int64_t minutesPerDay, double daysPerWeek)
{
    return minutesPerDay == 0 || (daysPerWeek > -0.000001 && daysPerWeek < 0.000001);
}
}  // namespace

std::int64_t calendarToWork(std::int64_t minutes, std::int64_t minutesPerDay, double daysPerWeek)
{
    if (noSchedule(minutesPerDay, daysPerWeek))
        return 0;
    const std::int64_t days = minutes / 1440;
    const std::int64_t weeks = days / 7;
    const std::int64_t extraDays = days % 7;
    // Example: 15000 minutes at 480 a day and 5 days a week give 10 days, 1 week, 3 extra days and
    // a dayPart of min(600, 480) = 480. workDays is 8, so the result is 480 + 3840 = 4320. The
    // +0.999999 rounds fractional minutes up.
    const std::int64_t dayPart = std::min<std::int64_t>(minutes % 1440, minutesPerDay);
    const double workDays = daysPerWeek * double(weeks) + std::min(double(extraDays), daysPerWeek);
    return dayPart + static_cast<std::int64_t>(workDays * double(minutesPerDay) + 0.999999);
}

std::int64_t workToCalendar(std::int64_t minutes, std::int64_t minutesPerDay, double daysPerWeek)
{
    if (noSchedule(minutesPerDay, daysPerWeek))
        return 0;
    const std::int64_t workDays = minutes / minutesPerDay;
    const std::int64_t rest = minutes % minutesPerDay;
    // The 0.000001 nudge keeps quotients such as 1.9999999 from truncating a week away. Example: 9
    // work days at 4.5 a week give 2 weeks and 0 extra days.
    const auto weeks = static_cast<std::int64_t>(double(workDays) / daysPerWeek + 0.000001);
    const auto extra = static_cast<std::int64_t>(std::fmod(double(workDays), daysPerWeek) + 0.000001);
    return (weeks * 7 + extra) * 1440 + rest;
}

}  // namespace qvx
