/*
 * Runs the analysis phase of a run on a worker thread. analyzeFiles either recomputes the stored
 * records with the current ratings or lets FileAnalysisPool analyse every inventory pair. It then
 * completes the project totals, writes the charts and the report set, and may refresh the
 * automatic backup. Records and totals in the RunContext are changed only under ResultsLock.
 * Progress, rows, notes and the final UM_ANALYSIS_DONE reach the window as posted messages. The
 * order matters: totals come before reports, and the backup comes only after every report was
 * written.
 */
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
#include "run/FileAnalysisPool.h"
#include "run/RunContext.h"
#include "settings/Log.h"
#include "settings/Utf8Text.h"
#include "text/TextFile.h"

#include <chrono>
#include <system_error>
#include <thread>
#include <vector>

namespace qvx {

namespace {

// Pause before each file, so the window keeps up with the rows.
constexpr auto kPausePerFile = std::chrono::milliseconds(10);

// Posted when either analysis path throws.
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

// The path is stored as UTF-8 and converted for the note.
std::u16string failedReadingNote(const std::string& path) {
  return u"Failed reading file \"" + utf8ToUtf16(path) +
         u"\". You may need to close other applications that use it (like your Development Studio), or "
         u"free some RAM.";
}

// Either a stop for the whole run or this job's own stop signal ends the work.
bool stopped(const WorkerJob& job, const RunContext& run) {
  return run.stopRequested() || job.isStopSignalled();
}

// Both versions of the record get the same three rating bytes taken from the current estimation
// settings.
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
  // The span is zero when the newest stamp is not later than the oldest, for example when there is
  // a single file.
  results.CurrentSpan = current.newestStamp > current.oldestStamp ? current.newestStamp - current.oldestStamp : 0;
  if (old.fileCount > 0) {
    project.Old.FileTime = old.newestStamp;
    results.OldSpan = old.newestStamp > old.oldestStamp ? old.newestStamp - old.oldestStamp : 0;
  } else {
    // Without old files, the old time falls back to the oldest current file. With current stamps
    // 100 and 160, TimeSpan becomes 160 - 100 = 60.
    project.Old.FileTime = current.oldestStamp;
  }
  // When either stamp is zero, TimeSpan keeps its previous value.
  if (project.Current.FileTime != 0 && project.Old.FileTime != 0)
    project.TimeSpan = project.Current.FileTime > project.Old.FileTime ? project.Current.FileTime - project.Old.FileTime : 0;
  // Both counts are cast to signed before subtracting, so 10 current files against 12 old ones
  // gives -2.
  results.FileCountDelta =
      static_cast<std::int32_t>(project.Current.Blocks[BlockIndex::WholeBlock].Counts[CounterSlot::FILES]) -
      static_cast<std::int32_t>(project.Old.Blocks[BlockIndex::WholeBlock].Counts[CounterSlot::FILES]);
}

/// Step 7: the chart images and the report set. True when every report was written.
bool writeReports(RunContext& run) {
  run.postStatus(u"Generating reports...\r\n");
  const std::string root = reportRoot(run.Settings.ProjectFolder);
  // If the folder cannot be made, this returns before the chart thread starts.
  if (!createFolderPath(root)) return false;

  // The chart pictures are drawn by an outside program while the reports are written; its
  // notices are passed on afterwards, in the order they came.
  const RunResults& results = run.Results;
  std::vector<std::u16string> chartNotices;
  const auto drawCharts = [&] {
    const ChartNotice notice = [&chartNotices](std::u16string_view message) { chartNotices.emplace_back(message); };
    writeRunCharts(root, results.Totals, results.Settings.AnalysisType, run.ProgramFolder, notice);
  };
  // The charts are drawn alongside the report set. chartNotices is filled only by drawCharts and
  // is read only after the join.
  std::jthread charts;
  try {
    charts = std::jthread(drawCharts);
  } catch (const std::system_error&) {
    // If no thread can be created, the charts are drawn here before the reports, and the notices
    // are collected the same way.
    drawCharts();  // no thread to spare: one after the other
  }

  ReportInputs inputs;
  inputs.Totals = &results.Totals;
  inputs.Run = &results.Settings;
  inputs.CostPattern = run.Settings.CostPattern;
  inputs.FileCountDelta = results.FileCountDelta;
  inputs.CurrentSpan = results.CurrentSpan;
  inputs.OldSpan = results.OldSpan;
  // The report set checks only the run-wide stop, not this job's signal.
  const StopRequest stop = [&run] { return run.stopRequested(); };
  ReportEngine engine(inputs, stop, localNow());
  ReportProgress progress(run);
  ReportSet set(engine, run.TemplateFolder, root, &progress, stop);
  set.setThreads(run.AnalysisThreads);
  ReportFileList files;
  files.reserve(run.Records.size());
  // The list holds plain pointers; the records stay owned by run.Records.
  for (const auto& record : run.Records) files.push_back(record.get());
  const bool written = set.generateReportSet(results.Settings.AnalysisType, files);

  // The join must come before chartNotices is read, because the chart thread appends to it.
  if (charts.joinable()) charts.join();
  for (std::u16string& notice : chartNotices) run.report(std::move(notice), false);
  return written;
}

/// Fills a new record's header from the inventory pair: paths, sizes and times of the versions
/// the run analyses.
void fillHeader(FileRecord& record, const InventoryPair& pair, bool differential) {
  if (pair.current.present()) {
    record.Current.Path = pair.current.path;
    // Sizes are stored as 32-bit signed values. A version that is absent keeps the record's
    // defaults, and the old version is filled only for a differential run.
    record.Current.StorageSize = static_cast<std::int32_t>(pair.current.size);
    record.Current.FileTime = pair.current.stamp;
  }
  if (differential && pair.old.present()) {
    record.Old.Path = pair.old.path;
    record.Old.StorageSize = static_cast<std::int32_t>(pair.old.size);
    record.Old.FileTime = pair.old.stamp;
  }
}

/// A quick analysis: every stored record recomputed with the current ratings. False when stopped.
bool recomputeRecords(WorkerJob& job, RunContext& run, const TimeFactors& factors) {
  const int count = run.Inventory.pairCount();
  for (int i = 0; i < count; ++i) {
    if (run.PauseForRows) std::this_thread::sleep_for(kPausePerFile);
    if (stopped(job, run)) return false;
    {
      std::lock_guard lock(run.ResultsLock);
      // The loop is bounded by the inventory, but only existing records are recomputed. With fewer
      // records it stops early and still returns true unless stopped.
      if (static_cast<size_t>(i) >= run.Records.size()) break;
      FileRecord& record = *run.Records[static_cast<size_t>(i)];
      // Old results are cleared first, then the snapshot is rewritten, and the times are
      // recomputed from the new factors.
      ClearResults(record);
      writeSnapshot(record, run.Settings);
      RecomputeTimes(factors, record);
    }
    run.post(PBM_SETPOS, static_cast<std::uintptr_t>(percent(i, count + 1)));
    run.post(UM_LIST_UPDATE, kListUpdateRowAnalysed, i);
  }
  return !stopped(job, run);
}

/// A full analysis: every pair of the inventory analysed by the pool's threads, the records
/// taken in the inventory's order, so totals, notes and rows come as from a one-thread run.
/// False when a file could not be read or the run was stopped.
bool analyzeRecords(WorkerJob& job, RunContext& run, const TimeFactors& factors, bool differential) {
  std::vector<InventoryPair> pairs;
  {
    std::lock_guard lock(run.ResultsLock);
    // The pairs are copied under the lock, so the pool works from its own copy without holding
    // ResultsLock.
    pairs = run.Inventory.pairs();
  }
  // An empty inventory succeeds unless a stop arrived.
  if (pairs.empty()) return !stopped(job, run);

  std::vector<std::uint64_t> sizes;
  sizes.reserve(pairs.size());
  for (const InventoryPair& pair : pairs)
    sizes.push_back(std::uint64_t{pair.current.size} + (differential ? pair.old.size : 0));
  const auto makeRecord = [&pairs, &run, differential](std::size_t index) {
    auto record = std::make_unique<FileRecord>();
    fillHeader(*record, pairs[index], differential);
    writeSnapshot(*record, run.Settings);
    return record;
  };
  const int count = static_cast<int>(pairs.size());
  const int threads = FileAnalysisPool::threadCount(run.AnalysisThreads, pairs.size());
  FileAnalysisPool pool(std::move(sizes), makeRecord, threads, factors, differential,
                        [&job, &run] { return stopped(job, run); });

  // Records are collected strictly by index. wait blocks until pair i is finished, whatever order
  // the threads finish in.
  for (int i = 0; i < count; ++i) {
    if (run.PauseForRows) std::this_thread::sleep_for(kPausePerFile);
    if (stopped(job, run)) return false;
    // Reset before each wait; the pool updates this value while file i runs.
    run.FileProgressPercent = 0;
    const FileAnalysisPool::Outcome outcome = pool.wait(static_cast<size_t>(i), run.FileProgressPercent);
    if (outcome == FileAnalysisPool::Outcome::Stopped) return false;
    std::unique_ptr<FileRecord> taken = pool.take(static_cast<size_t>(i));
    if (!taken) taken = makeRecord(static_cast<size_t>(i));  // it could not be made there: no memory
    FileRecord& record = *taken;
    // A file that could not be read is still stored and its row marked, and then the whole
    // analysis ends as failed.
    if (outcome == FileAnalysisPool::Outcome::Failed) {
      {
        std::lock_guard lock(run.ResultsLock);
        run.Records.push_back(std::move(taken));
      }
      run.post(UM_LIST_UPDATE, kListUpdateFileUnreadable, i);
      // A file that exists only in the old version is named by its old path.
      run.postNote(failedReadingNote(record.Current.Path.empty() ? record.Old.Path : record.Current.Path));
      return false;
    }
    {
      // Adding to the totals, counting the notes and storing the record share one lock, so readers
      // never see a record without its totals.
      std::lock_guard lock(run.ResultsLock);
      AddFileToTotals(LanguageType::Unknown, record, run.Results.Totals, differential);
      const std::uint32_t notes = QualityNotes(record, nullptr);
      record.Current.QualityNoteCount = notes;
      run.Results.Totals.Project.Current.QualityNoteCount += notes;
      run.Records.push_back(std::move(taken));
    }
    run.post(PBM_SETPOS, static_cast<std::uintptr_t>(percent(i, count + 1)));
    run.post(UM_LIST_UPDATE, kListUpdateRowAnalysed, i);
  }
  return !stopped(job, run);
}

}  // namespace

