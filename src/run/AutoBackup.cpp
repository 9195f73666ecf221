#include "run/AnalysisRun.h"
#include "run/FolderListing.h"
#include "run/RunContext.h"

namespace qvx {

namespace {
constexpr std::u16string_view kBackupFailed =
    u"Can't create autobackup of previous version. Make sure the project folder has write permissions (if "
    u"not then contact your system administrator)";
}  // namespace

bool refreshAutoBackup(RunContext& run) {
  run.postStatus(u"Creating project cumulative auto-backup...\r\n");
  const std::string& backup = run.Settings.AutoBackupFolder;
  // Empty the backup: every file, whatever its type; folders stay. A link is removed, never
  // what it points to.
  FolderListing listing(&run.StopRequest);
  listing.list(backup, true, true, 0, 0, nullptr);
  listing.deleteAll();

  bool copied = false;
  {
    std::lock_guard lock(run.ResultsLock);
    copied = run.Inventory.copyTree(ProjectInventory::Side::Current, backup, true, true);
  }
  if (!copied) run.report(std::u16string(kBackupFailed), false);
  return copied;
}

}  // namespace qvx
