/*
 * Adapts the effort model and the reference cost models to the report layer. Each function
 * forwards to one model routine and hands back the plain types the reports use; reportEstimates
 * computes a metrics set's estimates and passes them through toReportEstimates.
 */
#include "reports/ModelText.h"

#include "metering/FileMetrics.h"
#include "model/ChangeStates.h"
#include "model/CodeNature.h"
#include "model/QualityNotes.h"
#include "refmodels/ReferenceEstimates.h"

namespace qvx {

ReportEstimates toReportEstimates(const ReferenceEstimates& e) {
  // The field order here fixes each model's slot in the array, so it has to match the order of the
  // report names.
  return ReportEstimates{{e.Cocomo81, e.Cocomo81Incremental, e.Cocomo81Basic, e.CocomoII2000,
                          e.CocomoII2000Incremental, e.CocomoII2000Nominal, e.Revic92,
                          e.Revic92Incremental, e.Revic92Nominal}};
}

ReportEstimates reportEstimates(const FileMetrics& metrics, bool differential,
                                std::uint32_t minutesPerPersonMonth) {
  ReferenceEstimates estimates;
  ComputeReferenceEstimates(estimates, metrics, differential, minutesPerPersonMonth);
  return toReportEstimates(estimates);
}

std::uint32_t qualityNotesText(const FileRecord& record, std::u16string* out,
                               std::u16string_view separator) {
  return QualityNotes(record, out, separator);
}

std::uint32_t codeNatureOf(const MetricsBlock& block) {
  return static_cast<std::uint32_t>(CodeNatureOf(block));
}

std::u16string_view codeNatureName(std::uint32_t code) { return CodeNatureText(code); }

std::u16string_view changeStateName(std::uint32_t state) { return ChangeStateText(state); }

}  // namespace qvx
