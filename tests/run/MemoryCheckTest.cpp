/*
 * Checks the estimate of whether analysing a given number of files fits into physical memory, and
 * how the project is split into groups when it does not. CheckMemory takes the file count,
 * physical bytes and swap bytes, and returns a verdict, the needed megabytes, the files per group
 * and the group count. MemoryWarningText and MemoryWarningTitle turn a result into the warning
 * shown to the user.
 */
#include "run/MemoryCheck.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

constexpr std::uint64_t kGiB = 1073741824;
constexpr std::uint64_t kMiB = 1048576;

TEST(MemoryCheck, ThousandFilesFitIntoOneGigabyte) {
  const MemoryCheck check = CheckMemory(1000, kGiB, kGiB);
  EXPECT_EQ(check.verdict, MemoryVerdict::Enough);
  // 10,525,760 + 1000 × 33,796 = 44,321,760 bytes, truncated to whole MiB (42).
  EXPECT_EQ(check.neededMegabytes, 44321760 / kMiB);
}

TEST(MemoryCheck, Verdicts) {
  // usable = 90 % of physical; needed = 10,525,760 + 33,796 per file.
  struct Case {
    std::uint64_t files, physical, swap;
    MemoryVerdict verdict;
  } cases[] = {
      {0, 100 * kMiB, 0, MemoryVerdict::Enough},
      {2000, 100 * kMiB, 0, MemoryVerdict::Enough},             // 78,117,760 needed, 94,371,840 usable
      {5000, 100 * kMiB, 0, MemoryVerdict::LowMemory},          // 179 MB needed, 90 MB usable, no swap
      {5000, 100 * kMiB, 50 * kMiB, MemoryVerdict::LowMemory},  // 140 MB available
      {5000, 100 * kMiB, 1 * kGiB, MemoryVerdict::LowRam},      // fits only with swap
      {5000, 8 * kGiB, 0, MemoryVerdict::Enough},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckMemory(c.files, c.physical, c.swap).verdict, c.verdict) << c.files << " files";
}

TEST(MemoryCheck, GroupsSplitTheProjectIntoWhatFits) {
  // usable 94,371,840 bytes: (94,371,840 - 10,525,760) / 33,796 = 2480 files per group.
  const MemoryCheck check = CheckMemory(5000, 100 * kMiB, 0);
  EXPECT_EQ(check.filesPerGroup, 2480u);
  EXPECT_EQ(check.groups, 3u);  // 5000 / 2480 + 1
  // 179,505,760 bytes divided by 1,048,576 truncates to 171, the figure quoted in the text.
  EXPECT_EQ(check.neededMegabytes, (10525760 + 33796ull * 5000) / kMiB);
  EXPECT_EQ(MemoryWarningText(check),
            "System RAM and Page file are probably too small to analyze so many files at once, analysis "
            "will probably fail. It's recommended you analyze each group of 2480 files separately (3 "
            "groups), or run on a PC with at least 171MB free RAM. Would you like to continue anyway?\r\n");
  EXPECT_STREQ(MemoryWarningTitle(check.verdict), "Low Memory Warning!");
}

TEST(MemoryCheck, TinyMachineStillGivesAtLeastOneFilePerGroup) {
  // 90 % of 8 MiB (7,549,747 bytes) is less than the fixed 10,525,760 bytes, so the per-file room
  // is negative. The group size is held at 1, and 10 / 1 + 1 gives 11 groups.
  const MemoryCheck check = CheckMemory(10, 8 * kMiB, 0);
  EXPECT_EQ(check.verdict, MemoryVerdict::LowMemory);
  EXPECT_EQ(check.filesPerGroup, 1u);
  EXPECT_EQ(check.groups, 11u);
}

}  // namespace
}  // namespace qvx
