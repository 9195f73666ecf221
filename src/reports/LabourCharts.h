#pragma once
// The labour bar charts written beside the reports.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

struct MetricsBlock;
struct ProjectTotals;
enum class AnalysisType : std::uint8_t;

/// Receives the message of a chart that could not be made (logged in unattended
/// mode, else shown as a note).
using ChartNotice = std::function<void(std::u16string_view message)>;

/// The bar values of a block in minutes: the total, then FC, OV, OC, AI, DT, CM, CS.
std::vector<std::uint32_t> labourChartValues(const MetricsBlock& block);

/// Writes one labour chart of `block` to `outputPath` over the background
/// "Resources/graphbk.png" of the program folder. On failure gives the converter
/// message to `notice`; returns whether the converter ran.
bool writeLabourChart(const std::string& outputPath, const MetricsBlock& block,
                      const std::string& programFolder, const ChartNotice& notice);

/// The charts of a run in the report root: "charts_change.png" of the project's
/// change in a differential run, then "charts_total.png" of its net block.
/// True when every chart was made.
bool writeRunCharts(const std::string& reportRoot, const ProjectTotals& totals, AnalysisType type,
                    const std::string& programFolder, const ChartNotice& notice);

}  // namespace qvx
