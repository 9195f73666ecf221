#pragma once

#include "run/InventoryRecords.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace qvx {

/// Every file under one folder, in the order met: used to copy or delete
/// folder trees (the automatic backup, the template folders).
class FolderListing {
public:
  explicit FolderListing(const std::atomic<bool>* stopRequest = nullptr) : m_stopRequest(stopRequest) {}

  /// Clears the listing and collects the files of `folder` (and of its
  /// subfolders, depth first as they are met, when `recurse` is set). Names
  /// that start with "." are skipped unless `skipDotNames` is off. Files must
  /// have a stamp of at least `oldestStamp` and, unless `newestStamp` is 0,
  /// below it. With an extension set only those extensions count; without
  /// one every file counts. Returns the number of files.
  int list(const std::string& folder, bool recurse, bool skipDotNames, std::uint32_t oldestStamp,
           std::uint32_t newestStamp, const ExtensionSet* extensions);

  int count() const { return static_cast<int>(m_entries.size()); }
  const std::vector<InventoryEntry>& entries() const { return m_entries; }
  const InventoryStats& stats() const { return m_stats; }
  /// The listed folder, ending in "/".
  const std::string& root() const { return m_root; }
  /// The path of an entry below the root, "" out of range. The entry itself
  /// (entries()) gives its stamp and size.
  std::string relativePath(int index) const;

  /// Name parts kept by displayNames.
  enum NameParts : unsigned { KeepFolder = 1, KeepStem = 2, KeepExtension = 4, KeepAll = 7 };
  /// The relative paths of all entries reduced to the parts asked for (0
  /// means all), as a list or choice box shows them.
  std::vector<std::string> displayNames(unsigned parts) const;

  /// Copies every listed file below `target`, keeping the relative paths
  /// (keepTree) or by name alone. The first failure stops and gives false;
  /// so does the stop request.
  bool copyAllTo(const std::string& target, bool overwrite, bool keepTree) const;
  /// Deletes every listed file; a link is removed, never what it points to.
  /// Errors are ignored; false only when stopped.
  bool deleteAll() const;

private:
  bool stopRequested() const {
    return m_stopRequest != nullptr && m_stopRequest->load(std::memory_order_relaxed);
  }

  const std::atomic<bool>* m_stopRequest;
  InventoryStats m_stats;
  std::vector<InventoryEntry> m_entries;
  std::string m_root;
};

} // namespace qvx
