/*
 * Checks the XML text that columnChartXml and pieChartXml build from a MetricsBlock, and the bar
 * heights and percentages that laborShares computes. Block times are in ticks, six per minute, and
 * both charts show whole minutes, so leftover ticks are cut off. With no block, the full output
 * string is compared; other cases search the narrowed text for fragments.
 */
#include "ui/ChartText.h"

#include "metering/FileMetrics.h"

#include <gtest/gtest.h>

#include <string>

namespace qvx {
namespace {

// Copies each UTF-16 unit into one char; this is enough here because every expected string is
// ASCII.
std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Six ticks make a minute, so an hour is 60 × 6 = 360 ticks.
constexpr int kMinute = 6;  // ticks
constexpr int kHour = 360;

// Arguments after total go into the slots FC, OV, OC, AI, DT, CM, CS in that order.
MetricsBlock blockOf(int total, int fc, int ov, int oc, int ai, int dt, int cm, int cs) {
  MetricsBlock block;
  block.TotalTime = static_cast<std::uint32_t>(total);
  block.CategoryTimes[CategorySlot::FC] = static_cast<std::uint32_t>(fc);
  block.CategoryTimes[CategorySlot::OV] = static_cast<std::uint32_t>(ov);
  block.CategoryTimes[CategorySlot::OC] = static_cast<std::uint32_t>(oc);
  block.CategoryTimes[CategorySlot::AI] = static_cast<std::uint32_t>(ai);
  block.CategoryTimes[CategorySlot::DT] = static_cast<std::uint32_t>(dt);
  block.CategoryTimes[CategorySlot::CM] = static_cast<std::uint32_t>(cm);
  block.CategoryTimes[CategorySlot::CS] = static_cast<std::uint32_t>(cs);
  return block;
}

// With no analysis the y axis is fixed at 0 to 100 and every bar, including the total, is 0.
TEST(ColumnChartText, NoAnalysisCarriesTheFixedAxisRangeAndZeros) {
  EXPECT_EQ(narrow(columnChartXml(nullptr)),
            "<graph yAxisMinValue='0' yAxisMaxValue='100' yAxisName='minutes' bgColor='FFFFFF' decimalPrecision='0' "
            "baseFontSize='24' outCnvBaseFontSze='14' baseFontColor='406090' outCnvBaseFontColor='406090' "
            "chartTopMargin='24' animation='0'> <set name='Ttl' hoverText='Total' value='0' color='0FF6BD'/> "
            "<set name='FC' hoverText='Flow Complexity' value='0' color='FFA020'/>  <set name='OV' "
            "hoverText='Object Vocabulary' value='0' color='0000FF'/> <set name='OC' hoverText='Object Conjuration' "
            "value='0' color='A0C0F0'/>  <set name='AI' hoverText='Arithmetic Intricacy' value='0' "
            "color='D7D801'/>  <set name='DT' hoverText='Data Transfer' value='0' color='8BBA00'/>  <set "
            "name='CM' hoverText='Comments' value='0' color='C0C0C0'/>  <set name='CS' hoverText='Code Structure' "
            "value='0' color='30A060'/>  </graph>");
}

// Trace: total 605 ticks / 6 = 100 minutes, OC at 5 ticks gives 0, and CS at 29 ticks gives 4.
// Once there is time, the fixed range is dropped and the tag begins "<graph  yAxisName" with two
// spaces.
TEST(ColumnChartText, MinutesInOrderAndNoFixedRangeOnceThereIsTime) {
  // Ticks are cut to whole minutes; CM comes before CS.
  const MetricsBlock block = blockOf(100 * kMinute + 5, 10 * kMinute, 20 * kMinute, 5, 7 * kMinute, 1 * kMinute,
                                     3 * kMinute, 4 * kMinute + 5);
  const std::string text = narrow(columnChartXml(&block));
  EXPECT_EQ(text.rfind("<graph  yAxisName='minutes'", 0), 0u) << text;
  for (const char* expected : {"'Total' value='100'", "'Flow Complexity' value='10'", "'Object Vocabulary' value='20'",
                               "'Object Conjuration' value='0'", "'Arithmetic Intricacy' value='7'",
                               "'Data Transfer' value='1'", "'Comments' value='3'", "'Code Structure' value='4'"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  EXPECT_LT(text.find("name='CM'"), text.find("name='CS'"));
}

// With no analysis every category is 0 and a single grey Other slice of 1 fills the pie. Unlike
// the column chart, the pie lists CS before CM.
TEST(PieChartText, NoAnalysisIsOneOtherSliceWithNoCaption) {
  EXPECT_EQ(narrow(pieChartXml(nullptr, 50, u"$%d")),
            "<graph  caption='' subCaption='Cost $0' pieYScale='90' pieRadius='98' bgColor='FFFFFF' "
            "decimalPrecision='1' baseFontSize='18' outCnvBaseFontSze='14' baseFontColor='406090' "
            "outCnvBaseFontColor='406090' animation='0' showPercentageValues='1' showPercentageInLabel='1'>"
            "  <set name='FC' hoverText='Flow Complexity' value='0' color='FF9010' />"
            "  <set name='OV' hoverText='Object Vocabulary' value='0' color='0020FF' />"
            "  <set name='OC' hoverText='Object Conjuration' value='0' color='A0D0F0' />"
            "  <set name='AI' hoverText='Arithmetic Intricacy' value='0' color='D7D801' />"
            "  <set name='DT' hoverText='Data Transfer' value='0' color='8BBA00' />"
            "  <set name='CS' hoverText='Code Structure' value='0' color='20B050' /> "
            "  <set name='CM' hoverText='Comments' value='0' color='C0C0C0' />"
            "  <set name='' hoverText='Other' value='1' color='909090' />  </graph>");
}

// A block whose total is zero produces exactly the text for a null block.
TEST(PieChartText, ZeroTotalOfAnAnalysisLooksLikeNoAnalysis) {
  const MetricsBlock zero;
  EXPECT_EQ(pieChartXml(&zero, 50, u"$%d"), pieChartXml(nullptr, 50, u"$%d"));
}

TEST(PieChartText, CaptionAndCost) {
  struct Case {
    int ticks;
    const char* caption;
    const char* cost;
  };
  // Whole hours show from 60 minutes on and are cut down, so 330 minutes reads 5 Hours. Cost is
  // minutes × rate / 60 cut to a whole number: 330 × 50 / 60 = 275 and 59 × 50 / 60 = 49.17, shown
  // as 49. At 5 ticks the caption is empty.
  const Case cases[] = {
      {5 * kHour + 30 * kMinute, "caption='5 Hours'", "subCaption='Cost $275'"},  // 330 minutes at $50
      {59 * kMinute, "caption='59 Minutes'", "subCaption='Cost $49'"},           // 49.17
      {kHour, "caption='1 Hours'", "subCaption='Cost $50'"},
      {5, "caption=''", "subCaption='Cost $0'"},  // under a minute
  };
  for (const Case& c : cases) {
    const MetricsBlock block = blockOf(c.ticks, c.ticks, 0, 0, 0, 0, 0, 0);
    const std::string text = narrow(pieChartXml(&block, 50, u"$%d"));
    EXPECT_NE(text.find(c.caption), std::string::npos) << c.ticks << ": " << text;
    EXPECT_NE(text.find(c.cost), std::string::npos) << c.ticks << ": " << text;
  }
}

// A category below total / 100 gets no slice. Kept values are 500 + 300 + 10 + 100 + 50 = 960, so
// Other gets 1000 − 960 = 40, which absorbs AI's 9.
TEST(PieChartText, CategoryUnderOnePercentGoesToOther) {
  // Threshold 1000 / 100 = 10: AI (9) is left out, DT (10) stays; Other gets what is left.
  const MetricsBlock block = blockOf(1000, 500, 300, 0, 9, 10, 100, 50);
  const std::string text = narrow(pieChartXml(&block, 0, u""));
  EXPECT_EQ(text.find("name='AI'"), std::string::npos);
  EXPECT_EQ(text.find("name='OC'"), std::string::npos);
  EXPECT_NE(text.find("name='DT' hoverText='Data Transfer' value='10'"), std::string::npos);
  EXPECT_NE(text.find("hoverText='Other' value='40'"), std::string::npos) << text;
}

TEST(PieChartText, NoOtherSliceWhenTheCategoriesFillTheTotal) {
  // Kept slices sum to 1100, more than the total of 1000, so Other is left out and values are not
  // clamped.
  const MetricsBlock block = blockOf(1000, 600, 500, 0, 0, 0, 0, 0);  // more than the total
  const std::string text = narrow(pieChartXml(&block, 0, u""));
  EXPECT_EQ(text.find("'Other'"), std::string::npos) << text;
  EXPECT_NE(text.find("name='OV' hoverText='Object Vocabulary' value='500'"), std::string::npos);
}

// Each height is part / sum × height and each percent is part / sum × 100, both rounded half away
// from zero. For 5, 3, 0 at 180 that gives 112.5 → 113 and 67.5 → 68 for heights, and 62.5 → 63
// and 37.5 → 38 for percents. A zero sum gives all zeros.
TEST(LaborBarShares, HeightsAndPercentsRoundHalfAway) {
  struct Case {
    std::int64_t coding, debugging, testing;
    int height;
    LaborShares expected;
  };
  const Case cases[] = {
      {0, 0, 0, 180, {{0, 0}, {0, 0}, {0, 0}}},
      {1, 1, 2, 180, {{45, 25}, {45, 25}, {90, 50}}},
      {1, 1, 1, 100, {{33, 33}, {33, 33}, {33, 33}}},
      {5, 3, 0, 180, {{113, 63}, {68, 38}, {0, 0}}},  // 112.5 and 67.5 round away
  };
  for (const Case& c : cases) {
    const LaborShares shares = laborShares(c.coding, c.debugging, c.testing, c.height);
    // The three parts go into arrays so height and percent can be checked in one loop with the
    // part index in the message.
    const LaborShare got[] = {shares.coding, shares.debugging, shares.testing};
    const LaborShare want[] = {c.expected.coding, c.expected.debugging, c.expected.testing};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(got[i].height, want[i].height) << c.coding << "/" << c.debugging << "/" << c.testing << " part " << i;
      EXPECT_EQ(got[i].percent, want[i].percent) << c.coding << "/" << c.debugging << "/" << c.testing << " part " << i;
    }
  }
}

}  // namespace
}  // namespace qvx