void analyzeFiles(WorkerJob& job, RunContext& run) {
  run.postStatus(u"Analyzing, Please wait..\r\n");
  // The quick flag is read once, so one run never mixes the two paths.
  const bool quick = run.QuickAnalysis.load();
  const EstimationSettings& settings = run.Settings;
  // Any analysis type other than Normal compares a current and an old version.
  const bool differential = run.Results.Settings.AnalysisType != AnalysisType::Normal;
  const TimeFactors factors = ComputeFactors(settings.QualityGuarantee, settings.PlatformMaturity, settings.DebuggingTools);
  bool failed = false;
  try {
    // Exceptions from either path are reported as insufficient memory and count as a failure.
    failed = !(quick ? recomputeRecords(job, run, factors) : analyzeRecords(job, run, factors, differential));
  } catch (const std::exception&) {  // no memory or no thread for the analysis
    run.postNote(std::u16string(kInsufficientMemory));
    failed = true;
  }

  const bool aborted = failed || stopped(job, run);
  bool reportsWritten = false;
  if (aborted) {
    run.ResultsCurrent = false;
    // An aborted quick run leaves ResultsExist as it was; only a full run clears it.
    if (!quick) run.ResultsExist = false;
  } else {
    // The totals must be complete before writeReports, which reads them.
    finishTotals(run, factors);
    run.ResultsCurrent = true;
    run.ResultsExist = true;
    reportsWritten = writeReports(run);
    run.ReportsWritten = reportsWritten;
    const bool stoppedNow = stopped(job, run);
    // A stop during the report set is reported as an abort rather than a write failure.
    if (!reportsWritten)
      run.report(std::u16string(stoppedNow ? kReportsAborted : kReportsFailed), false);
    // The backup is replaced only when the old version is the automatic backup and every report
    // was written.
    if (settings.OldIsAutoBackup && reportsWritten) refreshAutoBackup(run);
    // Only a run that was not aborted marks the job done, even when its reports failed.
    job.setDone();
  }
  // Posted in every outcome, including failure and stop.
  run.post(UM_ANALYSIS_DONE);
  // The extra note follows the done message, and only for a report failure that was not caused by
  // a stop.
  if (!aborted && !reportsWritten && !stopped(job, run)) run.postNote(std::u16string(kReportsFailedNote));
}

}  // namespace qvx
