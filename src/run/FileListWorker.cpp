/*
 * Fills the run's inventory from the project folder (and, in differential mode, the previous
 * version's folder), posts its file counts and sizes as status lines, then posts one list row per
 * pair to the window. The inventory is built under the results lock, and the row loop checks both
 * stop signals. The job is marked done only when every row was posted, but the end message is
 * posted in every case, so the window always hears that the list is over.
 */
#include "foundation/WideString.h"
#include "foundation/Arithmetic.h"
#include "foundation/TextFormat.h"
#include "foundation/WorkerThread.h"
#include "platform/Messages.h"
#include "run/AnalysisRun.h"
#include "run/RunContext.h"
#include "text/TextFile.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace qvx {

namespace {

// Pause before the worker's last message, so the last rows are shown before the analysis starts.
constexpr auto kFinalPause = std::chrono::milliseconds(1000);

// Formats one unsigned count into a status line; snprintf cuts off anything longer than the
// 128-byte buffer.
std::u16string countLine(const char* format, std::uint32_t value) {
  char line[128];
  std::snprintf(line, sizeof line, format, value);
  return widenBytes(line);
}

std::u16string sizeLine(const char* format, std::uint32_t bytes) {
  char line[128];
  const std::u16string size = sizeText(sizeUnit(bytes), bytes);
  std::snprintf(line, sizeof line, format, bytes, std::string(size.begin(), size.end()).c_str());
  return widenBytes(line);
}

// True when either the run or this worker job was asked to stop.
bool stopped(const WorkerJob& job, const RunContext& run) {
  return run.stopRequested() || job.isStopSignalled();
}

}  // namespace

void listFiles(WorkerJob& job, RunContext& run) {
  run.postStatus(u"Gathering file list, Please wait..\r\n");
  const EstimationSettings& settings = run.Settings;
  const std::string& project = settings.ProjectFolder;
  // A folder that vanished since it was checked ends the list without the done mark, and the
  // window still hears of the end (it then drops the pending analysis).
  const bool projectUsable = !project.empty() && project != "/" && isFolder(project);
  // An empty path or the root folder "/" is refused as well as a path that is no folder, so no
  // inventory is built for them.
  if (projectUsable) {
    {
      std::lock_guard lock(run.ResultsLock);
      run.Inventory.reset();
      run.Inventory.build(project, settings.DifferentialMode ? settings.OldVersionFolder : std::string(),
                          inventoryExtensions());
    }
    if (!stopped(job, run)) {
      const InventoryStats& current = run.Inventory.currentStats();
      run.postStatus(countLine(" source files: %u\r\n", current.fileCount));
      run.postStatus(sizeLine(" source size: %u (%s)\r\n", current.totalSize));
      if (settings.DifferentialMode) {
        const InventoryStats& old = run.Inventory.oldStats();
        run.postStatus(countLine(" previous source files: %u\r\n", old.fileCount));
        run.postStatus(sizeLine(" previous source size: %u (%s)\r\n", old.totalSize));
      }
      const int count = run.Inventory.pairCount();
      int i = 0;
      for (; i < count; ++i) {
        job.setProgress(static_cast<int>(percent(i, count + 1)));
        if (stopped(job, run)) break;
        run.post(UM_LIST_UPDATE, kListUpdateAddRow, i);
      }
      if (i == count) job.setDone();
    }
  }
  if (run.PauseForRows) std::this_thread::sleep_for(kFinalPause);
  run.post(UM_FILE_LIST_DONE);
}

}  // namespace qvx
