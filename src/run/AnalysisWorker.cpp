#include "foundation/Arithmetic.h"
#include "foundation/TextFormat.h"
#include "foundation/WorkerThread.h"
#include "metering/Analyzer.h"
#include "model/FilePairAnalysis.h"
#include "model/QualityNotes.h"
#include "model/TimeFactors.h"
#include "model/VersionMeasure.h"
#include "platform/Messages.h"
#include "reports/LabourCharts.h"
#include "reports/ReportEngine.h"
#include "reports/ReportSet.h"
#include "run/AnalysisRun.h"
#include "run/RunContext.h"
#include "settings/Log.h"
#include "settings/Utf8Text.h"
#include "text/TextFile.h"

#include <chrono>
#include <thread>

namespace qvx {

namespace {

// Pause before each file, so the window keeps up with the rows.
constexpr auto kPausePerFile = std::chrono::milliseconds(10);

constexpr std::u16string_view kInsufficientMemory =
    u"Insufficient memory, Try to: close other programs, run only a single instance of Quorvex, or Split "
    u"source code files to several folders and scan each separately.";
constexpr std::u16string_view kReportsAborted = u"Some reports not created due to user abort.";
constexpr std::u16string_view kReportsFailed =
    u"Can't create some reports. Please close any open reports in your browser or spreadsheet,\r\nAnd make "
    u"sure the project folder has write permissions (if not then contact your system administrator)";
constexpr std::u16string_view kReportsFailedNote =
    u"Failed to create reports. Please close any open reports in your browser or spreadsheet,\r\nAnd make "
    u"sure the project folder has write permissions (or contact your system administrator)";

std::u16string failedReadingNote(const std::string& path) {
  return u"Failed reading file \"" + utf8ToUtf16(path) +
         u"\". You may need to close other applications that use it (like your Development Studio), or "
         u"free some RAM.";
}

bool stopped(const WorkerJob& job, const RunContext& run) {
  return run.stopRequested() || job.isStopSignalled();
}

void writeSnapshot(FileRecord& record, const EstimationSettings& settings) {
  const std::array<std::uint8_t, 3> snapshot{static_cast<std::uint8_t>(settings.QualityGuarantee),
                                             static_cast<std::uint8_t>(settings.PlatformMaturity),
                                             static_cast<std::uint8_t>(settings.DebuggingTools)};
  record.Current.SettingsSnapshot = snapshot;
  record.Old.SettingsSnapshot = snapshot;
}

/// Passes the report set's status lines and progress on to the window.
class ReportProgress : public ReportSetObserver {
 public:
  explicit ReportProgress(RunContext& run) : m_run(run) {}
  void status(std::u16string_view line) override { m_run.postStatus(std::u16string(line)); }
  void progress(int percent) override { m_run.post(PBM_SETPOS, static_cast<std::uintptr_t>(percent)); }

