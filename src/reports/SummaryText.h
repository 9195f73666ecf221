#pragma once
// The plain-text summary of the project or of one file.

#include "reports/ModelText.h"

#include <string>
#include <string_view>

namespace qvx {

struct FileRecord;
struct ProjectTotals;
struct RunSettings;

/// Receives the summary text: cleared first, then the text piece by piece, then done.
/// The window's summary pane and the headless run's standard output implement it.
class SummarySink {
 public:
  virtual ~SummarySink() = default;
  virtual void clear() = 0;
  virtual void append(std::u16string_view text) = 0;
  /// The text is complete (a text control moves its caret to the start).
  virtual void done() {}
};

/// A sink that keeps the text in a string.
class StringSummarySink : public SummarySink {
 public:
  void clear() override { m_text.clear(); }
  void append(std::u16string_view text) override { m_text += text; }
  const std::u16string& text() const { return m_text; }

 private:
  std::u16string m_text;
};

/// What the summary reads besides the record.
struct SummaryInputs {
  const RunSettings* Run = nullptr;
  /// The project totals, for the file type distribution of the project summary.
  const ProjectTotals* Totals = nullptr;
  /// The cost pattern amounts are printed with.
  std::u16string CostPattern;
};

/// Writes the summary of `record` (the project record when `isProject`) with its
/// reference estimates. False, and the sink untouched, without a record.
bool writeSummaryText(SummarySink& sink, const FileRecord* record, const ReportEstimates& estimates,
                      bool isProject, const SummaryInputs& inputs);

}  // namespace qvx
