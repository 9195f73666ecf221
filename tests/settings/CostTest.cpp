#include "settings/Cost.h"
#include "settings/EstimationSettings.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

TEST(FormatCost, PrintsTheAmountThroughThePattern)
{
    struct Case {
        std::u16string_view pattern;
        std::int64_t amount;
        std::u16string_view expected;
    };
    const Case cases[] = {
        {u"", 1234, u"1234"},
        {u"", -7, u"-7"},
        {u"$%d", 50, u"$50"},
        {u"%d EUR", 1500, u"1500 EUR"},
        {u"%d.50", 12, u"12.50"},
        {u"%d-%d", 3, u"3-3"},           // every "%d" is the same amount
        {u"%d %%", 9, u"9 %"},
        {u"free", 0, u"free"},           // a price without a number prints as typed
        {u"50%s%n%x", 1, u"50%s%n%x"},   // other directives print literally, never read arguments
        {u"tail %", 1, u"tail %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatCost(c.amount, c.pattern), c.expected) << "amount " << c.amount;
}

TEST(CostOf, RoundsHalfAwayFromZero)
{
    EXPECT_EQ(CostOfMinutes(0, 50), 0);
    EXPECT_EQ(CostOfMinutes(60, 50), 50);
    EXPECT_EQ(CostOfMinutes(1, 30), 1);     // 0.5 rounds up
    EXPECT_EQ(CostOfMinutes(1, 29), 0);     // 0.483 rounds down
    EXPECT_EQ(CostOfMinutes(90, 3), 5);     // 4.5 rounds up
    EXPECT_EQ(CostOfMinutes(1, -30), -1);   // away from zero below zero too
    EXPECT_EQ(CostOfMinutes(600000000ull, 2000000), 20000000000000ll); // no 32-bit overflow
}

TEST(CostOf, TicksDropTheRemainderBeforePricing)
{
    EXPECT_EQ(CostOfTicks(5, 6000), 0);   // under a minute costs nothing
    EXPECT_EQ(CostOfTicks(6, 6000), 100);
    EXPECT_EQ(CostOfTicks(11, 6000), 100);
    EXPECT_EQ(CostOfTicks(360, 50), 50);  // one hour
}

} // namespace
} // namespace qvx
