#pragma once
/// The data texts of the two result charts and the shares of the labor bar, built from the
/// change block of the project totals. Plain text, no widgets: the chart widgets read these texts.

#include <cstdint>
#include <string>
#include <string_view>

namespace qvx {

struct MetricsBlock;

/// The column chart: total and category minutes of `block` (ticks / 6); none gives all zeros.
std::u16string columnChartXml(const MetricsBlock* block);

/// The pie chart: category shares of `block` in ticks, captioned with the total time and its cost
/// at `pricePerHour` printed with `costPattern`. None: the chart of no analysis.
std::u16string pieChartXml(const MetricsBlock* block, std::int32_t pricePerHour, std::u16string_view costPattern);

/// One block of the labor bar: its height in pixels and its share in percent.
struct LaborShare {
  int height = 0;
  int percent = 0;
};

/// The coding, debugging and testing blocks of the labor bar for an area `areaHeight` pixels high.
struct LaborShares {
  LaborShare coding;
  LaborShare debugging;
  LaborShare testing;
};

LaborShares laborShares(std::int64_t coding, std::int64_t debugging, std::int64_t testing, int areaHeight);

}  // namespace qvx
