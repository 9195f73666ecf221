#pragma once
// The texts and estimates the reports take from the effort model and the
// reference cost models, gathered in one place.

#include "refmodels/CostModel.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qvx {

struct FileMetrics;
struct FileRecord;
struct MetricsBlock;
enum class ChangeState : std::uint8_t;

/// The nine reference models of one record, in the order the report names list them
/// (ModelSlot of ReportNames.h).
struct ReportEstimates {
  std::array<CostModel, 9> Models{};
};

struct ReferenceEstimates;
/// The nine models of the reference estimates in report order.
ReportEstimates toReportEstimates(const ReferenceEstimates& estimates);

/// The reference estimates of `metrics` (a record's current version).
ReportEstimates reportEstimates(const FileMetrics& metrics, bool differential,
                                std::uint32_t minutesPerPersonMonth);

/// The quality notes of a record: each note as "* ", its text and `separator`.
/// Returns the number of notes.
std::uint32_t qualityNotesText(const FileRecord& record, std::u16string* out,
                               std::u16string_view separator);

/// The code nature of a measured block and its display name.
std::uint32_t codeNatureOf(const MetricsBlock& block);
std::u16string_view codeNatureName(std::uint32_t code);

/// "New", "Same", "Refactored", "Modified", "Deleted"; "Unknown" for any other code.
std::u16string_view changeStateName(std::uint32_t state);

}  // namespace qvx
