#pragma once
/// What the main window (or the headless run) and the two workers of an analysis run share:
/// the stop request, the run-state flags, the inventory, the results and the mailboxes through
/// which the workers report.

#include "metering/FileMetrics.h"
#include "platform/MessageQueue.h"
#include "run/ProjectInventory.h"
#include "settings/EstimationSettings.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qvx {

/// The results of one analysis: the project totals with the run's copy of the settings and the
/// three values the run adds beside them.
struct RunResults {
  ProjectTotals Totals;
  RunSettings Settings;
  std::int32_t FileCountDelta = 0;  ///< current minus old number of files
  std::uint32_t CurrentSpan = 0;    ///< newest minus oldest file time of the current version (minutes)
  std::uint32_t OldSpan = 0;        ///< the same for the old version
};

/// The one-slot mailbox of the next status line. A worker puts a line in, posts UM_STATUS_TEXT
/// and waits until the window has taken it (at most 3 seconds), so lines arrive in order and a
/// busy window is not flooded.
class StatusMailbox {
 public:
  void post(MessageQueue* window, std::u16string line);
  /// The window's side: the waiting line ("" when none); empties the slot.
  std::u16string take();
  /// The waiting line without taking it: the poster keeps waiting.
  std::u16string peek();

 private:
  std::mutex m_posterLock;  // one poster at a time
  std::mutex m_slotLock;
  std::condition_variable m_taken;
  std::u16string m_text;
};

/// Notes for the user. Each note posted is shown once, in the order posted; a note posted
/// before the window took the previous one waits behind it instead of replacing it.
class NoteQueue {
 public:
  void post(MessageQueue* window, std::u16string note);
  /// The window's side: the oldest waiting note.
  std::optional<std::u16string> take();

 private:
  std::mutex m_lock;
  std::deque<std::u16string> m_notes;
};

struct RunContext {
  /// Where the workers post their messages; none: nothing is posted.
  MessageQueue* Window = nullptr;

  std::atomic<bool> StopRequest{false};
  std::atomic<std::int32_t> FileProgressPercent{0};
  std::atomic<bool> Unattended{false};
  std::atomic<bool> QuickAnalysis{false};
  std::atomic<bool> ResultsCurrent{false};
  std::atomic<bool> ResultsExist{false};
  std::atomic<bool> ReportsWritten{false};

  /// The workers pause for a window's rows: 10 ms before each file analysed and one second
  /// after the file list, so the window keeps up with them. A run without a window has no rows
  /// to draw and turns this off.
  bool PauseForRows = true;
  /// How many files are analysed at once; 0: one per processor.
  int AnalysisThreads = 0;

  /// The results lock: guards Inventory, Records and Results while a worker changes them.
  std::mutex ResultsLock;
  ProjectInventory Inventory{&StopRequest};
  /// One record per inventory pair, in the same order.
  std::vector<std::unique_ptr<FileRecord>> Records;
  RunResults Results;

  /// The settings of the run, copied from the window's before a worker starts; normalised.
  EstimationSettings Settings;
  /// The user's report templates, ending with "/".
  std::string TemplateFolder;
  /// The program's own folder (chart background and font), ending with "/".
  std::string ProgramFolder;

  StatusMailbox Status;
  NoteQueue Notes;

  void post(std::uint32_t message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0);
  /// A line for the summary pane.
  void postStatus(std::u16string line);
  /// A note for the user.
  void postNote(std::u16string note);
  /// A problem: unattended, it goes to the project's log (and to the summary pane when
  /// `alsoToSummary`); otherwise it is a note.
  void report(std::u16string text, bool alsoToSummary);
  /// True when the stop request is set.
  bool stopRequested() const { return StopRequest.load(); }
};

}  // namespace qvx
