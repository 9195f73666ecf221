#pragma once

#include "run/InventoryRecords.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace qvx {

/// Which directory entries a walk accepts.
struct EntryFilter {
  bool files = true;
  bool directories = false;
  bool dotNames = false;       ///< accept names that start with "."
  bool noExtension = false;    ///< accept files whose name has no "."
  std::uint32_t oldestStamp = 0;
  std::uint32_t newestStamp = 0; ///< 0: no upper limit
  const ExtensionSet* extensions = nullptr; ///< none: every extension

  bool accepts(const std::string& name, bool directory, std::uint32_t stamp) const;
};

/// Appends "/" unless the folder already ends with one.
std::string withTrailingSlash(std::string folder);

/// Reads one folder (given with a trailing "/") and appends the accepted
/// entries, in name order, counting files into `stats`. Only regular files
/// count as files (a link to a regular file is that file) and only real
/// folders as folders: a link to a folder, a FIFO, a socket or a device is
/// skipped. The stop request is tested before each entry. A folder that
/// cannot be read adds nothing.
void readFolder(const std::string& folder, const EntryFilter& filter,
                const std::atomic<bool>* stopRequest, std::vector<InventoryEntry>& out,
                InventoryStats* stats);

/// Copies a regular file. With `overwrite` an existing destination is
/// replaced (the copy is written beside it and renamed over it, so a link
/// there is replaced, never written through); without it an existing
/// destination makes the copy fail. The modification time and permission
/// bits go with the copy.
bool copyRegularFile(const std::string& source, const std::string& destination, bool overwrite);

/// The folder part of a path (the text before the last "/"), or "".
std::string folderOf(const std::string& path);

} // namespace qvx
