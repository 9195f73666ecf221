/*
 * Collects the files of one folder tree into a flat list, then copies, deletes or names them. list
 * walks depth first with its own stack of frames, each holding one folder's entries as readFolder
 * returned them, so a subfolder's files come right where the subfolder sits in its parent's name
 * order. relativePath strips the stored root, and displayNames and copyAllTo build on it. Every
 * pass polls the optional stop flag.
 */
#include "run/FolderListing.h"

#include "run/FolderWalk.h"
#include "text/TextFile.h"

#include <unistd.h>

namespace qvx {

int FolderListing::list(const std::string& folder, bool recurse, bool skipDotNames,
                        std::uint32_t oldestStamp, std::uint32_t newestStamp,
                        const ExtensionSet* extensions) {
  m_entries.clear();
  m_stats = InventoryStats();
  m_root = withTrailingSlash(folder);

  EntryFilter filter;
  filter.directories = recurse;
  filter.dotNames = !skipDotNames;
  filter.noExtension = extensions == nullptr;
  filter.oldestStamp = oldestStamp;
  filter.newestStamp = newestStamp;
  filter.extensions = extensions;

  // Depth first with a stack of its own, so that no folder depth can exhaust
  // the call stack. A frame holds a folder's entries and the next one to visit.
  struct Frame {
    std::vector<InventoryEntry> entries;
    std::size_t next = 0;
  };
  std::vector<Frame> stack(1);
  readFolder(m_root, filter, m_stopRequest, stack.back().entries, nullptr);
  while (!stack.empty()) {
    Frame& top = stack.back();
    // A stop empties the stack frame by frame, so the listing keeps the files already gathered.
    if (top.next == top.entries.size() || stopRequested()) {
      stack.pop_back();
      continue;
    }
    InventoryEntry entry = std::move(top.entries[top.next++]);
    if (entry.isDirectory()) {
      Frame child;
      readFolder(withTrailingSlash(entry.path), filter, m_stopRequest, child.entries, nullptr);
      stack.push_back(std::move(child)); // `top` is not used past this point
      continue;
    }
    m_stats.count(entry);
    m_entries.push_back(std::move(entry));
  }
  return count();
}

std::string FolderListing::relativePath(int index) const {
  if (index < 0 || index >= count())
    return {};
  const std::string& path = m_entries[static_cast<std::size_t>(index)].path;
  return path.compare(0, m_root.size(), m_root) == 0 ? path.substr(m_root.size()) : path;
}

std::vector<std::string> FolderListing::displayNames(unsigned parts) const {
  if (parts == 0)
    parts = KeepAll;
  std::vector<std::string> names;
  for (int i = 0; i < count(); ++i) {
    const std::string relative = relativePath(i);
    const std::size_t slash = relative.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // A dot in a folder part is not an extension: for "src/a.b/readme" the dot lies before the
    // name start, so the stem is "readme" and the extension empty; for "src/main.cpp" the parts
    // are "src/", "main" and ".cpp", the dot kept with the extension.
    const std::size_t dot = relative.rfind('.');
    const std::size_t stemEnd = dot == std::string::npos || dot < nameStart ? relative.size() : dot;
    std::string name;
    if (parts & KeepFolder)
      name += relative.substr(0, nameStart);
    if (parts & KeepStem)
      name += relative.substr(nameStart, stemEnd - nameStart);
    if (parts & KeepExtension)
      name += relative.substr(stemEnd);
    names.push_back(std::move(name));
  }
  return names;
}

bool FolderListing::copyAllTo(const std::string& target, bool overwrite, bool keepTree) const {
  const std::string base = withTrailingSlash(target);
  for (int i = 0; i < count(); ++i) {
    if (stopRequested())
      return false;
    const InventoryEntry& entry = m_entries[static_cast<std::size_t>(i)];
    // By name alone, two files of the same name in different folders meet at one destination:
    // without overwrite the second copy fails and ends the loop.
    const std::string destination = base + (keepTree ? relativePath(i) : std::string(entry.name()));
    if (!createFolderPath(folderOf(destination)) ||
        !copyRegularFile(entry.path, destination, overwrite))
      return false;
  }
  return true;
}

bool FolderListing::deleteAll() const {
  for (const InventoryEntry& entry : m_entries) {
    if (stopRequested())
      return false;
    ::unlink(entry.path.c_str()); // removes a link itself; errors are ignored
  }
  return true;
}

} // namespace qvx
