/*
 * Derives an entry's file name, accumulates counts, size totals and the stamp range of entries,
 * and orders entries for display. compareEntries sets the order and sortEntries applies it stably,
 * so entries it ranks equal keep their input order.
 */
#include "run/InventoryRecords.h"

#include <algorithm>

namespace qvx {

namespace {

unsigned char lowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

} // namespace

std::string_view InventoryEntry::name() const {
  const std::string_view p = path;
  const std::size_t slash = p.rfind('/');
  return slash == std::string_view::npos ? p : p.substr(slash + 1);
}

void InventoryStats::count(const InventoryEntry& entry) {
  // The first entry sets both stamp bounds directly rather than being compared with unset values.
  if (!hasData) {
    hasData = true;
    newestStamp = oldestStamp = entry.stamp;
    totalSize = entry.size;
    fileCount = 1;
    return;
  }
  newestStamp = std::max(newestStamp, entry.stamp);
  oldestStamp = std::min(oldestStamp, entry.stamp);
  totalSize += entry.size;
  ++fileCount;
}

void InventoryStats::add(const InventoryStats& other) {
  if (!other.hasData)
    return;
  if (!hasData) {
    *this = other;
    return;
  }
  newestStamp = std::max(newestStamp, other.newestStamp);
  oldestStamp = std::min(oldestStamp, other.oldestStamp);
  totalSize += other.totalSize;
  fileCount += other.fileCount;
}

int compareEntries(const InventoryEntry& a, const InventoryEntry& b) {
  if (a.present() != b.present())
    return a.present() ? -1 : 1;
  if (a.isDirectory() != b.isDirectory())
    return a.isDirectory() ? -1 : 1;
  const std::string_view na = a.name();
  const std::string_view nb = b.name();
  // Length decides before letters: "b.c" comes before "aa.c".
  if (na.size() != nb.size())
    return na.size() < nb.size() ? -1 : 1;
  for (std::size_t i = 0; i < na.size(); ++i) {
    // Returns the difference of the first unequal lowered bytes; names equal but for case compare
    // as 0.
    const int d = lowerAscii(static_cast<unsigned char>(na[i])) -
                  lowerAscii(static_cast<unsigned char>(nb[i]));
    if (d != 0)
      return d;
  }
  return 0;
}

void sortEntries(std::vector<InventoryEntry>& entries) {
  // A stable sort by this order gives exactly what an exchange sort of
  // neighbours gives, without its quadratic cost on large folders.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const InventoryEntry& a, const InventoryEntry& b) { return compareEntries(a, b) < 0; });
}

} // namespace qvx
