/*
 * Drives an analysis run from messages. Commands and worker notices arrive on m_queue, drain
 * passes each one to handle, and handle sends it to the start, stop, file-list and completion
 * steps. A full run goes startRun → file-list worker → afterFileList, which checks memory and
 * starts the analysis worker → analysisDone, which runs the when-done action. A quick run skips
 * the listing by posting UM_FILE_LIST_DONE itself. m_run is shared with the workers: results are
 * touched under ResultsLock, and StopRequest asks the workers to end. After most changes
 * UM_REFRESH_STATE is posted so the view is redrawn from busy() and the result flags.
 */
#include "app/RunController.h"

#include "app/RunView.h"
#include "foundation/PathText.h"
#include "foundation/Stamps.h"
#include "foundation/TextFormat.h"
#include "platform/MemoryStatus.h"
#include "platform/Messages.h"
#include "reports/ReportEngine.h"
#include "reports/ReportSet.h"
#include "reports/SummaryText.h"
#include "run/AnalysisRun.h"
#include "settings/Log.h"
#include "settings/NormalizeSettings.h"
#include "settings/Profiles.h"
#include "text/TextFile.h"

#include <chrono>
#include <thread>

namespace qvx {

namespace {

// Time a worker is given to stop before it is abandoned.
constexpr std::uint32_t kWorkerStopMs = 27000;
// Presses of "Analyze" closer together than this are ignored.
constexpr std::uint64_t kRepeatGuardMs = 1000;
// Pause before the exit questions.
constexpr auto kExitPause = std::chrono::milliseconds(200);
// The ActionWhenDone value for which analysisDone also sets m_exitWhenDone.
constexpr int kExitAction = 17;

constexpr std::u16string_view kSelfComparison =
    u"Differential comparison of a folder to itself will give 0, and that's probably not what you meant "
    u"(you may uncheck the Differential checkbox).\r\n";
constexpr std::u16string_view kQuickQuestion =
    u"Would you like to do a Quick Analysis (skip re-reading files and just re-calculate according to "
    u"current settings)? \r\n\"No\" will read the files again.";

/// The when-done action's opener, with "close" turned into the exit command.
class ClosingOpener : public ReportOpener {
 public:
  // Passes the open calls through to the wrapped opener and only changes how a close request is
  // handled.
  ClosingOpener(ReportOpener& inner, RunController& controller) : m_inner(inner), m_controller(controller) {}
  void openWithDesktop(const std::string& path) override { m_inner.openWithDesktop(path); }
  void openInSpreadsheet(const std::string& path) override { m_inner.openInSpreadsheet(path); }
  // Posting the exit command, rather than ending at once, means the exit goes through requestExit
  // after the current message has been handled.
  void requestClose() override { m_controller.postCommand(kCommandExit); }

