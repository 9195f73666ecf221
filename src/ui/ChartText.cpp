/*
 * Builds the text data of the column and pie result charts and the pixel and percent shares of the
 * labor bar from one metrics block. Both chart functions print fixed graph markup with
 * snprintf-style formats and widen the bytes to UTF-16 for the chart widgets to parse. A null
 * block yields the empty-analysis form of each chart.
 */
#include "ui/ChartText.h"

#include "foundation/Arithmetic.h"
#include "metering/FileMetrics.h"
#include "settings/Cost.h"

#include <array>
#include <cstdio>

namespace qvx {

namespace {

// Each byte becomes one UTF-16 unit with the same value, which keeps the ASCII texts built here
// unchanged.
std::u16string widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// Output longer than the 2047 characters the buffer holds is cut off by snprintf, and the text up
// to the terminating zero is returned.
template <typename... Args>
std::string printed(const char* format, Args... args) {
  std::array<char, 2048> line{};
  std::snprintf(line.data(), line.size(), format, args...);
  return line.data();
}

std::int64_t categoryTime(const MetricsBlock& block, CategorySlot slot) { return block.CategoryTimes[slot]; }

// Pairs a category with the format of its pie "<set>" line; the format takes the slice value
// through one %d.
struct PieSlice {
  CategorySlot slot;
  const char* line;
};

// The pie's slices in the order they are drawn.
constexpr std::array<PieSlice, 7> kPieSlices{{
    {CategorySlot::FC, "  <set name='FC' hoverText='Flow Complexity' value='%d' color='FF9010' />"},
    {CategorySlot::OV, "  <set name='OV' hoverText='Object Vocabulary' value='%d' color='0020FF' />"},
    {CategorySlot::OC, "  <set name='OC' hoverText='Object Conjuration' value='%d' color='A0D0F0' />"},
    {CategorySlot::AI, "  <set name='AI' hoverText='Arithmetic Intricacy' value='%d' color='D7D801' />"},
    {CategorySlot::DT, "  <set name='DT' hoverText='Data Transfer' value='%d' color='8BBA00' />"},
    {CategorySlot::CS, "  <set name='CS' hoverText='Code Structure' value='%d' color='20B050' /> "},
    {CategorySlot::CM, "  <set name='CM' hoverText='Comments' value='%d' color='C0C0C0' />"},
}};

}  // namespace

// Converts ticks to minutes by whole division by 6, so 125 ticks give 20 minutes. The sets are
// printed as Ttl, FC, OV, OC, AI, DT, CM, CS. When the total is 0 (and always for a null block), a
// fixed 0 to 100 axis range is added.
std::u16string columnChartXml(const MetricsBlock* block) {
  auto minutes = [block](std::int64_t ticks) { return block ? static_cast<int>(ticks / 6) : 0; };
  const int total = block ? minutes(block->TotalTime) : 0;
  auto category = [&](CategorySlot slot) { return block ? minutes(categoryTime(*block, slot)) : 0; };
  return widen(printed(
      "<graph %s yAxisName='minutes' bgColor='FFFFFF' decimalPrecision='0' baseFontSize='24' "
      "outCnvBaseFontSze='14' baseFontColor='406090' outCnvBaseFontColor='406090' chartTopMargin='24' "
      "animation='0'> <set name='Ttl' hoverText='Total' value='%d' color='0FF6BD'/> <set name='FC' "
      "hoverText='Flow Complexity' value='%d' color='FFA020'/>  <set name='OV' hoverText='Object Vocabulary' "
      "value='%d' color='0000FF'/> <set name='OC' hoverText='Object Conjuration' value='%d' color='A0C0F0'/>  "
      "<set name='AI' hoverText='Arithmetic Intricacy' value='%d' color='D7D801'/>  <set name='DT' "
      "hoverText='Data Transfer' value='%d' color='8BBA00'/>  <set name='CM' hoverText='Comments' value='%d' "
      "color='C0C0C0'/>  <set name='CS' hoverText='Code Structure' value='%d' color='30A060'/>  </graph>",
      total == 0 ? "yAxisMinValue='0' yAxisMaxValue='100'" : "", total, category(CategorySlot::FC),
      category(CategorySlot::OV), category(CategorySlot::OC), category(CategorySlot::AI), category(CategorySlot::DT),
      category(CategorySlot::CM), category(CategorySlot::CS)));
}

// Captions the pie with whole hours when the total reaches 360 ticks, otherwise with whole
// minutes, and with no caption under 6 ticks. For example, 1000 ticks give "2 Hours" and 300 ticks
// give "50 Minutes". The cost line is always computed from total / 6 minutes.
std::u16string pieChartXml(const MetricsBlock* block, std::int32_t pricePerHour, std::u16string_view costPattern) {
  const std::int64_t total = block ? block->TotalTime : 0;
  std::string caption;
  if (total / 360 >= 1)
    caption = printed("%d Hours", static_cast<int>(total / 360));
  else if (total / 6 != 0)
    caption = printed("%d Minutes", static_cast<int>(total / 6));
  const std::u16string cost = FormatCost(CostOfMinutes(static_cast<std::uint64_t>(total / 6), pricePerHour), costPattern);

  std::u16string text = u"<graph  caption='" + widen(caption) + u"' subCaption='Cost " + cost +
                        u"' pieYScale='90' pieRadius='98' bgColor='FFFFFF' decimalPrecision='1' baseFontSize='18' "
                        u"outCnvBaseFontSze='14' baseFontColor='406090' outCnvBaseFontColor='406090' animation='0' "
                        u"showPercentageValues='1' showPercentageInLabel='1'>";
  // Slices under 1% of the total are left out, with a floor of 1 tick. For a total of 1000 the
  // threshold is 10.
  const std::int64_t threshold = total / 100 >= 1 ? total / 100 : 1;
  // Starting at 1 for an empty total makes the "Other" slice below carry value 1, so the
  // no-analysis pie still shows one full slice.
  std::int64_t remainder = total == 0 ? 1 : total;
  for (const PieSlice& slice : kPieSlices) {
    const std::int64_t value = block ? categoryTime(*block, slice.slot) : 0;
    if (total != 0 && value < threshold) continue;
    text += widen(printed(slice.line, static_cast<int>(value)));
    // Clamped at 0 so the values of the drawn slices can never drive the leftover below zero.
    remainder = value > remainder ? 0 : remainder - value;
  }
  // The undrawn rest gets an "Other" slice only when it reaches the threshold, or always when the
  // total is 0.
  if (total == 0 || remainder >= threshold)
    text += widen(printed("  <set name='' hoverText='Other' value='%d' color='909090' />", static_cast<int>(remainder)));
  text += u"  </graph>";
  return text;
}

// Each part is scaled to the area height and to percent, rounding half away from zero. With 50, 30
// and 20 ticks in a 180-pixel area, the heights are 90, 54 and 36 and the percents are 50, 30 and
// 20. Rounding each part on its own can leave the heights one pixel off the area height. When all
// three are 0, every block stays 0.
LaborShares laborShares(std::int64_t coding, std::int64_t debugging, std::int64_t testing, int areaHeight) {
  const double sum = static_cast<double>(coding) + static_cast<double>(debugging) + static_cast<double>(testing);
  auto share = [&](std::int64_t part) {
    LaborShare result;
    if (sum == 0) return result;
    result.height = static_cast<int>(roundHalfAway(static_cast<double>(part) / (sum / areaHeight)));
    result.percent = static_cast<int>(roundHalfAway(static_cast<double>(part) / (sum * 0.01)));
    return result;
  };
  return {share(coding), share(debugging), share(testing)};
}

}  // namespace qvx
