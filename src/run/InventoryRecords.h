#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

/// Attribute bit of a directory entry.
inline constexpr std::uint32_t kDirectoryAttribute = 16;

/// One file (or folder) met by a walk.
struct InventoryEntry {
  std::string path;           ///< folder path, "/", name; empty: no file on this side
  std::uint32_t stamp = 0;    ///< last-write time as a minute stamp, in UTC
  std::uint32_t size = 0;     ///< size in bytes (low 32 bits)
  std::uint32_t attributes = 0; ///< kDirectoryAttribute for a folder

  bool present() const { return !path.empty(); }
  bool isDirectory() const { return (attributes & kDirectoryAttribute) != 0; }
  /// The text after the last "/".
  std::string_view name() const;
};

/// One row of the inventory: the current file and the old file of the same
/// relative path; at least one is present.
struct InventoryPair {
  InventoryEntry current;
  InventoryEntry old;
};

/// Counts, sizes and the date range of the files of one version.
struct InventoryStats {
  bool hasData = false;
  std::uint32_t newestStamp = 0;
  std::uint32_t oldestStamp = 0;
  std::uint32_t totalSize = 0; ///< wraps at 2^32
  std::uint32_t fileCount = 0;

  /// Counts one file in.
  void count(const InventoryEntry& entry);
  /// Adds another version's figures; a side without data changes nothing.
  void add(const InventoryStats& other);
};

/// Extensions without the dot, compared without regard to ASCII case.
using ExtensionSet = std::vector<std::string>;

/// The order of listings and of pairing: present before missing, folders
/// before files, shorter names first, then names compared ignoring ASCII case.
/// Negative, 0 or positive like strcmp.
int compareEntries(const InventoryEntry& a, const InventoryEntry& b);

/// Sorts entries by compareEntries, keeping the order of equal ones.
void sortEntries(std::vector<InventoryEntry>& entries);

} // namespace qvx
