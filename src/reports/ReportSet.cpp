/*
 * Writes a project's reports from template folders and opens a finished report on request.
 * generateReportSet runs the kinds in order: Common first, then Normal or Differential, and
 * Cumulative as well for a cumulative analysis. For each kind, generateKind lists the Overwritten
 * and Appended templates, writes the overwritten reports on several threads through
 * generateOverwritten, and then appends the appended ones one at a time. Progress and status go to
 * the optional observer, and stopped() is checked between steps so a stop ends the run early with
 * false. Known reports are looked up by a code that indexes a table of normal and differential
 * paths, and runWhenDoneAction uses it to open the report an action names.
 */
#include "reports/ReportSet.h"

#include "foundation/Arithmetic.h"
#include "platform/Process.h"
#include "reports/ChartCommand.h"
#include "settings/EstimationSettings.h"
#include "text/TextFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>

namespace qvx {

namespace {

namespace fs = std::filesystem;

// Path of one known report below the report root, for a normal run and for a differential run;
// common reports use the same path in both.
struct KnownReportRow {
  const char* normal;
  const char* differential;
};

// Indexed by the KnownReport code, so the rows must follow that enum's order.
constexpr KnownReportRow kKnownReports[KnownReportCount] = {
    {"Normal/Overwritten/Quorvex_Summary.htm", "Differential/Overwritten/Quorvex_Differential_Summary.htm"},
    {"Common/Overwritten/Quorvex_Reference.htm", "Common/Overwritten/Quorvex_Reference.htm"},
    {"Common/Overwritten/Quorvex_Productivity.xls", "Common/Overwritten/Quorvex_Productivity.xls"},
    {"Common/Overwritten/Development_Budget_Plan.xls", "Common/Overwritten/Development_Budget_Plan.xls"},
    {"Cumulative/Appended/Quorvex_Cumulative_Differential_History.xls",
     "Cumulative/Appended/Quorvex_Cumulative_Differential_History.xls"},
    {"Common/Overwritten/Quorvex_Total_Time.html", "Differential/Overwritten/Quorvex_Differential_Time.html"},
    {"Common/Overwritten/Quorvex_Total_Time.csv", "Differential/Overwritten/Quorvex_Differential_Time.csv"},
    {"Common/Overwritten/Quorvex_Total_Quality.html", "Differential/Overwritten/Quorvex_Differential_Quality.html"},
    {"Common/Overwritten/Quorvex_Total_Quality.csv", "Differential/Overwritten/Quorvex_Differential_Quality.csv"},
    {"Common/Overwritten/Quorvex_Total_Metrics.html", "Differential/Overwritten/Quorvex_Differential_Metrics.html"},
    {"Common/Overwritten/Quorvex_Total_Metrics.csv", "Differential/Overwritten/Quorvex_Differential_Metrics.csv"},
};

// The known report each when-done action opens, and whether in the spreadsheet program.
struct ActionRow {
  int action;
  KnownReport report;
  bool spreadsheet;
};

// Covers actions 2 to 16; action 1 (open the root folder) and action 17 (exit) are handled
// separately in runWhenDoneAction, and only the first matching row is used.
constexpr ActionRow kActions[] = {
    {2, KnownReport::Summary, false},          {3, KnownReport::Summary, true},
    {4, KnownReport::TimeDetailHtml, false},   {5, KnownReport::TimeDetailHtml, true},
    {6, KnownReport::TimeDetailCsv, true},     {7, KnownReport::QualityHtml, false},
    {8, KnownReport::QualityHtml, true},       {9, KnownReport::QualityCsv, true},
    {10, KnownReport::MetricsHtml, false},     {11, KnownReport::MetricsHtml, true},
    {12, KnownReport::MetricsCsv, true},       {13, KnownReport::Productivity, true},
    {14, KnownReport::BudgetPlan, true},       {15, KnownReport::ReferenceModels, false},
    {16, KnownReport::CumulativeHistory, true},
};

constexpr int kExitAction = 17;

// Adds a trailing slash unless the folder is empty or already ends in one, so "a" and "a/" join
// alike; an empty folder stays empty, which makes the joined paths relative.
std::string withSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Every file below `folder` (hidden names included) as a path relative to it, sorted.
std::vector<std::string> listFiles(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  // A missing folder, or a path that is not a folder, gives an empty list instead of an error.
  if (!fs::is_directory(folder, error)) return files;
  // The error_code overloads never throw; listing stops at the first error and keeps the files
  // found so far.
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error)) files.push_back(fs::relative(it->path(), folder, error).string());
  }
  // generateKind's set_union and binary_search depend on this sorted order.
  std::sort(files.begin(), files.end());
  return files;
}

