#pragma once
/// The program's control of analysis runs, without any window: the window state, the commands
/// that start, stop and end runs, the reactions to the workers' messages and the action taken
/// when a run ends. A view (the Qt window, or the headless run of "/H") shows what happens and
/// asks the user; the controller never touches a control itself.

#include "foundation/WorkerThread.h"
#include "platform/MessageQueue.h"
#include "run/RunContext.h"
#include "settings/AppFolders.h"
#include "settings/EstimationSettings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qvx {

class ReportOpener;
class RunView;
struct MemoryStatus;

/// Message of a posted command; wparam is the command id.
inline constexpr std::uint32_t WM_COMMAND = 0x0111;

/// Command ids of the controller.
enum Command : std::uintptr_t {
  kCommandAnalyzeButton = 1,  ///< "Analyze"/"Stop", with the repeat guard
  kCommandExit = 2,
  kCommandRefreshFileList = 1018,
  kCommandStartOrStop = 1041,
};

/// What the controls show: passed to the view on every refresh.
struct WindowState {
  bool Busy = false;
  bool HiddenRun = false;
  bool ResultsCurrent = false;
  bool ReportsWritten = false;
  const EstimationSettings* Settings = nullptr;
};

class RunController {
 public:
  /// Milliseconds of a monotonic clock; injectable for tests.
  using Clock = std::function<std::uint64_t()>;
  /// The machine's memory, for the check before an analysis; none skips it.
  using MemoryProbe = std::function<std::optional<MemoryStatus>()>;

  RunController(RunView& view, AppFolders folders, ReportOpener& opener);
  ~RunController();
  RunController(const RunController&) = delete;
  RunController& operator=(const RunController&) = delete;

  EstimationSettings& settings() { return m_settings; }
  const AppFolders& folders() const { return m_folders; }
  RunContext& run() { return m_run; }
  MessageQueue& queue() { return m_queue; }

  void setClock(Clock clock) { m_clock = std::move(clock); }
  void setMemoryProbe(MemoryProbe probe) { m_memoryProbe = std::move(probe); }
  /// Copies the controls into the settings before a command uses them (the window's side).
  void setControlReader(std::function<void(EstimationSettings&)> reader) { m_readControls = std::move(reader); }
  /// Finds a compare tool when a loaded profile names none.
  void setCompareToolDetector(std::function<std::string()> detect) { m_detectCompareTool = std::move(detect); }

  // Switches of the command line.
  void setUnattended(bool on) { m_run.Unattended = on; }
  void setHiddenRun(bool on) { m_hiddenRun = on; }
  void setExitWhenDone(bool on) { m_exitWhenDone = on; }
  bool unattended() const { return m_run.Unattended.load(); }

  /// Loads a settings profile into the settings; false when it does not exist.
  bool loadProfile(const std::string& name);
  /// Saves the settings as a profile.
  bool saveProfile(const std::string& name);
  /// The start of the program is over: the first press may come a second from now.
  void markReady();

  /// Posts a command; it runs when the queue is handled.
  void postCommand(Command command) { m_queue.post(WM_COMMAND, command); }
  /// Runs one command now.
  void command(std::uintptr_t id);
  /// Handles one message of the queue.
  void handle(const Message& message);
  /// Handles every message that waits.
  void drain();
  /// The progress timer: shows the current file's progress while the analysis worker runs.
  void onTimer();

  /// A file-list or analysis worker runs, or an analysis is pending.
  bool busy() const;
  /// The exit sequence has run; the program ends.
  bool closed() const { return m_closed; }

  /// Status of the program's end for an unattended run: 0 the analysis and every report
  /// succeeded, 1 the analysis failed, was refused or was interrupted, 2 only reports failed.
  int exitStatus() const;
  /// A stop from outside the program (a signal to an unattended run): the run in progress
  /// stops at its next check without a question, "Aborted." goes to the summary pane, no
  /// further run starts and the run counts as failed. Must be followed by the usual handling
  /// of the queue, which ends the run.
  void interrupt();
  /// interrupt was called.
  bool interrupted() const { return m_interrupted; }

  /// The summary text of the project after a finished analysis ("" without results).
  std::u16string projectSummary() const;
  /// The summary text of one record of the run (a file, or the project record) with its own
  /// reference estimates; "" without current results.
  std::u16string summaryOf(const FileRecord& record, bool isProject) const;

  /// Results that no longer match the controls (a folder browsed, a profile loaded) are
  /// discarded: the flags cleared, the totals and records emptied, the controls refreshed.
  void dropResults();

 private:
  void pressAnalyze();
  void startOrStop();
  void stopRun();
  void startRun();
  void refreshFileList();
  void requestExit();
  void endSession();
  void afterFileList();
  void analysisDone();
  void refreshWindowState();
  void discardResults();
  bool startFileListWorker();
  /// Stops a worker: sets the stop request for the wait, then restores it.
  void stopWorker(WorkerThread& worker);
  bool normalizeWithMessages();
  /// A note: shown, or logged and put in the summary pane when unattended.
  void note(std::u16string_view text);
  bool ask(std::u16string_view text, std::u16string_view title);
  std::uint64_t now() const;

  RunView& m_view;
  AppFolders m_folders;
  ReportOpener& m_opener;
  EstimationSettings m_settings;
  MessageQueue m_queue;
  RunContext m_run;
  WorkerThread m_fileListWorker;
  WorkerThread m_analysisWorker;
  Clock m_clock;
  MemoryProbe m_memoryProbe;
  std::function<void(EstimationSettings&)> m_readControls;
  std::function<std::string()> m_detectCompareTool;

  bool m_hiddenRun = false;
  bool m_exitWhenDone = false;
  bool m_analysisPending = false;
  bool m_closing = false;
  bool m_closed = false;
  bool m_refused = false;  ///< the last start was refused before any analysis ran
  bool m_interrupted = false;
  bool m_runOpen = false;  ///< a run was started and its UM_ANALYSIS_DONE is not handled yet
  std::uint64_t m_lastPress = 0;
};

}  // namespace qvx
