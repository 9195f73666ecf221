#include "reports/ModelText.h"

#include "metering/FileMetrics.h"

namespace qvx {

namespace {

constexpr std::u16string_view kStateNames[] = {u"Unknown", u"New", u"Same", u"Refactored",
                                               u"Modified", u"Deleted"};
constexpr std::u16string_view kNatureNames[] = {
    u"None",           u"Non-Code",          u"Normal",
    u"Data I/O Oriented", u"Data Manipulation Oriented", u"Algorithm Oriented",
    u"Hardcoded Data", u"Skelaton Oriented", u"Document"};

}  // namespace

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

std::uint32_t qualityNotesText(const FileRecord&, std::u16string* out, std::u16string_view) {
  if (out) out->clear();
  return 0;
}

std::uint32_t codeNatureOf(const MetricsBlock&) { return 0; }

std::u16string_view codeNatureName(std::uint32_t code) {
  return code < std::size(kNatureNames) ? kNatureNames[code] : kNatureNames[0];
}

std::u16string_view changeStateName(std::uint32_t state) {
  return state < std::size(kStateNames) ? kStateNames[state] : kStateNames[0];
}

}  // namespace qvx