// Both differential kinds count here, the cumulative one included.
bool isDifferential(AnalysisType type) { return type != AnalysisType::Normal; }

}  // namespace

// E.g. "/p" and "/p/" both give "/p/.QVXReports/".
std::string reportRoot(const std::string& projectFolder) {
  return withSlash(projectFolder) + ".QVXReports/";
}

std::string_view knownReportRelativePath(int code, AnalysisType type) {
  // An out-of-range code gives an empty view, which knownReportPath turns into an empty path.
  if (code < 0 || code >= KnownReportCount) return {};
  return isDifferential(type) ? kKnownReports[code].differential : kKnownReports[code].normal;
}

std::string knownReportPath(const std::string& root, int code, AnalysisType type) {
  const std::string_view relative = knownReportRelativePath(code, type);
  if (relative.empty()) return {};
  return withSlash(root) + std::string(relative);
}

// Both folders get a trailing slash here, so the kind names can be appended directly.
ReportSet::ReportSet(ReportEngine& engine, std::string templateFolder, std::string reportRoot,
                     ReportSetObserver* observer, StopRequest stop)
    : m_engine(engine),
      m_templateFolder(withSlash(std::move(templateFolder))),
      m_reportRoot(withSlash(std::move(reportRoot))),
      m_observer(observer),
      m_stop(std::move(stop)) {}

void ReportSet::status(std::u16string_view line) {
  if (m_observer) m_observer->status(line);
}

void ReportSet::progress(int percent) {
  if (m_observer) m_observer->progress(percent);
}

// Returns false only when stopped; a failed report still returns true but clears ok, which the
// caller sets to true beforehand and nothing here sets back.
bool ReportSet::generateOverwritten(const std::vector<ReportJob>& jobs, const ReportFileList& files,
                                    std::int64_t whole, bool& ok) {
  // The reports are independent files, written by several threads, each with an engine of its
  // own; the progress follows them in order, as when they are written one after the other.
  struct Shared {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<int> state;  // 0 waiting, 1 written, 2 failed
    // Hands out job indices: each fetch_add gives a worker a job that no other worker receives.
    std::atomic<size_t> next{0};
  } shared;
  shared.state.assign(jobs.size(), 0);
  // The folders first, from this thread: two threads making the same folder path at once can
  // see each other's half of it and fail.
  if (stopped()) return false;
  for (const ReportJob& job : jobs) {
    std::error_code error;
    fs::create_directories(fs::path(job.report).parent_path(), error);
  }
  const auto work = [&] {
    // Each worker writes through its own copy of the engine.
    ReportEngine engine(m_engine);
    while (!stopped()) {
      const size_t i = shared.next.fetch_add(1);
      if (i >= jobs.size()) break;
      const bool written = engine.generateReport(jobs[i].source, jobs[i].report, &files);
      {
        std::lock_guard guard(shared.lock);
        shared.state[i] = written ? 1 : 2;
      }
      shared.changed.notify_all();
    }
    // A last wake-up for the waiting thread once this worker runs out of jobs or is stopped.
    shared.changed.notify_all();
  };
  // hardware_concurrency may return 0, hence the floor of one; no more threads are started than
  // there are jobs.
  const size_t wanted = m_threads > 0 ? static_cast<size_t>(m_threads) : std::max(1u, std::thread::hardware_concurrency());
  // Declared after shared, so on every return the jthreads are destroyed and joined first, keeping
  // the lambda's references to shared and jobs valid until each worker has finished its current
  // report and seen stopped().
  std::vector<std::jthread> threads;
  for (size_t t = 0; t < std::min(wanted, jobs.size()); ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  if (threads.empty() && !jobs.empty()) work();  // no thread to spare: this one writes them all

  // Waits for the jobs in index order, so progress moves forward even when later jobs finish
  // first; e.g. with 4 jobs and whole 6 it reports 0, 1/6, 2/6 and 3/6 before each wait.
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (stopped()) return false;
    progress(static_cast<int>(percent(static_cast<double>(i), static_cast<double>(whole))));
    std::unique_lock guard(shared.lock);
    while (shared.state[i] == 0) {
      if (stopped()) return false;
      // The timeout lets a stop be noticed even when no worker notifies.
      shared.changed.wait_for(guard, std::chrono::milliseconds(40));
    }
    if (shared.state[i] == 2) ok = false;
  }
  return true;
}

