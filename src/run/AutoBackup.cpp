#include "run/AnalysisRun.h"
#include "run/FolderListing.h"
#include "run/FolderWalk.h"
#include "run/RunContext.h"
#include "text/TextFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace qvx {

namespace {

constexpr std::u16string_view kBackupFailed =
    u"Can't create autobackup of previous version. Make sure the project folder has write permissions (if "
    u"not then contact your system administrator)";

/// Removes a folder tree; a link in it is removed, never what it points to.
void removeTree(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

/// Renames every file below `staging` to the same relative path below `backup`. Each rename
/// stays on one file system and needs no space. False when some file could not be moved.
bool moveStagedFiles(const std::string& staging, const std::string& backup) {
  FolderListing staged;
  staged.list(staging, true, false, 0, 0, nullptr);
  bool moved = true;
  for (int i = 0; i < staged.count(); ++i) {
    const std::string target = backup + staged.relativePath(i);
    if (!createFolderPath(folderOf(target)) ||
        std::rename(staged.entries()[static_cast<std::size_t>(i)].path.c_str(), target.c_str()) != 0)
      moved = false;
  }
  return moved;
}

}  // namespace

std::string autoBackupStagingFolder(const std::string& backupFolder) {
  return withTrailingSlash(backupFolder) + std::string(AutoBackupStagingName) + "/";
}

bool refreshAutoBackup(RunContext& run) {
  run.postStatus(u"Creating project cumulative auto-backup...\r\n");
  const std::string backup = withTrailingSlash(run.Settings.AutoBackupFolder);
  const std::string staging = autoBackupStagingFolder(backup);
  // A staging folder left by an interrupted refresh goes first.
  removeTree(staging);

  // The current files are copied beside the backup first; the backup itself is touched only
  // once every copy is made, so a full disk or a stop leaves the previous backup as it was.
  bool copied = false;
  {
    std::lock_guard lock(run.ResultsLock);
    copied = run.Inventory.copyTree(ProjectInventory::Side::Current, staging, true, true);
  }
  if (!copied) {
    removeTree(staging);
    if (!run.stopRequested()) run.report(std::u16string(kBackupFailed), false);
    return false;
  }

  // Empty the backup: every file, whatever its type; folders stay. A link is removed, never
  // what it points to. The staging folder's dot name keeps it out of the listing. From here on
  // the stop request is not heeded: the renames are quick and must not stop half-way.
  FolderListing listing;
  listing.list(backup, true, true, 0, 0, nullptr);
  listing.deleteAll();
  const bool moved = moveStagedFiles(staging, backup);
  removeTree(staging);
  if (!moved) run.report(std::u16string(kBackupFailed), false);
  return moved;
}

}  // namespace qvx
