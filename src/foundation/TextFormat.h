#pragma once

#include <cstdint>
#include <string>

#include "foundation/Stamps.h"

namespace qvx {

/// A source of the local date and time. The system clock is used unless a test or a caller
/// that needs deterministic output installs another.
using LocalClock = DateTime (*)();
/// Installs the clock behind localNow (null restores the system clock). Thread-safe.
void setLocalClock(LocalClock clock);
/// The local date and time now, from the installed clock.
DateTime localNow();

/// "%04d-%02d-%02d" (year, month, day) of a stamp.
std::u16string dateText(MinuteStamp stamp);
/// "%02d:%02d:%02d" (hour, minute, 0) of a stamp.
std::u16string timeText(MinuteStamp stamp);
/// "%02d/%02d/%4d" (month, day, year) of a stamp.
std::u16string usDateText(MinuteStamp stamp);
/// "%04d-%02d-%02d" of the local date now.
std::u16string todayText();
/// "%2d:%02d:%02d" (hour space-padded, minute, second) of the local time now.
std::u16string nowTimeText();
/// "%02d/%02d/%4d" of the local date now.
std::u16string usTodayText();
/// The same texts of a given date and time.
std::u16string todayText(const DateTime& now);
std::u16string nowTimeText(const DateTime& now);
std::u16string usTodayText(const DateTime& now);

inline constexpr std::uint64_t kGigabyte = 1073741824;
inline constexpr std::uint64_t kMegabyte = 1048576;
inline constexpr std::uint64_t kKilobyte = 1024;

/// The largest of 1 GB, 1 MB, 1 KB and 1 byte not larger than the value (1 for 0).
std::uint64_t sizeUnit(std::uint64_t bytes);
/// "%d%s" of bytes / unit (truncated) and "GB", "MB", "KB" or "Byte" (12MB, 512Byte); for any
/// other unit the number alone. A unit of 0 counts as 1 without a name.
std::u16string sizeText(std::uint64_t unit, std::uint64_t bytes);

}  // namespace qvx
