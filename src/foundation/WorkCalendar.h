#pragma once

#include <cstdint>

namespace qvx {

/// Working minutes in `minutes` of calendar time, for `minutesPerDay` working minutes a day and
/// `daysPerWeek` working days a week (a real number). Whole weeks count daysPerWeek days, the
/// remaining days count at most daysPerWeek days, the remaining minutes at most one day's work.
/// 0 when minutesPerDay is 0 or daysPerWeek is within 0.000001 of 0.
std::int64_t calendarToWork(std::int64_t minutes, std::int64_t minutesPerDay, double daysPerWeek);

/// Calendar minutes that `minutes` of work take under the same schedule: whole work weeks become
/// calendar weeks, the remaining work days calendar days, the rest minutes stay minutes.
/// 0 under the same conditions as calendarToWork.
std::int64_t workToCalendar(std::int64_t minutes, std::int64_t minutesPerDay, double daysPerWeek);

}  // namespace qvx
