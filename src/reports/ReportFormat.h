#pragma once
// Number, time and path texts as the reports print them. Independent of the
// process locale: a decimal point is always ".".

#include <cstdint>
#include <string>
#include <string_view>

namespace qvx {

/// Appends "%lu" / "%d" of the value.
void appendNumber(std::u16string& out, std::int64_t value);
/// Appends the value with `decimals` digits after the point ("%.1f", "%.2f").
void appendFixed(std::u16string& out, double value, int decimals);
/// Appends ASCII or Latin-1 text unit for unit.
void appendLatin(std::u16string& out, std::string_view text);
/// Appends a native path: byte for byte (each byte one unit) for an 8-bit report,
/// decoded from UTF-8 for a UTF-16 report.
void appendPath(std::u16string& out, std::string_view path, bool utf16);

/// The schedule a time text is printed with.
struct WorkWeek {
  std::int32_t minutesPerDay = 0;
  double daysPerWeek = 0;
};

/// Appends one time suffix value of `minutes`: the minutes ("%lu"), the hours
/// ("%.1f"), the days of `dayLength` minutes ("%.1f"; 0.0 for a day length of 0)
/// or "%d:%02d". `format` holds the TimeFormat bits of ReportNames.h: with TimeRaw
/// the minutes are first turned into the calendar minutes the work spans; with
/// TimeRaw or TimeWholeDays the day length is 1440.
void appendTime(std::u16string& out, std::int64_t minutes, std::uint8_t format, const WorkWeek& week);

}  // namespace qvx
