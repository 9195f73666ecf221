/*
 * Checks MinuteStamp conversions, which count minutes from 0000-01-01 00:00 so that each calendar
 * day is 1440 apart, with year 0 a leap year of 366 days. It also checks the text helpers built on
 * them: fixed-width date and time texts, now-texts read through a replaceable local clock, and
 * byte sizes shown in a unit.
 */
#include "foundation/Stamps.h"
#include "foundation/TextFormat.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

TEST(Stamps, EveryDayFromYearOneTo8000RoundTrips)
{
    MinuteStamp previous = stampFromDate(0, 12, 31, 23, 59);
    // The last minute of year 0's 366 days is 366 × 1440 − 1.
    ASSERT_EQ(previous, 366u * 1440 - 1);
    for (int year = 1; year <= 8000; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const int days = daysInMonth(year, month);
            for (int day = 1; day <= days; ++day) {
                const MinuteStamp stamp = stampFromDate(year, month, day, 23, 59);
                // Each day's last minute is exactly 1440 after the one before, so over 8000 years
                // no day is skipped or doubled, and dateFromStamp gives the same date back with
                // seconds 0.
                ASSERT_EQ(stamp, previous + 1440) << year << '-' << month << '-' << day;
                const DateTime back = dateFromStamp(stamp);
                ASSERT_EQ(back, (DateTime{year, month, day, 23, 59, 0}));
                previous = stamp;
            }
        }
    }
    EXPECT_EQ(dateFromStamp(stampFromDate(kLastStampYear, 12, 31, 23, 59)),
              (DateTime{kLastStampYear, 12, 31, 23, 59, 0}));
}

TEST(Stamps, YearBoundaryIsOneMinuteAlsoAroundLeapYears)
{
    const int years[] = {1899, 1900, 1999, 2000, 2023, 2024, 2100, 2400, 7999};
    for (int year : years) {
        const MinuteStamp last = stampFromDate(year, 12, 31, 23, 59);
        const MinuteStamp next = stampFromDate(year + 1, 1, 1, 0, 0);
        EXPECT_EQ(next - last, 1u) << year;
        const MinuteStamp march = stampFromDate(year, 3, 1, 0, 0);
        const MinuteStamp feb = stampFromDate(year, 2, 28, 0, 0);
        // From Feb 28 to Mar 1 is 2 days only in leap years: 1900 and 2100 are not, 2000 and 2400
        // are.
        EXPECT_EQ((march - feb) / 1440, isLeapYear(year) ? 2u : 1u) << year;
    }
    EXPECT_FALSE(isLeapYear(1900));
    EXPECT_TRUE(isLeapYear(2000));
}

TEST(Stamps, InvalidDatesGiveZero)
{
    // Any field out of range, a day missing in that month, or a year outside 0 to kLastStampYear
    // gives 0.
    EXPECT_EQ(stampFromDate(2023, 2, 29, 0, 0), 0u);
    EXPECT_EQ(stampFromDate(2023, 13, 1, 0, 0), 0u);
    EXPECT_EQ(stampFromDate(2023, 1, 1, 24, 0), 0u);
    EXPECT_EQ(stampFromDate(kLastStampYear + 1, 1, 1, 0, 0), 0u);
    EXPECT_EQ(stampFromDate(-1, 1, 1, 0, 0), 0u);
}

TEST(Stamps, FileTimesAreTakenInUtc)
{
    EXPECT_EQ(stampFromFileTime(0), stampFromDate(1970, 1, 1, 0, 0));
    // 2024-02-29 13:45:59 UTC
    EXPECT_EQ(stampFromFileTime(1709214359), stampFromDate(2024, 2, 29, 13, 45));
    // −61 s is 23:58:59 on the day before, so negative times round down to the earlier minute, not
    // toward zero.
    EXPECT_EQ(stampFromFileTime(-61), stampFromDate(1969, 12, 31, 23, 58));
    // A time beyond the stamp range gives 0.
    EXPECT_EQ(stampFromFileTime(INT64_MAX / 2), 0u);
}

TEST(TextFormat, StampTexts)
{
    const MinuteStamp stamp = stampFromDate(2024, 3, 7, 9, 5);
    EXPECT_EQ(dateText(stamp), u"2024-03-07");
    EXPECT_EQ(timeText(stamp), u"09:05:00");
    EXPECT_EQ(usDateText(stamp), u"03/07/2024");
    // The US form pads a year below 1000 with a space, not a zero.
    EXPECT_EQ(usDateText(stampFromDate(812, 1, 2, 0, 0)), u"01/02/ 812");
}

DateTime fixedClock()
{
    return DateTime{2025, 11, 4, 7, 3, 9};
}

TEST(TextFormat, NowTextsUseTheInstalledClock)
{
    // The clock replaces the source of localNow; nowTimeText pads the hour with a space, unlike
    // timeText. With nullptr, localNow gives a real date again.
    setLocalClock(&fixedClock);
    EXPECT_EQ(todayText(), u"2025-11-04");
    EXPECT_EQ(nowTimeText(), u" 7:03:09");
    EXPECT_EQ(usTodayText(), u"11/04/2025");
    setLocalClock(nullptr);
    EXPECT_NE(localNow().year, 0);
}

TEST(TextFormat, SizeUnitAndText)
{
    struct Case {
        std::uint64_t bytes;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, u"0Byte"},          {512, u"512Byte"},          {1023, u"1023Byte"},      {1024, u"1KB"},
        {1536, u"1KB"},         {1048575, u"1023KB"},       {12 * kMegabyte + 5, u"12MB"},
        {kGigabyte, u"1GB"},    {5 * kGigabyte + 7, u"5GB"},
    };
    // sizeUnit picks the largest unit not above the size, and sizeText truncates: 1536 gives 1KB
    // and 1048575 gives 1023KB.
    for (const Case& c : cases)
        EXPECT_EQ(sizeText(sizeUnit(c.bytes), c.bytes), c.text) << c.bytes;
    EXPECT_EQ(sizeUnit(0), 1u);
    // A unit of 1000 has no suffix, giving 5500 / 1000 = 5; 100 bytes in KB give 0KB.
    EXPECT_EQ(sizeText(1000, 5500), u"5");  // an unnamed unit gives the number alone
    EXPECT_EQ(sizeText(kKilobyte, 100), u"0KB");
}

}  // namespace
}  // namespace qvx
