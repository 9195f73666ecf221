#pragma once
// Turns report templates into reports: every placeholder name is replaced by its
// value from the results of the last analysis run.

#include "foundation/Stamps.h"
#include "reports/ModelText.h"
#include "reports/Placeholders.h"
#include "reports/ReportValues.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

struct FileRecord;
struct ProjectTotals;
struct RunSettings;

/// The results of a run that the reports print.
struct ReportInputs {
  const ProjectTotals* Totals = nullptr;
  const RunSettings* Run = nullptr;
  /// The live cost pattern amounts are printed with ("%d" is the amount).
  std::u16string CostPattern;
  /// Current minus old number of files.
  std::int32_t FileCountDelta = 0;
  /// Newest minus oldest file time (minutes) of the current and of the old version.
  std::uint32_t CurrentSpan = 0;
  std::uint32_t OldSpan = 0;
};

/// The files of a run, in results-list order.
using ReportFileList = std::vector<const FileRecord*>;

/// True when the user asked the run to stop.
using StopRequest = std::function<bool()>;

/// A report being written carries this mark and the writer's process number after its name
/// until it is renamed into place.
inline constexpr std::string_view kPartialReportMark = ".qvx-partial-";
/// True for the name of a report still being written (or left by a program that ended while
/// writing it): no report of its own.
bool isPartialReportName(std::string_view name);

/// One report-set run. Reads the inputs it is given; not safe to share between threads.
class ReportEngine {
 public:
  /// `now` is the date and time the current-date names print.
  ReportEngine(const ReportInputs& inputs, StopRequest stop, DateTime now);

  /// The report file holds a copy of its template: replaces the project names and,
  /// with `files`, expands the all-files block; writes the text back in the encoding
  /// it was read in. False when the file cannot be opened or the run was stopped.
  bool generateInPlace(const std::string& reportPath, const ReportFileList* files);
  /// The same from the template at `sourcePath` (which may be the report itself) into
  /// `reportPath`. The report is written under a partial name beside it and renamed into
  /// place once whole: a stop or a failed write leaves the previous file untouched.
  bool generateReport(const std::string& sourcePath, const std::string& reportPath,
                      const ReportFileList* files);

  /// Adds one section of a cumulative report: the head once, then one section per
  /// run before the tail. False when the template or the report cannot be opened.
  bool appendReport(const std::string& templatePath, const std::string& reportPath);

  /// The project-wide names and the project record's names. False when stopped.
  bool substituteProject(std::u16string& text, const ReportEstimates& estimates, bool utf16) const;
  /// The block between "__ALLFILES_BEGIN__" and "__ALLFILES_END__" once per file.
  /// False (text unchanged) without a complete, non-empty block, or when stopped.
  bool expandAllFiles(std::u16string& text, const ReportFileList& files, bool utf16) const;
  /// The "__F_" names of one record, as a row of the per-file block is filled.
  void substituteRecord(std::u16string& text, const FileRecord& record,
                        const ReportEstimates& estimates, bool utf16) const;

  /// The same replacement done name after name over the whole text, for checks.
  void substituteProjectPlain(std::u16string& text, const ReportEstimates& estimates,
                              bool utf16) const;
  void substituteRecordPlain(std::u16string& text, const FileRecord& record,
                             const ReportEstimates& estimates, bool utf16) const;

  /// The estimates the reports print for a version: minutes per person-month from
  /// the run's work week.
  ReportEstimates estimatesFor(const FileRecord& record) const;

  bool differential() const;

 private:
  bool stopped() const { return m_stop && m_stop(); }
  /// Appends `row` filled with the "__F_" names of one record.
  void appendRecord(const PlaceholderTemplate& row, const FileRecord& record, const ReportEstimates& estimates,
                    bool utf16, std::u16string& out) const;

  ReportInputs m_inputs;
  StopRequest m_stop;
  DateTime m_now;
  /// How outside text is escaped in the report being written.
  TextEscape m_escape = TextEscape::None;
};

}  // namespace qvx
