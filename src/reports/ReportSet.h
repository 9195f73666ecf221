#pragma once
// The report set of a run: which templates become which reports, in which
// folders, and what opens when the analysis is done.

#include "reports/ReportEngine.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qvx {

enum class AnalysisType : std::uint8_t;

/// Where the report set tells how it is going.
class ReportSetObserver {
 public:
  virtual ~ReportSetObserver() = default;
  /// A status line for the summary pane ("  Common\r\n" ... "  OK\r\n").
  virtual void status(std::u16string_view line) = 0;
  /// The percentage of the current kind's reports done.
  virtual void progress(int percent) = 0;
};

/// The reports the program knows by heart, to open one when an analysis ends.
enum class KnownReport : int {
  Summary = 0,
  ReferenceModels = 1,
  Productivity = 2,
  BudgetPlan = 3,
  CumulativeHistory = 4,
  TimeDetailHtml = 5,
  TimeDetailCsv = 6,
  QualityHtml = 7,
  QualityCsv = 8,
  MetricsHtml = 9,
  MetricsCsv = 10,
};
inline constexpr int KnownReportCount = 11;

/// The report root of a project folder: the folder and ".QVXReports/".
std::string reportRoot(const std::string& projectFolder);

/// The path of a known report under the report root for a kind of run; empty for
/// an unknown code.
std::string knownReportPath(const std::string& reportRoot, int code, AnalysisType type);
/// The path relative to the report root.
std::string_view knownReportRelativePath(int code, AnalysisType type);

/// Generates the reports of one run from the template folder into the report root.
class ReportSet {
 public:
  /// `templateFolder` and `reportRoot` end with "/" (added when missing).
  ReportSet(ReportEngine& engine, std::string templateFolder, std::string reportRoot,
            ReportSetObserver* observer, StopRequest stop);

  /// The kinds of the run's type in order ("Common", then "Normal", or
  /// "Differential" and for a cumulative run "Cumulative"), with status lines.
  /// True when every report was made.
  bool generateReportSet(AnalysisType type, const ReportFileList& files);

  /// Fills every overwritten template of the kind into its report, and every
  /// other report already in the kind's "Overwritten" folder in place, then adds
  /// a section to every appended report. A report reaches its name only whole,
  /// so a stop between reports leaves each one either as the earlier run left
  /// it or complete. True when every report was made.
  bool generateKind(const std::string& templateKindFolder, const std::string& reportKindFolder,
                    const ReportFileList& files);

  /// How many reports are written at once; 0 (the default): one per processor.
  void setThreads(int threads) { m_threads = threads; }

 private:
  struct ReportJob {
    std::string source;
    std::string report;
  };
  /// Writes the overwritten reports of a kind; `whole` is the kind's progress count. Sets
  /// `ok` false when one failed; false when stopped.
  bool generateOverwritten(const std::vector<ReportJob>& jobs, const ReportFileList& files, std::int64_t whole,
                           bool& ok);
  bool stopped() const { return m_stop && m_stop(); }
  void status(std::u16string_view line);
  void progress(int percent);

  ReportEngine& m_engine;
  std::string m_templateFolder;
  std::string m_reportRoot;
  ReportSetObserver* m_observer;
  StopRequest m_stop;
  int m_threads = 0;
};

/// Opens reports and folders for the when-done action.
class ReportOpener {
 public:
  virtual ~ReportOpener() = default;
  /// Opens a file or folder with the desktop's default program.
  virtual void openWithDesktop(const std::string& path) = 0;
  /// Opens a file in the spreadsheet program.
  virtual void openInSpreadsheet(const std::string& path) = 0;
  /// Asks the main window to close.
  virtual void requestClose() = 0;
};

/// What the when-done action needs to know of the finished run.
struct WhenDoneState {
  bool HasResults = false;        ///< the analysis produced results
  bool ReportsSucceeded = false;  ///< the report set of this run was made
  bool OldIsAutoBackup = false;
  bool ExitWhenDone = false;      ///< the exit-when-done switch of the command line
  AnalysisType Type{};
  std::string ReportRoot;
};

/// Performs when-done action `action` (the ActionWhenDone index).
void runWhenDoneAction(int action, const WhenDoneState& state, ReportOpener& opener);

/// Opens with `xdg-open`, and spreadsheets with LibreOffice Calc when installed;
/// every program is started detached with the path as its one argument.
class DesktopReportOpener : public ReportOpener {
 public:
  void openWithDesktop(const std::string& path) override;
  void openInSpreadsheet(const std::string& path) override;
  void requestClose() override {}
};

}  // namespace qvx
