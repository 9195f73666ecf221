/*
 * Checks how ProjectInventory walks a current and an old folder tree, keeps only source files,
 * pairs files by case-insensitive relative path and orders them: folder by folder depth first, and
 * within a folder by name length and then letters ignoring case. It also checks the per-side
 * statistics with minute stamps, copying one side to another folder, and stopping through a shared
 * atomic flag. FolderListing is the general listing: its filters for recursion, dot names,
 * extension and stamp range, plus its display names, copy and delete. Helpers set file times and
 * build folder chains too deep for long path strings.
 */
#include "run/FolderListing.h"
#include "run/FolderWalk.h"
#include "run/ProjectInventory.h"

#include "foundation/Stamps.h"
#include "metering/Language.h"
#include "text/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qvx {
namespace {

using testing::readBytesFrom;
using testing::TempFolder;
using testing::writeBytesTo;

// Sets both access and modification time to whole seconds; flag 0 follows a link to its target.
void setTime(const std::string& path, std::time_t seconds) {
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Paths relative to `root` of one side of every pair; "-" for a missing side.
std::vector<std::string> sidePaths(const ProjectInventory& inv, ProjectInventory::Side side,
                                   const std::string& root) {
  std::vector<std::string> out;
  for (int i = 0; i < inv.pairCount(); ++i) {
    const std::string path =
        side == ProjectInventory::Side::Current ? inv.currentPath(i) : inv.oldPath(i);
    // Drops the root and its separator: with root "/t/p", "/t/p/a/v.c" becomes "a/v.c".
    out.push_back(path.empty() ? "-" : path.substr(root.size() + 1));
  }
  return out;
}

using Names = std::vector<std::string>;

// Expected order: b.c (3 characters), then aa.c and Ab.c (4, "aa" before "ab" ignoring case),
// zz.c, aaa.c (5), B.java (6).
TEST(ProjectInventory, OrdersByLengthThenLettersIgnoringCase) {
  TempFolder dir;
  for (const char* name : {"Ab.c", "b.c", "aa.c", "aaa.c", "zz.c", "B.java"})
    writeBytesTo(dir / ("p/" + std::string(name)), "x");
  ProjectInventory inv;
  EXPECT_EQ(inv.build(dir / "p", "", inventoryExtensions()), 6);
  EXPECT_EQ(sidePaths(inv, ProjectInventory::Side::Current, dir / "p"),
            (Names{"b.c", "aa.c", "Ab.c", "zz.c", "aaa.c", "B.java"}));
  // No old folder was given, so every old side is empty.
  EXPECT_EQ(sidePaths(inv, ProjectInventory::Side::Old, dir / "p"), Names(6, "-"));
}

TEST(ProjectInventory, PairsByRelativePathIgnoringCase) {
  TempFolder dir;
  writeBytesTo(dir / "new/src/Main.CPP", "new");
  writeBytesTo(dir / "new/src/added.c", "a");
  writeBytesTo(dir / "old/SRC/main.cpp", "old!");
  writeBytesTo(dir / "old/SRC/gone.c", "gone!!");
  writeBytesTo(dir / "old/only/x.js", "x");
  ProjectInventory inv;
  // The return value is the number of pairs, not of files: 5 files give 4 pairs, since Main.CPP
  // and main.cpp form one pair.
  EXPECT_EQ(inv.build(dir / "new", dir / "old", inventoryExtensions()), 4);
  // The root has no files; then src (merged with SRC), then only.
  ASSERT_EQ(inv.pairCount(), 4);
  // Within the merged src folder the order is by name length: gone.c (6), added.c (7), Main.CPP
  // (8).
  EXPECT_EQ(inv.currentPath(0), "");
  EXPECT_EQ(inv.oldPath(0), dir / "old/SRC/gone.c");
  EXPECT_EQ(inv.currentPath(1), dir / "new/src/added.c");
  EXPECT_EQ(inv.oldPath(1), "");
  EXPECT_EQ(inv.currentPath(2), dir / "new/src/Main.CPP");
  EXPECT_EQ(inv.oldPath(2), dir / "old/SRC/main.cpp");
  EXPECT_EQ(inv.currentPath(3), "");
  EXPECT_EQ(inv.oldPath(3), dir / "old/only/x.js");
  // Indexes outside 0..3 give nullptr, and path queries out of range give an empty string.
  EXPECT_EQ(inv.pair(4), nullptr);
  EXPECT_EQ(inv.pair(-1), nullptr);
  EXPECT_EQ(inv.currentPath(9), "");

  // Each side is counted only in its own statistics.
  EXPECT_EQ(inv.currentStats().fileCount, 2u);
  // "new" (3) + "a" (1) bytes on the current side; "old!" (4) + "gone!!" (6) + "x" (1) gives 11 on
  // the old side.
  EXPECT_EQ(inv.currentStats().totalSize, 4u);
  EXPECT_EQ(inv.oldStats().fileCount, 3u);
  EXPECT_EQ(inv.oldStats().totalSize, 11u);
}

TEST(ProjectInventory, LeavesOutWhatIsNotSource) {
  TempFolder dir;
  // Left out: non-source extensions, no extension, an empty extension ("trail."), headers,
  // dot-named files, and anything under dot-named folders at any depth. kept.PHP shows the
  // extension match ignores case.
  for (const char* path : {"notes.txt", "Makefile", ".hidden.c", "header.h", "lib.hpp", "trail.",
                           ".git/x.c", ".Previous/y.c", "sub/.QVXReports/z.c"})
    writeBytesTo(dir / ("p/" + std::string(path)), "x");
  writeBytesTo(dir / "p/sub/kept.PHP", "x");
  ProjectInventory inv;
  EXPECT_EQ(inv.build(dir / "p", "", inventoryExtensions()), 1);
  EXPECT_EQ(inv.currentPath(0), dir / "p/sub/kept.PHP");
}

TEST(ProjectInventory, EmptyAndMissingFolders) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "empty");
  ProjectInventory inv;
  // An absent old folder is not an error; it just contributes nothing, and both sides report no
  // data.
  EXPECT_EQ(inv.build(dir / "empty", dir / "absent", inventoryExtensions()), 0);
  EXPECT_FALSE(inv.currentStats().hasData);
  EXPECT_FALSE(inv.oldStats().hasData);
  EXPECT_EQ(inv.build("", "", inventoryExtensions()), 0);
}

