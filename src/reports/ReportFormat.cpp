/*
 * Formats integers, fixed-point decimals, byte strings, paths and durations, each appended to a
 * UTF-16 report text.
 */
#include "reports/ReportFormat.h"

#include "foundation/WorkCalendar.h"
#include "reports/ReportNames.h"

#include <charconv>
#include <cmath>

namespace qvx {

void appendNumber(std::u16string& out, std::int64_t value) {
  // 24 characters hold any 64-bit integer, which needs 20 at most with the sign.
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, value);
  out.append(text, result.ptr);
}

void appendFixed(std::u16string& out, double value, int decimals) {
  char text[400];
  // Infinities and NaN print as 0.
  if (!std::isfinite(value)) value = 0;
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  out.append(text, result.ptr);
}

void appendLatin(std::u16string& out, std::string_view text) {
  // Each byte becomes the code point of the same value, as in Latin-1.
  for (const char c : text) out.push_back(static_cast<unsigned char>(c));
}

void appendPath(std::u16string& out, std::string_view path, bool utf16) {
  if (!utf16) {
    appendLatin(out, path);
    return;
  }
  // UTF-8 to UTF-16; a byte that does not start a valid sequence stands for itself.
  size_t i = 0;
  while (i < path.size()) {
    const unsigned char c = path[i];
    // The lead byte gives the length: 0xC3 gives 2, and "é" as C3 A9 decodes to (0x03 << 6) | 0x29
    // = 0xE9. A continuation byte, or any byte from 0xF8 up, gives 0.
    size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    char32_t code = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
    bool valid = length != 0 && i + length <= path.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const unsigned char next = path[i + k];
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(c);
      ++i;
      continue;
    }
    // Code points above the BMP become a surrogate pair: U+1F600 leaves 0xF600, giving D83D and
    // DE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
}

void appendTime(std::u16string& out, std::int64_t minutes, std::uint8_t format, const WorkWeek& week) {
  std::int64_t dayLength = week.minutesPerDay;
  // Raw times are converted from work minutes to calendar minutes and divided into 24-hour days.
  if (format & TimeRaw) {
    minutes = workToCalendar(minutes, week.minutesPerDay, week.daysPerWeek);
    dayLength = 1440;
  }
  if (format & TimeWholeDays) dayLength = 1440;
  switch (format & TimeSuffixMask) {
    case TimeMinutes:
      appendNumber(out, minutes);
      return;
    case TimeHours:
      appendFixed(out, static_cast<double>(minutes) * (1.0 / 60), 1);
      return;
    case TimeDays:
      appendFixed(out, dayLength == 0 ? 0.0 : static_cast<double>(minutes) / dayLength, 1);
      return;
    // The default form is hours and minutes: 125 minutes print as "2:05".
    default: {
      appendNumber(out, minutes / 60);
      out.push_back(u':');
      const std::int64_t rest = minutes % 60;
      if (rest < 10) out.push_back(u'0');
      appendNumber(out, rest);
      return;
    }
  }
}

}  // namespace qvx
