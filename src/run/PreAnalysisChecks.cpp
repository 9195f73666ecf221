/*
 * Decides whether an analysis may start. An empty inventory is refused, and a current version
 * totalling 1 GiB or more is refused. A memory shortfall is put to the user, or logged and allowed
 * when the run is unattended.
 */
#include "foundation/WideString.h"
#include "run/AnalysisRun.h"
#include "run/MemoryCheck.h"
#include "run/RunContext.h"
#include "settings/Log.h"

namespace qvx {

namespace {

constexpr std::uint32_t kMaxProjectBytes = 1073741824;  // 1 GiB

/// A refusal: unattended it goes to the log and the summary pane, otherwise it is a note.
void refuse(RunContext& run, std::u16string_view text) { run.report(std::u16string(text), true); }

}  // namespace

bool checkBeforeAnalysis(RunContext& run, const std::optional<MemoryStatus>& memory,
                         const ContinueQuestion& askContinue) {
  const std::uint64_t count = static_cast<std::uint64_t>(run.Inventory.pairCount());
  if (count == 0) {
    refuse(run, NoSourceFilesMessage);
    return false;
  }
  if (memory) {
    const MemoryCheck check = CheckMemory(count, memory->totalPhysical, memory->freeSwap);
    // Any memory warning returns here, so the size test below runs only when memory is enough or
    // no memory status was given.
    if (check.verdict != MemoryVerdict::Enough) {
      const std::u16string text = widenBytes(MemoryWarningText(check));
      if (run.Unattended.load()) {
        LogMessage(run.Settings.ProjectFolder, text);
        return true;
      }
      return askContinue(text, widenBytes(MemoryWarningTitle(check.verdict)));
    }
  }
  if (run.Inventory.currentStats().totalSize >= kMaxProjectBytes) {
    refuse(run, ProjectTooBigMessage);
    return false;
  }
  return true;
}

}  // namespace qvx
