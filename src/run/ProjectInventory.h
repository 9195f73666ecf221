#pragma once

#include "run/InventoryRecords.h"

#include <atomic>
#include <string>
#include <vector>

namespace qvx {

/// The source files of the project, each paired with the file of the same
/// relative path in the old version (path components compared without regard
/// to ASCII case). Pairs come folder by folder, depth first, each folder's
/// files in listing order.
class ProjectInventory {
public:
  enum class Side { Current, Old };

  explicit ProjectInventory(const std::atomic<bool>* stopRequest = nullptr) : m_stopRequest(stopRequest) {}

  /// Clears both statistics and all pairs.
  void reset();

  /// Walks the project folder and the old-version folder ("" for none) and
  /// appends a pair per source file; files count when their extension is in
  /// the set. Names starting with "." are never entered. Returns the number of
  /// pairs added; when the stop request is set the walk ends and keeps what it
  /// gathered.
  int build(const std::string& projectFolder, const std::string& oldFolder,
            const ExtensionSet& extensions);

  int pairCount() const { return static_cast<int>(m_pairs.size()); }
  /// The pair at an index, or none out of range.
  const InventoryPair* pair(int index) const;
  const std::vector<InventoryPair>& pairs() const { return m_pairs; }
  /// The path of either side of a pair; "" when there is none.
  std::string currentPath(int index) const;
  std::string oldPath(int index) const;

  const InventoryStats& currentStats() const { return m_currentStats; }
  const InventoryStats& oldStats() const { return m_oldStats; }
  const std::string& projectFolder() const { return m_projectFolder; }
  const std::string& oldFolder() const { return m_oldFolder; }

  /// Copies the file of one side of every pair below `target`: by its path
  /// relative to that side's folder (keepTree) or by name alone. True only when
  /// every file was copied; a failed file does not stop the others, the stop
  /// request does (false).
  bool copyTree(Side side, const std::string& target, bool overwrite, bool keepTree) const;

private:
  bool stopRequested() const {
    return m_stopRequest != nullptr && m_stopRequest->load(std::memory_order_relaxed);
  }

  const std::atomic<bool>* m_stopRequest;
  std::vector<InventoryPair> m_pairs;
  InventoryStats m_currentStats;
  InventoryStats m_oldStats;
  std::string m_projectFolder;
  std::string m_oldFolder;
};

/// The extensions of the source files an inventory takes: the languages the
/// metering knows, without the C and C++ headers.
const ExtensionSet& inventoryExtensions();

} // namespace qvx
