#include "foundation/Arithmetic.h"
#include "foundation/WorkCalendar.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

TEST(Arithmetic, PercentRoundsHalfAwayInDoublePrecision)
{
    struct Case {
        double part, whole;
        std::int64_t expected;
    };
    const Case cases[] = {
        {1, 3, 33}, {2, 3, 67}, {5, 0, 0}, {0, 0, 0}, {21, 56, 37},  // 37.5 lands just below
        {20, 56, 36}, {22, 56, 39}, {1, 8, 13}, {3, 8, 38}, {-1, 8, -13}, {7, 7, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(percent(c.part, c.whole), c.expected) << c.part << " of " << c.whole;
}

TEST(Arithmetic, PercentOfScaleAndPerMonth)
{
    EXPECT_EQ(percentOf(250, 10), 25);
    EXPECT_EQ(percentOf(5, 50), 3);  // 2.5 rounds away from zero
    EXPECT_EQ(percentOf(-5, 50), -3);
    EXPECT_EQ(scale(3, 10, 2), 7);   // 10 / (3 / 2) = 6.67
    EXPECT_EQ(scale(0, 10, 2), 0);
    EXPECT_EQ(perMonth(5, 8), 174);  // 173.8 hours a month
    EXPECT_EQ(perMonth(1, 1), 4);
}

TEST(Arithmetic, CeilDivAndDaysUp)
{
    EXPECT_EQ(ceilDiv(10, 5), 2);
    EXPECT_EQ(ceilDiv(11, 5), 3);
    EXPECT_EQ(ceilDiv(0, 5), 0);
    EXPECT_EQ(ceilDiv(-11, 5), -2);
    EXPECT_EQ(ceilDiv(7, 0), 0);
    EXPECT_EQ(daysUp(0), 0);
    EXPECT_EQ(daysUp(1), 1);
    EXPECT_EQ(daysUp(1440), 1);
    EXPECT_EQ(daysUp(1441), 2);
}

TEST(WorkCalendar, OneCalendarWeekIsFiveWorkDays)
{
    EXPECT_EQ(calendarToWork(10080, 480, 5), 2400);
    EXPECT_EQ(workToCalendar(2400, 480, 5), 10080);
}

TEST(WorkCalendar, PartialDaysAndWeeks)
{
    struct Case {
        std::int64_t minutes, perDay;
        double days;
        std::int64_t toWork, toCalendar;
    };
    const Case cases[] = {
        // 1 day 2 hours: the day counts fully, the 120 minutes count up to a day's work.
        {1440 + 120, 480, 5, 480 + 120, 3 * 1440 + 120},
        // 6 calendar days in a 5-day week give 5 work days; 18 work days are 3 weeks and 3 days.
        {6 * 1440, 480, 5, 2400, (3 * 7 + 3) * 1440},
        // a half day of work per week
        {10080, 480, 0.5, 240, 42 * 7 * 1440},
        // minutes beyond a working day are capped at the working day
        {1000, 480, 5, 480, 1440 * 2 + 40},
        {500, 0, 5, 0, 0},
        {500, 480, 0.0000001, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(calendarToWork(c.minutes, c.perDay, c.days), c.toWork) << c.minutes;
        EXPECT_EQ(workToCalendar(c.minutes, c.perDay, c.days), c.toCalendar) << c.minutes;
    }
}

}  // namespace
}  // namespace qvx
