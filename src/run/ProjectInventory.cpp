/*
 * Gathers the project's source files by walking the project folder and the old-version folder side
 * by side, pairing entries of the same name folder by folder. It then serves those pairs and
 * copies one side's files elsewhere. build only appends pairs and adds to the running statistics,
 * so reset comes first for a fresh inventory. The shared stop request is polled while walking,
 * merging and copying.
 */
#include "run/ProjectInventory.h"

#include "run/FolderWalk.h"
#include "text/TextFile.h"

#include <array>
#include <string_view>

namespace qvx {

namespace {

constexpr std::array<std::string_view, 33> kInventoryExtensions = {
    "java", "jav", "j",     "cpp",  "cxx",   "cc",  "c",    "cs",   "jsl",  "js",   "jse",
    "ts",   "d",   "m",     "mm",   "uc",    "as",  "mxml", "xhtml", "html", "htm", "asp",
    "aspx", "asmx", "hta",  "php",  "php3",  "php4", "phtml", "mq4", "mq5",  "mqt",  "ino"};

// Merges two sorted lists by compareEntries: one result per name present on
// either side, in order.
template <typename Emit>
void mergeSorted(const std::vector<InventoryEntry>& current, const std::vector<InventoryEntry>& old,
                 const std::atomic<bool>* stopRequest, Emit emit) {
  std::size_t c = 0;
  std::size_t o = 0;
  // An entry with an empty path stands for the missing side of a pair.
  static const InventoryEntry none;
  while (c < current.size() || o < old.size()) {
    if (stopRequest != nullptr && stopRequest->load(std::memory_order_relaxed))
      return;
    // When one list is used up, 0 is only a placeholder and the tests below pick whichever list
    // still has entries. Example: current a, c and old b, c give (a, none), (none, b), (c, c).
    const int order = c < current.size() && o < old.size() ? compareEntries(current[c], old[o]) : 0;
    if (c < current.size() && o < old.size() && order == 0)
      emit(current[c++], old[o++]);
    else if (c < current.size() && (o == old.size() || order < 0))
      emit(current[c++], none);
    else
      emit(none, old[o++]);
  }
}

} // namespace

const ExtensionSet& inventoryExtensions() {
  static const ExtensionSet set(kInventoryExtensions.begin(), kInventoryExtensions.end());
  return set;
}

void ProjectInventory::reset() {
  m_pairs.clear();
  m_currentStats = InventoryStats();
  m_oldStats = InventoryStats();
}

int ProjectInventory::build(const std::string& projectFolder, const std::string& oldFolder,
                            const ExtensionSet& extensions) {
  m_projectFolder = projectFolder;
  m_oldFolder = oldFolder;
  // Pairs from earlier builds stay, so the count returned is the growth from this point.
  const std::size_t before = m_pairs.size();

  EntryFilter files;
  files.extensions = &extensions;
  EntryFilter folders;
  folders.files = false;
  folders.directories = true;

  // One level: the files of both folders, then their subfolders in order.
  // The subfolders wait on a stack of their own, deepest level on top, so a
  // deep tree cannot exhaust the call stack.
  struct Level {
    std::vector<std::pair<std::string, std::string>> subfolders; // current, old ("" for none)
    std::size_t next = 0;
  };
  const auto visit = [&](const std::string& current, const std::string& old) {
    Level level;
    // An empty side stays empty and is never read. This is how a folder present on one side only
    // is still walked, with its pairs missing the other side.
    const std::string cur = current.empty() ? current : withTrailingSlash(current);
    const std::string prev = old.empty() ? old : withTrailingSlash(old);
    std::vector<InventoryEntry> currentFiles, oldFiles;
    InventoryStats currentStats, oldStats;
    if (!cur.empty())
      readFolder(cur, files, m_stopRequest, currentFiles, &currentStats);
    if (!prev.empty())
      readFolder(prev, files, m_stopRequest, oldFiles, &oldStats);
    sortEntries(currentFiles);
    sortEntries(oldFiles);
    // A folder's file pairs are appended before any of its subfolders is visited, which gives the
    // depth-first order of the pairs.
    mergeSorted(currentFiles, oldFiles, m_stopRequest,
                [&](const InventoryEntry& c, const InventoryEntry& o) { m_pairs.push_back({c, o}); });
    m_currentStats.add(currentStats);
    m_oldStats.add(oldStats);

    std::vector<InventoryEntry> currentDirs, oldDirs;
    if (!cur.empty())
      readFolder(cur, folders, m_stopRequest, currentDirs, nullptr);
    if (!prev.empty())
      readFolder(prev, folders, m_stopRequest, oldDirs, nullptr);
    sortEntries(currentDirs);
    sortEntries(oldDirs);
    mergeSorted(currentDirs, oldDirs, m_stopRequest,
                [&](const InventoryEntry& c, const InventoryEntry& o) {
                  // A subfolder found on one side only carries an empty path for the other side.
                  level.subfolders.emplace_back(c.path, o.path);
                });
    return level;
  };

  std::vector<Level> stack;
  if (!projectFolder.empty() || !oldFolder.empty())
    stack.push_back(visit(projectFolder, oldFolder));
  // Each turn visits the next subfolder of the deepest level and pushes its level, and a finished
  // level is popped. A stop request ends the walk but keeps the pairs gathered so far.
  while (!stack.empty() && !stopRequested()) {
    Level& top = stack.back();
    if (top.next == top.subfolders.size()) {
      stack.pop_back();
      continue;
    }
    const auto [current, old] = top.subfolders[top.next++];
    stack.push_back(visit(current, old)); // `top` is not used past this point
  }
  return static_cast<int>(m_pairs.size() - before);
}

const InventoryPair* ProjectInventory::pair(int index) const {
  if (index < 0 || index >= pairCount())
    return nullptr;
  return &m_pairs[static_cast<std::size_t>(index)];
}

std::string ProjectInventory::currentPath(int index) const {
  const InventoryPair* p = pair(index);
  return p != nullptr ? p->current.path : std::string();
}

std::string ProjectInventory::oldPath(int index) const {
  const InventoryPair* p = pair(index);
  return p != nullptr ? p->old.path : std::string();
}

bool ProjectInventory::copyTree(Side side, const std::string& target, bool overwrite,
                                bool keepTree) const {
  const std::string root = withTrailingSlash(side == Side::Current ? m_projectFolder : m_oldFolder);
  const std::string base = withTrailingSlash(target);
  bool allCopied = true;
  for (const InventoryPair& p : m_pairs) {
    if (stopRequested())
      return false;
    const InventoryEntry& entry = side == Side::Current ? p.current : p.old;
    if (!entry.present())
      continue;
    // Only a path under the side's root can be made relative; otherwise, or without keepTree, the
    // file lands by name alone. Example: root /p/ and path /p/src/a.c give target/src/a.c with
    // keepTree and target/a.c without.
    const bool underRoot = entry.path.compare(0, root.size(), root) == 0;
    const std::string destination =
        base + (keepTree && underRoot ? entry.path.substr(root.size()) : std::string(entry.name()));
    // A failure marks the result false, but the loop goes on to the next file.
    if (!createFolderPath(folderOf(destination)) ||
        !copyRegularFile(entry.path, destination, overwrite))
      allCopied = false;
  }
  return allCopied;
}

} // namespace qvx
