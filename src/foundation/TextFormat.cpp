/*
 * Formats dates, times and byte sizes as UTF-16 text by printing with snprintf into a char buffer
 * and widening the result with widenBytes. The current date and time come from localNow, which
 * calls the clock held in an atomic function pointer when one is installed and otherwise reads the
 * system local time. As a result, the no-argument text functions follow any clock set with
 * setLocalClock.
 */
#include "foundation/TextFormat.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <ctime>

#include "foundation/WideString.h"

namespace qvx {

namespace {

DateTime systemLocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a caller-owned tm rather than a shared static one. tm_year counts from
    // 1900 and tm_mon from 0, hence the +1900 and +1 below.
    localtime_r(&now, &local);
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    local.tm_sec};
}

// Null means no clock is installed, so localNow falls back to systemLocalNow.
std::atomic<LocalClock> g_clock{nullptr};

std::u16string isoDate(const DateTime& t)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
    return widenBytes(buf);
}

std::u16string usDate(const DateTime& t)
{
    char buf[48];
    // %4d pads the year with spaces, not zeros, unlike the month and day.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%4d", t.month, t.day, t.year);
    return widenBytes(buf);
}

}  // namespace

void setLocalClock(LocalClock clock)
{
    g_clock.store(clock);
}

DateTime localNow()
{
    const LocalClock clock = g_clock.load();
    return clock != nullptr ? clock() : systemLocalNow();
}

std::u16string dateText(MinuteStamp stamp)
{
    return isoDate(dateFromStamp(stamp));
}

std::u16string timeText(MinuteStamp stamp)
{
    const DateTime t = dateFromStamp(stamp);
    char buf[48];
    // The seconds field is always printed as 00; only the hour and minute come from the stamp.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, 0);
    return widenBytes(buf);
}

std::u16string usDateText(MinuteStamp stamp)
{
    return usDate(dateFromStamp(stamp));
}

std::u16string todayText(const DateTime& now) { return isoDate(now); }
std::u16string usTodayText(const DateTime& now) { return usDate(now); }

std::u16string nowTimeText(const DateTime& now)
{
    char buf[48];
    // The hour is space-padded, so 9:05:07 prints as " 9:05:07".
    std::snprintf(buf, sizeof buf, "%2d:%02d:%02d", now.hour, now.minute, now.second);
    return widenBytes(buf);
}

std::u16string todayText() { return todayText(localNow()); }
std::u16string nowTimeText() { return nowTimeText(localNow()); }
std::u16string usTodayText() { return usTodayText(localNow()); }

std::uint64_t sizeUnit(std::uint64_t bytes)
{
    // Example: 1500000 bytes is at least 1048576 but below 1073741824, so the unit is kMegabyte.
    // sizeText(kMegabyte, 1500000) then truncates 1500000 / 1048576 to 1, giving "1MB".
    if (bytes >= kGigabyte)
        return kGigabyte;
    if (bytes >= kMegabyte)
        return kMegabyte;
    if (bytes >= kKilobyte)
        return kKilobyte;
    return 1;
}

std::u16string sizeText(std::uint64_t unit, std::uint64_t bytes)
{
    const char* name = "";
    switch (unit) {
    case kGigabyte: name = "GB"; break;
    case kMegabyte: name = "MB"; break;
    case kKilobyte: name = "KB"; break;
    case 1: name = "Byte"; break;
    default: break;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%" PRIu64 "%s", bytes / (unit == 0 ? 1 : unit), name);
    return widenBytes(buf);
}

}  // namespace qvx
