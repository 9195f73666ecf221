/*
 * Turns a metrics block into the values of a labour bar chart and writes one or two chart pictures
 * per run. When convert cannot start, it hands the converter message to the caller's notice.
 */
#include "reports/LabourCharts.h"

#include "metering/FileMetrics.h"
#include "reports/ChartCommand.h"
#include "settings/EstimationSettings.h"

namespace qvx {

namespace {

std::string withSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::vector<std::uint32_t> labourChartValues(const MetricsBlock& block) {
  // Each value is the stored time divided by 6 with truncation (125 gives 20), in the order the
  // chart colours expect.
  std::vector<std::uint32_t> values{block.TotalTime / 6};
  for (const CategorySlot slot : {CategorySlot::FC, CategorySlot::OV, CategorySlot::OC,
                                  CategorySlot::AI, CategorySlot::DT, CategorySlot::CM,
                                  CategorySlot::CS}) {
    values.push_back(block.CategoryTimes[slot] / 6);
  }
  return values;
}

bool writeLabourChart(const std::string& outputPath, const MetricsBlock& block,
                      const std::string& programFolder, const ChartNotice& notice) {
  const std::string background = withSlash(programFolder) + "Resources/graphbk.png";
  if (writeLabourChartPicture(outputPath, background, labourChartValues(block))) return true;
  if (notice) {
    const std::string_view message = kConverterMissing;
    // The narrow message is widened character by character into UTF-16.
    notice(std::u16string(message.begin(), message.end()));
  }
  return false;
}

bool writeRunCharts(const std::string& reportRoot, const ProjectTotals& totals, AnalysisType type,
                    const std::string& programFolder, const ChartNotice& notice) {
  const std::string root = withSlash(reportRoot);
  const FileMetrics& current = totals.Project.Current;
  bool ok = true;
  if (type != AnalysisType::Normal) {
    ok = writeLabourChart(root + "charts_change.png", current.Blocks[BlockIndex::ChangeBlock],
                          programFolder, notice);
  }
  // The total chart's call comes first in the expression, so it is attempted even when the change
  // chart failed.
  return writeLabourChart(root + "charts_total.png", current.Blocks[BlockIndex::NetBlock],
                          programFolder, notice) && ok;
}

}  // namespace qvx
