#include "reports/ModelText.h"

#include "metering/FileMetrics.h"

#if __has_include("refmodels/ReferenceEstimates.h")
#define QVX_HAVE_REFERENCE_ESTIMATES 1
#include "refmodels/ReferenceEstimates.h"
#endif
#if __has_include("model/QualityNotes.h") && __has_include("model/CodeNature.h")
#define QVX_HAVE_MODEL 1
#include "model/CodeNature.h"
#include "model/QualityNotes.h"
#endif

namespace qvx {

namespace {

constexpr std::u16string_view kStateNames[] = {u"Unknown", u"New", u"Same", u"Refactored",
                                               u"Modified", u"Deleted"};
[[maybe_unused]] constexpr std::u16string_view kNatureNames[] = {
    u"None",           u"Non-Code",          u"Normal",
    u"Data I/O Oriented", u"Data Manipulation Oriented", u"Algorithm Oriented",
    u"Hardcoded Data", u"Skelaton Oriented", u"Document"};

}  // namespace

#ifdef QVX_HAVE_REFERENCE_ESTIMATES
ReportEstimates toReportEstimates(const ReferenceEstimates& e) {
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
#else
ReportEstimates reportEstimates(const FileMetrics&, bool, std::uint32_t minutesPerPersonMonth) {
  ReportEstimates estimates;
  static constexpr std::uint8_t kKinds[] = {KindCocomo81,     KindCocomo81,     KindCocomo81Basic,
                                            KindCocomoII2000, KindCocomoII2000, KindCocomoII2000,
                                            KindRevic92,      KindRevic92,      KindRevic92};
  for (size_t i = 0; i < estimates.Models.size(); ++i) {
    InitModel(estimates.Models[i], kKinds[i], minutesPerPersonMonth);
  }
  return estimates;
}
#endif

#ifdef QVX_HAVE_MODEL
std::uint32_t qualityNotesText(const FileRecord& record, std::u16string* out,
                               std::u16string_view separator) {
  return QualityNotes(record, out, separator);
}

std::uint32_t codeNatureOf(const MetricsBlock& block) {
  return static_cast<std::uint32_t>(CodeNatureOf(block));
}

std::u16string_view codeNatureName(std::uint32_t code) { return CodeNatureText(code); }
#else
std::uint32_t qualityNotesText(const FileRecord&, std::u16string* out, std::u16string_view) {
  if (out) out->clear();
  return 0;
}

std::uint32_t codeNatureOf(const MetricsBlock&) { return 0; }

std::u16string_view codeNatureName(std::uint32_t code) {
  return code < std::size(kNatureNames) ? kNatureNames[code] : kNatureNames[0];
}
#endif

std::u16string_view changeStateName(std::uint32_t state) {
  return state < std::size(kStateNames) ? kStateNames[state] : kStateNames[0];
}

}  // namespace qvx