TEST(ProjectInventory, WalksDepthFirstFolderByFolder) {
  TempFolder dir;
  for (const char* path : {"p/z.c", "p/bb/y.c", "p/a/x.c", "p/a/deep/w.c", "p/a/v.c"})
    writeBytesTo(dir / path, "x");
  ProjectInventory inv;
  inv.build(dir / "p", "", inventoryExtensions());
  // A folder's own files come before its subfolders: z.c first, then a's files, then a/deep, then
  // bb, with "a" ahead of "bb".
  EXPECT_EQ(sidePaths(inv, ProjectInventory::Side::Current, dir / "p"),
            (Names{"z.c", "a/v.c", "a/x.c", "a/deep/w.c", "bb/y.c"}));
}

TEST(ProjectInventory, StatisticsTakeStampsSizesAndCounts) {
  TempFolder dir;
  writeBytesTo(dir / "p/a.c", "12345");
  writeBytesTo(dir / "p/s/b.c", "123");
  writeBytesTo(dir / "q/a.c", "1");
  setTime(dir / "p/a.c", 1'700'000'000);
  setTime(dir / "p/s/b.c", 1'600'000'059);
  setTime(dir / "q/a.c", 1'650'000'000);
  ProjectInventory inv;
  inv.build(dir / "p", dir / "q", inventoryExtensions());
  const InventoryStats& s = inv.currentStats();
  EXPECT_TRUE(s.hasData);
  EXPECT_EQ(s.fileCount, 2u);
  // 5 + 3 bytes; the stamps take the newest and oldest file time of the current side only.
  EXPECT_EQ(s.totalSize, 8u);
  EXPECT_EQ(s.newestStamp, stampFromFileTime(1'700'000'000));
  EXPECT_EQ(s.oldestStamp, stampFromFileTime(1'600'000'059));
  // The old side has one file, so its newest and oldest stamps are the same.
  EXPECT_EQ(inv.oldStats().newestStamp, inv.oldStats().oldestStamp);
  // Minute stamps: the difference of two stamps is the time between in minutes.
  EXPECT_EQ(stampFromFileTime(1'600'000'059) - stampFromFileTime(1'599'999'960), 1u);
  EXPECT_EQ(stampFromFileTime(86'400) - stampFromFileTime(0), 1440u);
  EXPECT_EQ(inv.pair(0)->current.size, 5u);
  EXPECT_EQ(inv.pair(0)->current.stamp, stampFromFileTime(1'700'000'000));
}

TEST(ProjectInventory, StopRequestKeepsWhatWasGathered) {
  TempFolder dir;
  writeBytesTo(dir / "p/a.c", "x");
  writeBytesTo(dir / "q/b.c", "x");
  std::atomic<bool> stop{false};
  ProjectInventory inv(&stop);
  ASSERT_EQ(inv.build(dir / "p", "", inventoryExtensions()), 1);
  stop = true;
  // Once the flag is set, build returns 0 and the pair from the earlier build is still there.
  EXPECT_EQ(inv.build(dir / "q", "", inventoryExtensions()), 0);
  EXPECT_EQ(inv.pairCount(), 1);
  // copyTree also checks the flag and fails.
  EXPECT_FALSE(inv.copyTree(ProjectInventory::Side::Current, dir / "copy", true, true));
  // reset() is what clears the pairs and the statistics.
  inv.reset();
  EXPECT_EQ(inv.pairCount(), 0);
  EXPECT_FALSE(inv.currentStats().hasData);
}

// Links and special files: the walk ends, stays inside the project and
// does not wait on a pipe.
TEST(ProjectInventory, LinksLoopsAndPipesCannotTrapTheWalk) {
  TempFolder dir;
  writeBytesTo(dir / "p/real.c", "x");
  writeBytesTo(dir / "outside/secret.c", "x");
  writeBytesTo(dir / "outside/shared.c", "x");
  // Set up: a link back to p (a loop), a folder link leaving p, a file link, a dangling link, and
  // a pipe named like a source file.
  ASSERT_EQ(::symlink((dir / "p").c_str(), (dir / "p/loop").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "outside").c_str(), (dir / "p/out").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "outside/shared.c").c_str(), (dir / "p/linked.c").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "nowhere.c").c_str(), (dir / "p/dangling.c").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir / "p/x.c").c_str(), 0600), 0);
  ProjectInventory inv;
  // Only real.c and the file link linked.c count; folder links are not entered, and the dangling
  // link and the pipe are skipped. real.c (6) comes before linked.c (8) by name length.
  EXPECT_EQ(inv.build(dir / "p", "", inventoryExtensions()), 2);
  EXPECT_EQ(sidePaths(inv, ProjectInventory::Side::Current, dir / "p"), (Names{"real.c", "linked.c"}));

  FolderListing listing;
  // FolderListing skips the same entries.
  EXPECT_EQ(listing.list(dir / "p", true, true, 0, 0, nullptr), 2);
}

// Builds and removes the chain with short relative paths: long paths make
// every call walk the whole chain again.
void makeChain(const std::string& top, int depth, const char* fileAtBottom) {
  // Each level is opened relative to the previous descriptor with the short name "d", and the old
  // descriptor is closed once the next is open.
  int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  for (int i = 0; i < depth; ++i) {
    ASSERT_EQ(::mkdirat(fd, "d", 0700), 0);
    const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
    ::close(fd);
    ASSERT_GE(next, 0);
    fd = next;
  }
  ::close(::openat(fd, fileAtBottom, O_CREAT | O_WRONLY, 0600));
  ::close(fd);
}

void removeChain(const std::string& top, const char* fileAtBottom) {
  // Lift the chain one level at a time: top/d/d becomes top/d.
  const std::string d = top + "/d", dd = top + "/d/d", lifted = top + "/lifted";
  // Each pass moves top/d/d up to top/lifted, removes the now childless top/d (its file only
  // exists at the bottom), and renames lifted back to top/d. The chain shrinks by one level with
  // short paths, and the loop ends when top/d has no d inside.
  while (::rename(dd.c_str(), lifted.c_str()) == 0) {
    ::unlinkat(AT_FDCWD, (d + "/" + fileAtBottom).c_str(), 0);
    ::rmdir(d.c_str());
    ::rename(lifted.c_str(), d.c_str());
  }
  ::unlink((d + "/" + fileAtBottom).c_str());
  ::rmdir(d.c_str());
}

TEST(ProjectInventory, DeepFolderChainIsWalked) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "p");
  // 1000 levels give a path of over 2000 characters below p.
  makeChain(dir / "p", 1000, "bottom.c");
  std::string bottom = dir / "p";
  for (int i = 0; i < 1000; ++i)
    bottom += "/d";
  bottom += "/bottom.c";
  ProjectInventory inv;
  ASSERT_EQ(inv.build(dir / "p", "", inventoryExtensions()), 1);
  EXPECT_EQ(inv.currentPath(0), bottom);
  FolderListing listing;
  EXPECT_EQ(listing.list(dir / "p", true, true, 0, 0, nullptr), 1);
  // Leaves p empty so the temporary folder can be removed.
  removeChain(dir / "p", "bottom.c");
  EXPECT_TRUE(std::filesystem::is_empty(dir / "p"));
}

TEST(ProjectInventory, CopyTreeKeepsRelativePathsOfEitherSide) {
  TempFolder dir;
  writeBytesTo(dir / "p/a.c", "current a");
  writeBytesTo(dir / "p/s/b.c", "current b");
  writeBytesTo(dir / "q/s/b.c", "old b");
  setTime(dir / "p/s/b.c", 1'600'000'000);
  ProjectInventory inv;
  inv.build(dir / "p", dir / "q", inventoryExtensions());

  // The third argument allows overwriting, and the fourth keeps the relative folders; with both
  // false below, files land flat in the destination.
  ASSERT_TRUE(inv.copyTree(ProjectInventory::Side::Current, dir / "backup", true, true));
  EXPECT_EQ(readBytesFrom(dir / "backup/a.c"), "current a");
  EXPECT_EQ(readBytesFrom(dir / "backup/s/b.c"), "current b");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "backup/s/b.c").c_str(), &st), 0);
  // The modification time of the copy keeps the source's seconds.
  EXPECT_EQ(st.st_mtim.tv_sec, 1'600'000'000); // the copy keeps the file time

  ASSERT_TRUE(inv.copyTree(ProjectInventory::Side::Old, dir / "flat", false, false));
  EXPECT_EQ(readBytesFrom(dir / "flat/b.c"), "old b");
  // The old side has no a.c, so only its b.c is copied.
  EXPECT_FALSE(std::filesystem::exists(dir / "flat/a.c"));

  // Without overwrite an existing file fails, the others are still copied.
  writeBytesTo(dir / "again/a.c", "keep");
  // Unlike FolderListing::copyAllTo, a refused file does not stop the copy: a.c keeps "keep" and
  // s/b.c is still written.
  EXPECT_FALSE(inv.copyTree(ProjectInventory::Side::Current, dir / "again", false, true));
  EXPECT_EQ(readBytesFrom(dir / "again/a.c"), "keep");
  EXPECT_EQ(readBytesFrom(dir / "again/s/b.c"), "current b");
}

TEST(ProjectInventory, OverwriteReplacesALinkInsteadOfWritingThroughIt) {
  TempFolder dir;
  writeBytesTo(dir / "p/a.c", "new");
  writeBytesTo(dir / "victim.c", "untouched");
  std::filesystem::create_directories(dir / "backup");
  // The destination holds a link to a file outside the backup folder.
  ASSERT_EQ(::symlink((dir / "victim.c").c_str(), (dir / "backup/a.c").c_str()), 0);
  ProjectInventory inv;
  inv.build(dir / "p", "", inventoryExtensions());
  ASSERT_TRUE(inv.copyTree(ProjectInventory::Side::Current, dir / "backup", true, true));
  EXPECT_EQ(readBytesFrom(dir / "victim.c"), "untouched");
  EXPECT_EQ(readBytesFrom(dir / "backup/a.c"), "new");
  // The link itself was replaced by a regular file holding the new contents.
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "backup/a.c"));
}

TEST(ProjectInventory, ExtensionsAreSourceLanguagesWithoutHeaders) {
  // Every extension must map to a known language that is not a C header.
  EXPECT_EQ(inventoryExtensions().size(), 33u);
  for (const std::string& e : inventoryExtensions()) {
    const LanguageType language = LanguageOfPath("x." + e);
    EXPECT_NE(language, LanguageType::Unknown) << e;
    EXPECT_NE(language, LanguageType::CHeader) << e;
  }
}

TEST(FolderListing, ListsInOrderMetWithFilters) {
  TempFolder dir;
  for (const char* path : {"t/b.htm", "t/a/z.txt", "t/a/y.CSV", "t/Makefile", "t/.dot/h.htm", "t/.x"})
    writeBytesTo(dir / path, "data");
  setTime(dir / "t/b.htm", 1'000'000'000);
  FolderListing listing;
  // The dot-named file .x and the .dot folder are skipped, giving 4 of the 6 files. In the
  // expected list b.htm comes after the a folder's files, unlike the inventory walk.
  EXPECT_EQ(listing.list(dir / "t", true, true, 0, 0, nullptr), 4);
  // The root is kept with a trailing slash.
  EXPECT_EQ(listing.root(), dir / "t/");
  Names relative;
  for (int i = 0; i < listing.count(); ++i)
    relative.push_back(listing.relativePath(i));
  EXPECT_EQ(relative, (Names{"Makefile", "a/y.CSV", "a/z.txt", "b.htm"}));
  EXPECT_EQ(listing.stats().fileCount, 4u);
  // 4 files of the 4-byte "data".
  EXPECT_EQ(listing.stats().totalSize, 16u);
  EXPECT_EQ(listing.relativePath(4), "");

  // The root gets the trailing slash here, and only Makefile and b.htm are at top level.
  EXPECT_EQ(listing.list(dir / "t/", false, true, 0, 0, nullptr), 2); // no recursion
  EXPECT_EQ(listing.list(dir / "t", true, false, 0, 0, nullptr), 6);  // dot names too
  const ExtensionSet csv = {"csv"};
  // The lower-case set entry matches y.CSV, so extension matching ignores case.
  EXPECT_EQ(listing.list(dir / "t", true, true, 0, 0, &csv), 1);
  // Dates: at least the oldest stamp, below the newest one.
  const std::uint32_t stamp = stampFromFileTime(1'000'000'000);
  // Only b.htm has the old time; the other files carry their write time. An upper bound of stamp +
  // 1 keeps just b.htm, while the bound stamp itself excludes it, so the upper bound is exclusive.
  // A lower bound of stamp + 1 keeps the other 3, and 0 means no bound.
  EXPECT_EQ(listing.list(dir / "t", true, true, 0, stamp + 1, nullptr), 1);
  EXPECT_EQ(listing.list(dir / "t", true, true, 0, stamp, nullptr), 0);
  EXPECT_EQ(listing.list(dir / "t", true, true, stamp + 1, 0, nullptr), 3);
}

TEST(FolderListing, DisplayNamesKeepTheAskedParts) {
  TempFolder dir;
  writeBytesTo(dir / "t/sub.d/name.ext", "x");
  FolderListing listing;
  listing.list(dir / "t", true, true, 0, 0, nullptr);
  struct Case {
    unsigned parts;
    const char* name;
  };
  // 0 gives the whole relative path. The flags select folder, stem and extension, and the dot in
  // "sub.d" is not taken as the extension.
  for (const Case& c : {Case{0, "sub.d/name.ext"}, Case{FolderListing::KeepStem, "name"},
                        Case{FolderListing::KeepStem | FolderListing::KeepExtension, "name.ext"},
                        Case{FolderListing::KeepFolder | FolderListing::KeepStem, "sub.d/name"}})
    EXPECT_EQ(listing.displayNames(c.parts), Names{c.name}) << c.parts;
}

TEST(FolderListing, CopyAllToStopsAtTheFirstFailure) {
  TempFolder dir;
  writeBytesTo(dir / "t/a.txt", "a");
  writeBytesTo(dir / "t/s/b.txt", "b");
  FolderListing listing;
  listing.list(dir / "t", true, true, 0, 0, nullptr);
  // Arguments are destination, overwrite, keep folders.
  ASSERT_TRUE(listing.copyAllTo(dir / "copy", false, true));
  EXPECT_EQ(readBytesFrom(dir / "copy/s/b.txt"), "b");
  ASSERT_TRUE(listing.copyAllTo(dir / "flat/", false, false));
  EXPECT_EQ(readBytesFrom(dir / "flat/b.txt"), "b");

  writeBytesTo(dir / "busy/a.txt", "old");
  // a.txt is copied first and already exists; without overwrite the copy ends there, so s/b.txt is
  // never written.
  EXPECT_FALSE(listing.copyAllTo(dir / "busy", false, true));
  EXPECT_FALSE(std::filesystem::exists(dir / "busy/s/b.txt"));
  EXPECT_TRUE(listing.copyAllTo(dir / "busy", true, true));
  EXPECT_EQ(readBytesFrom(dir / "busy/a.txt"), "a");
}

TEST(FolderListing, DeleteAllRemovesLinksNotTheirTargets) {
  TempFolder dir;
  writeBytesTo(dir / "b/a.c", "x");
  writeBytesTo(dir / "b/s/b.c", "x");
  writeBytesTo(dir / "target.c", "keep");
  ASSERT_EQ(::symlink((dir / "target.c").c_str(), (dir / "b/link.c").c_str()), 0);
  FolderListing listing;
  // The file link counts as one of the 3 entries.
  ASSERT_EQ(listing.list(dir / "b", true, true, 0, 0, nullptr), 3);
  EXPECT_TRUE(listing.deleteAll());
  EXPECT_FALSE(std::filesystem::exists(dir / "b/a.c"));
  // is_symlink, since exists() would follow the link to the surviving target.
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "b/link.c"));
  EXPECT_EQ(readBytesFrom(dir / "target.c"), "keep");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "b/s")); // folders stay
}

TEST(FolderListing, StopRequestStopsListingCopyingAndDeleting) {
  TempFolder dir;
  writeBytesTo(dir / "t/a.txt", "a");
  std::atomic<bool> stop{false};
  FolderListing listing(&stop);
  ASSERT_EQ(listing.list(dir / "t", true, true, 0, 0, nullptr), 1);
  stop = true;
  // Copy and delete both check the flag before doing anything, so the listed file survives and a
  // new listing finds nothing.
  EXPECT_FALSE(listing.copyAllTo(dir / "copy", true, true));
  EXPECT_FALSE(listing.deleteAll());
  EXPECT_TRUE(std::filesystem::exists(dir / "t/a.txt"));
  EXPECT_EQ(listing.list(dir / "t", true, true, 0, 0, nullptr), 0);
}

} // namespace
} // namespace qvx