 private:
  RunContext& m_run;
};

/// Step 6: the project totals, the file-time spans and the count delta.
void finishTotals(RunContext& run, const TimeFactors& factors) {
  RunResults& results = run.Results;
  FileRecord& project = results.Totals.Project;
  RecomputeTimes(factors, project);

  const InventoryStats& current = run.Inventory.currentStats();
  const InventoryStats& old = run.Inventory.oldStats();
  project.Current.FileTime = current.newestStamp;
  results.CurrentSpan = current.newestStamp > current.oldestStamp ? current.newestStamp - current.oldestStamp : 0;
  if (old.fileCount > 0) {
    project.Old.FileTime = old.newestStamp;
    results.OldSpan = old.newestStamp > old.oldestStamp ? old.newestStamp - old.oldestStamp : 0;
  } else {
    project.Old.FileTime = current.oldestStamp;
  }
  if (project.Current.FileTime != 0 && project.Old.FileTime != 0)
    project.TimeSpan = project.Current.FileTime > project.Old.FileTime ? project.Current.FileTime - project.Old.FileTime : 0;
  results.FileCountDelta =
      static_cast<std::int32_t>(project.Current.Blocks[BlockIndex::WholeBlock].Counts[CounterSlot::FILES]) -
      static_cast<std::int32_t>(project.Old.Blocks[BlockIndex::WholeBlock].Counts[CounterSlot::FILES]);
}

/// Step 7: the chart images and the report set. True when every report was written.
bool writeReports(RunContext& run) {
  run.postStatus(u"Generating reports...\r\n");
  const std::string root = reportRoot(run.Settings.ProjectFolder);
  if (!createFolderPath(root)) return false;

  const RunResults& results = run.Results;
  const ChartNotice notice = [&run](std::u16string_view message) { run.report(std::u16string(message), false); };
  writeRunCharts(root, results.Totals, results.Settings.AnalysisType, run.ProgramFolder, notice);

  ReportInputs inputs;
  inputs.Totals = &results.Totals;
  inputs.Run = &results.Settings;
  inputs.CostPattern = run.Settings.CostPattern;
  inputs.FileCountDelta = results.FileCountDelta;
  inputs.CurrentSpan = results.CurrentSpan;
  inputs.OldSpan = results.OldSpan;
  const StopRequest stop = [&run] { return run.stopRequested(); };
  ReportEngine engine(inputs, stop, localNow());
  ReportProgress progress(run);
  ReportSet set(engine, run.TemplateFolder, root, &progress, stop);
  ReportFileList files;
  files.reserve(run.Records.size());
  for (const auto& record : run.Records) files.push_back(record.get());
  return set.generateReportSet(results.Settings.AnalysisType, files);
}

}  // namespace

void analyzeFiles(WorkerJob& job, RunContext& run) {
  run.postStatus(u"Analyzing, Please wait..\r\n");
  const bool quick = run.QuickAnalysis.load();
  const EstimationSettings& settings = run.Settings;
  const bool differential = run.Results.Settings.AnalysisType != AnalysisType::Normal;
  const TimeFactors factors = ComputeFactors(settings.QualityGuarantee, settings.PlatformMaturity, settings.DebuggingTools);
  auto analyzer = std::make_unique<Analyzer>(&run.StopRequest, &run.FileProgressPercent);

  const int count = run.Inventory.pairCount();
  bool failed = false;
  for (int i = 0; i < count; ++i) {
    std::this_thread::sleep_for(kPausePerFile);
    std::unique_lock lock(run.ResultsLock);
    if (quick) {
      if (static_cast<size_t>(i) >= run.Records.size()) break;
      FileRecord& record = *run.Records[static_cast<size_t>(i)];
      ClearResults(record);
      writeSnapshot(record, settings);
      RecomputeTimes(factors, record);
    } else {
      run.Records.push_back(std::make_unique<FileRecord>());
      FileRecord& record = *run.Records.back();
      const InventoryPair* pair = run.Inventory.pair(i);
      if (pair == nullptr) break;
      if (pair->current.present()) {
        record.Current.Path = pair->current.path;
        record.Current.StorageSize = static_cast<std::int32_t>(pair->current.size);
        record.Current.FileTime = pair->current.stamp;
      }
      if (differential && pair->old.present()) {
        record.Old.Path = pair->old.path;
        record.Old.StorageSize = static_cast<std::int32_t>(pair->old.size);
        record.Old.FileTime = pair->old.stamp;
      }
      writeSnapshot(record, settings);
      if (failed || stopped(job, run)) break;
      run.FileProgressPercent = 0;
      if (!AnalyzeFilePair(*analyzer, LanguageType::Unknown, factors, record, run.Results.Totals, differential)) {
        if (!stopped(job, run)) {
          lock.unlock();
          run.post(UM_LIST_UPDATE, kListUpdateFileUnreadable, i);
          run.postNote(failedReadingNote(record.Current.Path.empty() ? record.Old.Path : record.Current.Path));
          failed = true;
          break;
        }
        failed = true;
      }
      const std::uint32_t notes = QualityNotes(record, nullptr);
      record.Current.QualityNoteCount = notes;
      run.Results.Totals.Project.Current.QualityNoteCount += notes;
    }
    lock.unlock();
    run.post(PBM_SETPOS, static_cast<std::uintptr_t>(percent(i, count + 1)));
    run.post(UM_LIST_UPDATE, kListUpdateRowAnalysed, i);
  }

  const bool aborted = failed || stopped(job, run);
  bool reportsWritten = false;
  if (aborted) {
    run.ResultsCurrent = false;
    if (!quick) run.ResultsExist = false;
  } else {
    finishTotals(run, factors);
    run.ResultsCurrent = true;
    run.ResultsExist = true;
    reportsWritten = writeReports(run);
    run.ReportsWritten = reportsWritten;
    const bool stoppedNow = stopped(job, run);
    if (!reportsWritten)
      run.report(std::u16string(stoppedNow ? kReportsAborted : kReportsFailed), false);
    if (settings.OldIsAutoBackup && reportsWritten) refreshAutoBackup(run);
    job.setDone();
  }
  run.post(UM_ANALYSIS_DONE);
  if (!aborted && !reportsWritten && !stopped(job, run)) run.postNote(std::u16string(kReportsFailedNote));
}

}  // namespace qvx