// Returns false on a stop or when any report of the kind failed; the appended reports still run
// after an overwritten one fails.
bool ReportSet::generateKind(const std::string& templateKindFolder,
                             const std::string& reportKindFolder, const ReportFileList& files) {
  const std::string templates = withSlash(templateKindFolder);
  const std::string reports = withSlash(reportKindFolder);
  const std::vector<std::string> overwritten = listFiles(templates + "Overwritten");
  const std::vector<std::string> appended = listFiles(templates + "Appended");
  // The +1 keeps the last progress value short of the end: e.g. 3 overwritten and 2 appended
  // templates give whole 6, and the last append reports 4 of 6.
  const std::int64_t whole = static_cast<std::int64_t>(overwritten.size() + appended.size() + 1);

  // Every overwritten template makes its report, and a report an earlier run left in the
  // kind's folder is filled again; each is written whole and then renamed into place.
  std::vector<std::string> leftOver = listFiles(reports + "Overwritten");
  // Names that isPartialReportName accepts are left out, so they are never filled again.
  std::erase_if(leftOver, [](const std::string& name) { return isPartialReportName(name); });
  std::vector<std::string> existing;
  // Both inputs are sorted, so the union is sorted too and lists a name found in both lists once.
  std::set_union(overwritten.begin(), overwritten.end(), leftOver.begin(), leftOver.end(),
                 std::back_inserter(existing));

  std::vector<ReportJob> jobs;
  jobs.reserve(existing.size());
  for (const std::string& name : existing) {
    const std::string report = reports + "Overwritten/" + name;
    const bool fromTemplate = std::binary_search(overwritten.begin(), overwritten.end(), name);
    // A leftover report with no template is its own source: it is read from and written to the
    // same path.
    jobs.push_back({fromTemplate ? templates + "Overwritten/" + name : report, report});
  }
  bool ok = true;
  if (!generateOverwritten(jobs, files, whole, ok)) return false;
  // Appended reports are written one at a time on this thread with the shared engine, after every
  // overwritten report.
  for (size_t j = 0; j < appended.size(); ++j) {
    if (stopped()) return false;
    progress(static_cast<int>(percent(static_cast<double>(existing.size() + j), static_cast<double>(whole))));
    if (!m_engine.appendReport(templates + "Appended/" + appended[j], reports + "Appended/" + appended[j])) {
      ok = false;
    }
  }
  return ok;
}

bool ReportSet::generateReportSet(AnalysisType type, const ReportFileList& files) {
  if (stopped()) return false;
  const auto kind = [&](const char* name) {
    return generateKind(m_templateFolder + name, m_reportRoot + name, files);
  };
  status(u"  Common\r\n");
  // A failed or stopped Common kind ends the run before any other kind.
  if (!kind("Common") || stopped()) return false;
  bool ok = true;
  if (isDifferential(type)) {
    status(u"  Differential\r\n");
    ok = kind("Differential");
    if (type == AnalysisType::DifferentialCumulative) {
      status(u"  Cumulative\r\n");
      // kind runs before && reads ok, so Cumulative still runs after a failed Differential.
      ok = kind("Cumulative") && ok;
    }
  } else {
    status(u"  Normal\r\n");
    ok = kind("Normal");
  }
  status(ok ? u"  OK\r\n" : u"  Some failed!\r\n");
  return ok;
}

// Nothing opens unless there are results and the report root exists or can be created; action 1
// opens the root even when reports failed, while the other actions need ReportsSucceeded.
void runWhenDoneAction(int action, const WhenDoneState& state, ReportOpener& opener) {
  if (state.HasResults && !state.ReportRoot.empty() && createFolderPath(state.ReportRoot)) {
    if (action == 1) opener.openWithDesktop(withSlash(state.ReportRoot));
    if (state.ReportsSucceeded) {
      for (const ActionRow& row : kActions) {
        if (row.action != action) continue;
        // The cumulative history opens only with OldIsAutoBackup; otherwise the action opens
        // nothing.
        if (row.report == KnownReport::CumulativeHistory && !state.OldIsAutoBackup) break;
        const std::string path = knownReportPath(state.ReportRoot, static_cast<int>(row.report), state.Type);
        if (row.spreadsheet) {
          opener.openInSpreadsheet(path);
        } else {
          opener.openWithDesktop(path);
        }
        break;
      }
    }
  }
  // A close is requested for action 17 or ExitWhenDone, whether or not anything was opened.
  if (action == kExitAction || state.ExitWhenDone) opener.requestClose();
}

void DesktopReportOpener::openWithDesktop(const std::string& path) { qvx::openWithDesktop(path); }

// Tries localc, then libreoffice with --calc, and falls back to the desktop's default program when
// neither is found or starts.
void DesktopReportOpener::openInSpreadsheet(const std::string& path) {
  if (const std::string calc = findOnPath("localc"); !calc.empty() && startDetached({calc, path})) return;
  if (const std::string office = findOnPath("libreoffice");
      !office.empty() && startDetached({office, "--calc", path})) {
    return;
  }
  qvx::openWithDesktop(path);
}

}  // namespace qvx