 private:
  ReportOpener& m_inner;
  RunController& m_controller;
};

}  // namespace

RunController::RunController(RunView& view, AppFolders folders, ReportOpener& opener)
    : m_view(view), m_folders(std::move(folders)), m_opener(opener) {
  // The workers post their notices to m_queue through this pointer, and drain handles them on the
  // controller's thread.
  m_run.Window = &m_queue;
  m_run.ProgramFolder = m_folders.ProgramFolder;
  m_run.TemplateFolder = m_folders.TemplateFolder;
  // The memory probe and the millisecond clock are held as function objects; these defaults read
  // the real memory status and the steady clock.
  m_memoryProbe = [] { return readMemoryStatus(); };
  m_clock = [] {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
  };
}

// Raises StopRequest first, so each worker is asked to end before it is given up to kWorkerStopMs
// to do so.
RunController::~RunController() {
  m_run.StopRequest = true;
  m_fileListWorker.stop(kWorkerStopMs);
  m_analysisWorker.stop(kWorkerStopMs);
}

std::uint64_t RunController::now() const { return m_clock(); }

// Stamps the last press with the current time, so a press of Analyze within the next second is
// ignored.
void RunController::markReady() { m_lastPress = now(); }

bool RunController::loadProfile(const std::string& name) {
  return LoadProfile(m_settings, m_folders.SettingsFolder, name, m_detectCompareTool);
}

bool RunController::saveProfile(const std::string& name) {
  return SaveProfile(m_settings, m_folders.SettingsFolder, name);
}

// A pending analysis also counts as busy, which covers the gap between the end of the file list
// and the start of the analysis worker.
bool RunController::busy() const {
  return m_fileListWorker.isRunning() || m_analysisWorker.isRunning() || m_analysisPending;
}

// In an unattended run a note is logged and added to the summary instead of being shown as a
// dialog.
void RunController::note(std::u16string_view text) {
  if (m_run.Unattended.load()) {
    LogMessage(m_settings.ProjectFolder, text);
    m_view.appendSummary(text);
    return;
  }
  m_view.showNote(text);
}

bool RunController::ask(std::u16string_view text, std::u16string_view title) {
  return m_view.ask(text, title, RunView::Buttons::YesNo) == RunView::Answer::Yes;
}

// Raises StopRequest only while this worker stops, then restores the earlier value. A stop the run
// had already asked for stays in force, and one it had not asked for is lifted again.
void RunController::stopWorker(WorkerThread& worker) {
  const bool before = m_run.StopRequest.load();
  m_run.StopRequest = true;
  worker.stop(kWorkerStopMs);
  m_run.StopRequest = before;
}

void RunController::command(std::uintptr_t id) {
  switch (id) {
    case kCommandAnalyzeButton: pressAnalyze(); break;
    case kCommandStartOrStop: startOrStop(); break;
    case kCommandExit: requestExit(); break;
    case kCommandRefreshFileList: refreshFileList(); break;
    default: break;
  }
}

void RunController::handle(const Message& message) {
  switch (message.message) {
    case WM_COMMAND: command(message.wparam); break;
    case UM_REFRESH_STATE: refreshWindowState(); break;
    case UM_ANALYSIS_DONE: analysisDone(); break;
    case UM_SHOW_NOTE:
      if (std::optional<std::u16string> text = m_run.Notes.take()) note(*text);
      break;
    case UM_STATUS_TEXT: {
      const std::u16string text = m_run.Status.take();
      if (!text.empty()) m_view.appendSummary(text);
      break;
    }
    case UM_FILE_LIST_DONE: afterFileList(); break;
    case UM_LIST_UPDATE: {
      const int row = static_cast<int>(message.lparam);
      // The results stay locked while the view reads the row. Adding row 0 clears the old rows
      // first, so a new listing replaces the previous one.
      std::lock_guard lock(m_run.ResultsLock);
      if (message.wparam == kListUpdateAddRow) {
        if (row == 0) m_view.clearRows();
        m_view.addRow(row);
      } else if (message.wparam == kListUpdateRowAnalysed) {
        m_view.fillRow(row);
      } else if (message.wparam == kListUpdateFileUnreadable) {
        m_view.markRowUnreadable(row);
      }
      break;
    }
    case PBM_SETPOS: m_view.setOverallProgress(static_cast<int>(message.wparam)); break;
    case UM_TOOL_NOTIFY:
      if (message.wparam == kToolNotifySaved) {
        // When an outside tool has saved settings, the Default profile is loaded again and the
        // window is refreshed.
        loadProfile(std::string(DefaultProfileName));
        m_queue.post(UM_REFRESH_STATE);
      }
      break;
    default: break;
  }
}

// Runs until the queue is empty, so messages posted by a handler during the drain are handled in
// the same drain.
void RunController::drain() {
  while (std::optional<Message> message = m_queue.tryNext()) handle(*message);
}

void RunController::onTimer() {
  if (m_analysisWorker.isRunning()) m_view.setFileProgress(m_run.FileProgressPercent.load());
}

void RunController::pressAnalyze() {
  const std::uint64_t pressed = now();
  const std::uint64_t previous = m_lastPress;
  m_lastPress = pressed;
  // The time of a press is stored even when the press is ignored. With the previous press at 5000
  // ms and this one at 5600 ms, 600 < 1000, so it is ignored, and a press every 600 ms is always
  // ignored.
  if (pressed - previous < kRepeatGuardMs) return;
  startOrStop();
}

void RunController::startOrStop() {
  if (busy())
    stopRun();
  else
    startRun();
}

void RunController::stopRun() {
  if (m_fileListWorker.isRunning()) {
    // Asks only in an attended run and only while the listing is not yet done or idle. A No answer
    // leaves everything running.
    if (!m_run.Unattended.load() && !m_fileListWorker.isDoneOrIdle() &&
        !ask(u"File list refresh in progress\r\nStop?", u"Warning"))
      return;
    stopWorker(m_fileListWorker);
  }
  // Cleared before the analysis is stopped, so a file list that ends now leads afterFileList to
  // complete the run rather than start an analysis.
  m_analysisPending = false;
  if (m_analysisWorker.isRunning()) {
    // A No answer here returns without the "Aborted." line, although the file-list worker may
    // already have been stopped.
    if (!m_run.Unattended.load() && !ask(u"Analysis is in progress\r\nStop analyzing?", u"Warning")) return;
    m_run.StopRequest = true;
    m_analysisWorker.stop(kWorkerStopMs);
    // Cleared again after the stop, so the next run does not begin with a stop request already
    // raised.
    m_run.StopRequest = false;
  }
  m_analysisWorker.closeHandle();
  m_view.appendSummary(u"Aborted.\r\n");
  m_queue.post(UM_REFRESH_STATE);
}

bool RunController::normalizeWithMessages() {
  if (m_readControls) m_readControls(m_settings);
  const NormalizeResult result = NormalizeSettings(m_settings);
  for (const std::u16string& message : result.messages) note(message);
  return result.valid;
}

void RunController::discardResults() {
  std::lock_guard lock(m_run.ResultsLock);
  m_run.Results = RunResults{};
  m_run.Records.clear();
  m_run.ResultsExist = false;
}

void RunController::interrupt() {
  // Acts only once. From then on startRun refuses every start, and exitStatus reports 1.
  if (m_interrupted) return;
  m_interrupted = true;
  m_run.StopRequest = true;
  if (busy() || m_runOpen) m_view.appendSummary(u"Aborted.\r\n");
}

void RunController::startRun() {
  if (m_interrupted) {
    m_refused = true;
    return;
  }
  m_analysisWorker.closeHandle();
  const bool valid = normalizeWithMessages();
  // Invalid settings still clear the old results below, but the check at `if (valid)` then starts
  // nothing, and the start counts as refused.
  m_refused = !valid;

  // A differential run whose two folders are the same, compared ignoring ASCII case, is refused
  // before any results are touched.
  if (m_settings.DifferentialMode && equalIgnoringAsciiCase(m_settings.ProjectFolder, m_settings.OldVersionFolder)) {
    m_refused = true;
    note(kSelfComparison);
    return;
  }

  // A quick analysis needs existing results for the same project and old folders and the same
  // analysis type. An unattended run keeps the quick choice without asking.
  bool quick = m_run.ResultsExist.load() &&
               equalIgnoringAsciiCase(m_settings.ProjectFolder, m_run.Results.Settings.ProjectFolder) &&
               equalIgnoringAsciiCase(m_settings.OldVersionFolder, m_run.Results.Settings.OldVersionFolder) &&
               AnalysisTypeOf(m_settings) == m_run.Results.Settings.AnalysisType;
  if (quick && !m_run.Unattended.load()) {
    switch (m_view.ask(kQuickQuestion, u"Optional", RunView::Buttons::YesNoCancel)) {
      // Cancel returns before any result or flag is changed.
      case RunView::Answer::Cancel: return;
      case RunView::Answer::No: quick = false; break;
      case RunView::Answer::Yes: break;
    }
  }
  m_run.QuickAnalysis = quick;

  if (m_run.ResultsCurrent.load()) {
    m_run.ResultsCurrent = false;
    m_queue.post(UM_REFRESH_STATE);
  }
  if (quick) {
    std::lock_guard lock(m_run.ResultsLock);
    // A quick run clears only the project totals and keeps the file records, which the analysis
    // then recalculates.
    ClearResults(m_run.Results.Totals.Project);
  } else {
    discardResults();
  }
  m_run.ReportsWritten = false;
  m_view.setSummary(u"");

  if (valid) {
    if (quick) {
      m_analysisPending = true;
      m_runOpen = true;
      // Posting UM_FILE_LIST_DONE with an analysis pending sends the run straight to
      // afterFileList, which skips the listing.
      m_queue.post(UM_FILE_LIST_DONE);
    } else {
      m_view.clearRows();
      // If the worker fails to start, nothing is left pending and the run is not marked open.
      m_analysisPending = startFileListWorker();
      m_runOpen = m_analysisPending;
    }
  }
  m_queue.post(UM_REFRESH_STATE);
}

bool RunController::startFileListWorker() {
  // Nothing new is started while the session is closing or after an interrupt.
  if (m_closing || m_interrupted) return false;
  {
    std::lock_guard lock(m_run.ResultsLock);
    m_run.Inventory.reset();
  }
  m_run.StopRequest = false;
  // The worker works from this copy of the settings, so later edits do not reach a run that is
  // already listing.
  m_run.Settings = m_settings;
  return m_fileListWorker.start([this](WorkerJob& job) { listFiles(job, m_run); });
}

void RunController::refreshFileList() {
  normalizeWithMessages();
  const std::string& project = m_settings.ProjectFolder;
  // A refresh needs an existing project folder other than "/" and no run in progress. Otherwise it
  // does nothing, without a message.
  if (busy() || project.empty() || project == "/" || !isFolder(project)) return;
  if (m_run.ResultsExist.load() && !ask(u"Refreshing file list will clear results\r\nRefresh and clear?", u"Warning"))
    return;
  m_view.setSummary(u"");
  if (m_run.ResultsCurrent.load()) {
    m_run.ResultsCurrent = false;
    m_queue.post(UM_REFRESH_STATE);
  }
  discardResults();
  m_run.ReportsWritten = false;
  // No analysis is pending here, so when the listing ends afterFileList only completes the run.
  m_runOpen = startFileListWorker();
  m_queue.post(UM_REFRESH_STATE);
}

void RunController::afterFileList() {
  // Waits for the file-list worker to end. If it does not then report done or idle, the listing
  // failed and no analysis follows.
  stopWorker(m_fileListWorker);
  if (!m_fileListWorker.isDoneOrIdle()) {
    m_view.appendSummary(u"File list operation failed.");
    m_analysisPending = false;
  }
  m_fileListWorker.closeHandle();

  // A stop request, an interrupt or a lack of pending analysis all go straight to completion, so
  // analysisDone still runs.
  if (!m_analysisPending || m_run.StopRequest.load() || m_interrupted) {
    m_queue.post(UM_ANALYSIS_DONE);
  } else {
    const ContinueQuestion askContinue = [this](std::u16string_view text, std::u16string_view title) {
      return ask(text, title);
    };
    // Without a probe, checkBeforeAnalysis gets no memory status.
    const std::optional<MemoryStatus> memory = m_memoryProbe ? m_memoryProbe() : std::nullopt;
    // The check may ask the user through askContinue. A refusal, or a failed check, marks the
    // start as refused.
    if (!checkBeforeAnalysis(m_run, memory, askContinue)) {
      m_refused = true;
      m_analysisPending = false;
      m_queue.post(UM_ANALYSIS_DONE);
    } else {
      bool started = false;
      if (!m_closing) {
        // Both workers are stopped and their handles closed before the analysis worker is started
        // again.
        stopWorker(m_fileListWorker);
        stopWorker(m_analysisWorker);
        m_analysisWorker.closeHandle();
        m_run.StopRequest = false;
        m_run.Settings = m_settings;
        {
          std::lock_guard lock(m_run.ResultsLock);
          // These settings are recorded under the lock, and the quick-analysis test and summaries
          // read them later.
          m_run.Results.Settings = TakeRunSettings(m_settings);
        }
        started = m_analysisWorker.start([this](WorkerJob& job) { analyzeFiles(job, m_run); });
      }
      // If closing or a failed start means no worker runs, completion is posted anyway so the run
      // is closed.
      if (!started) m_queue.post(UM_ANALYSIS_DONE);
    }
  }
  // Cleared on every path. From here busy() depends only on the workers.
  m_analysisPending = false;
  m_queue.post(UM_REFRESH_STATE);
}

void RunController::analysisDone() {
  m_runOpen = false;
  if (m_fileListWorker.isRunning()) stopWorker(m_fileListWorker);
  if (m_analysisWorker.isRunning()) stopWorker(m_analysisWorker);
  m_analysisWorker.closeHandle();
  m_analysisPending = false;
  // Resetting the last press makes a press of Analyze within one second of completion be ignored.
  m_lastPress = now();

  WhenDoneState state;
  state.HasResults = m_run.ResultsCurrent.load();
  state.ReportsSucceeded = m_run.ReportsWritten.load();
  state.OldIsAutoBackup = m_settings.OldIsAutoBackup;
  state.ExitWhenDone = m_exitWhenDone;
  state.Type = m_run.Results.Settings.AnalysisType;
  // The report root stays empty when the results have no project folder.
  state.ReportRoot = m_run.Results.Settings.ProjectFolder.empty() ? std::string()
                                                                  : reportRoot(m_run.Results.Settings.ProjectFolder);
  // Set after state.ExitWhenDone was taken, so it affects the later exit question rather than the
  // state passed to this action.
  if (m_settings.ActionWhenDone == kExitAction) m_exitWhenDone = true;
  ClosingOpener opener(m_opener, *this);
  runWhenDoneAction(m_settings.ActionWhenDone, state, opener);
  m_queue.post(UM_REFRESH_STATE);
}

void RunController::refreshWindowState() {
  WindowState state;
  state.Busy = busy();
  state.HiddenRun = m_hiddenRun;
  state.ResultsCurrent = m_run.ResultsCurrent.load();
  state.ReportsWritten = m_run.ReportsWritten.load();
  state.Settings = &m_settings;
  // The file progress goes back to 0 whenever nothing is running.
  if (!state.Busy) m_run.FileProgressPercent = 0;
  m_view.refresh(state);
  // Hidden runs skip this, so the project summary is not set again on every refresh.
  if (!m_hiddenRun && state.ResultsCurrent && !state.Busy) m_view.setSummary(projectSummary());
}

std::u16string RunController::projectSummary() const {
  return summaryOf(m_run.Results.Totals.Project, true);
}

std::u16string RunController::summaryOf(const FileRecord& record, bool isProject) const {
  // Gives empty text unless the results are current.
  if (!m_run.ResultsCurrent.load()) return {};
  ReportInputs inputs;
  inputs.Totals = &m_run.Results.Totals;
  inputs.Run = &m_run.Results.Settings;
  inputs.CostPattern = m_settings.CostPattern;
  // The engine is built here only to supply the estimates for the record.
  const ReportEngine engine(inputs, {}, localNow());
  SummaryInputs summary;
  summary.Run = &m_run.Results.Settings;
  summary.Totals = &m_run.Results.Totals;
  summary.CostPattern = m_settings.CostPattern;
  StringSummarySink sink;
  writeSummaryText(sink, &record, engine.estimatesFor(record), isProject, summary);
  return sink.text();
}

void RunController::dropResults() {
  if (m_run.ResultsCurrent.load()) {
    m_run.ResultsCurrent = false;
    m_queue.post(UM_REFRESH_STATE);
  }
  discardResults();
  m_run.ReportsWritten = false;
}

void RunController::requestExit() {
  if (!m_hiddenRun) std::this_thread::sleep_for(kExitPause);  // lets a window finish drawing
  if (busy()) {
    if (m_run.Unattended.load()) {
      // An unattended exit while busy waits 3 ms and then goes on to end the session without
      // asking.
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    } else if (!ask(u"Analysis is in progress\r\nCancel analysis and exit?", u"Warning")) {
      return;
    }
  }
  // The program ends without confirmation when unattended, when no results exist or when
  // exit-when-done is set. Otherwise any answer but No ends it.
  if (m_run.Unattended.load() || !m_run.ResultsExist.load() || m_exitWhenDone ||
      m_view.ask(u"Are you sure you want to exit?", u"Warning", RunView::Buttons::YesNo) != RunView::Answer::No)
    endSession();
}

void RunController::endSession() {
  m_run.StopRequest = true;
  // Once closing is set, startFileListWorker and afterFileList start no new worker.
  m_closing = true;
  if (m_fileListWorker.isRunning()) m_fileListWorker.stop(kWorkerStopMs);
  m_analysisPending = false;
  if (m_analysisWorker.isRunning()) m_analysisWorker.stop(kWorkerStopMs);
  m_analysisWorker.closeHandle();
  // Reads the controls, normalises the settings and saves them as the Default profile, which the
  // next start loads.
  if (m_readControls) m_readControls(m_settings);
  NormalizeSettings(m_settings);
  saveProfile(std::string(DefaultProfileName));
  m_closed = true;
  m_view.close();
}

// Returns 1 after an interrupt or without current results, 0 when the reports were written as
// well, and 2 when results exist but the reports were not written.
int RunController::exitStatus() const {
  if (m_interrupted || !m_run.ResultsCurrent.load()) return 1;
  return m_run.ReportsWritten.load() ? 0 : 2;
}

}  // namespace qvx
