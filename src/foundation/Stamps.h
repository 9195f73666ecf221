#pragma once

#include <cstdint>
#include <ctime>

namespace qvx {

/// A minute stamp: minutes since midnight at the start of 1 January of year 0 of the proleptic
/// Gregorian calendar. Every date from year 0 to year 8165 fits in 32 bits; the difference of
/// two stamps is the elapsed time in minutes.
using MinuteStamp = std::uint32_t;

/// Last year whose every minute fits in a stamp.
inline constexpr int kLastStampYear = 8165;

/// A calendar date and time of day to the minute (or second, where a clock fills it).
struct DateTime {
    int year = 0;
    int month = 1;   ///< 1..12
    int day = 1;     ///< 1..31
    int hour = 0;    ///< 0..23
    int minute = 0;  ///< 0..59
    int second = 0;  ///< 0..59; stamps carry no seconds
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

/// days * 1440 + hour * 60 + minute; 0 for a date outside year 0..kLastStampYear or a field
/// out of range.
MinuteStamp stampFromDate(int year, int month, int day, int hour, int minute);
/// The exact inverse of stampFromDate (seconds 0).
DateTime dateFromStamp(MinuteStamp stamp);
/// The stamp of a file time given as seconds since 1970-01-01 00:00 UTC, taken in UTC without
/// conversion to local time (seconds are dropped); 0 when it cannot be represented.
MinuteStamp stampFromFileTime(std::int64_t secondsSinceEpoch);
/// Days from 1 January of year 0 to the given date (proleptic Gregorian, month and day may be
/// any values the civil algorithm accepts).
std::int64_t daysFromCivil(int year, int month, int day);
/// True for a Gregorian leap year.
constexpr bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
/// Days in the month of the year.
int daysInMonth(int year, int month);

/// A monotonic millisecond tick count.
std::uint64_t tickCount();
/// Milliseconds elapsed since a tick count taken earlier.
std::uint64_t ticksSince(std::uint64_t start);

}  // namespace qvx
