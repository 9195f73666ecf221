/*
 * Sizes an analysis against the machine's memory and turns the outcome into the user's warning.
 * CheckMemory yields the verdict, the group size and the megabytes needed, and MemoryWarningText
 * and MemoryWarningTitle only read that result.
 */
#include "run/MemoryCheck.h"

#include <cstdio>

namespace qvx {

MemoryCheck CheckMemory(std::uint64_t fileCount, std::uint64_t totalPhysical, std::uint64_t freeSwap) {
  // Adding 5 before dividing by 10 rounds to the nearest unit: 16 gives 2, and 14 gives 1.
  const std::uint64_t reserve = (totalPhysical + 5) / 10;  // 10 percent, rounded
  const std::uint64_t usable = totalPhysical - reserve;
  const std::uint64_t available = usable + freeSwap;
  const std::uint64_t needed = kFixedAnalysisBytes + kBytesPerFile * fileCount;

  MemoryCheck check;
  // Example: a usable of 1,000,000,000 bytes leaves 989,474,240 after the fixed part, which holds
  // 29,277 files of 33,796 bytes.
  check.filesPerGroup = usable > kFixedAnalysisBytes ? (usable - kFixedAnalysisBytes) / kBytesPerFile : 0;
  // A usable at or below the fixed part gives 0, and raising it to 1 keeps the division below from
  // dividing by zero.
  if (check.filesPerGroup == 0) check.filesPerGroup = 1;
  check.groups = fileCount / check.filesPerGroup + 1;
  check.neededMegabytes = needed / 1048576;
  // LowMemory is tested first because available is usable plus free swap, so a need beyond it is
  // also beyond usable. When neither test holds, the verdict stays Enough.
  if (needed >= available)
    check.verdict = MemoryVerdict::LowMemory;
  else if (needed >= usable)
    check.verdict = MemoryVerdict::LowRam;
  return check;
}

std::string MemoryWarningText(const MemoryCheck& check) {
  const char* format =
      check.verdict == MemoryVerdict::LowMemory
          ? "System RAM and Page file are probably too small to analyze so many files at once, analysis "
            "will probably fail. It's recommended you analyze each group of %llu files separately (%llu "
            "groups), or run on a PC with at least %lluMB free RAM. Would you like to continue anyway?\r\n"
          : "System RAM is small so analysis may be very slow in the last half. It's recommended you "
            "analyze each group of %llu files separately (%llu groups), or run on a PC with at least "
            "%lluMB free RAM. Would you like to continue anyway?\r\n";
  char text[512];
  std::snprintf(text, sizeof text, format, static_cast<unsigned long long>(check.filesPerGroup),
                static_cast<unsigned long long>(check.groups),
                static_cast<unsigned long long>(check.neededMegabytes));
  return text;
}

const char* MemoryWarningTitle(MemoryVerdict verdict) {
  return verdict == MemoryVerdict::LowMemory ? "Low Memory Warning!" : "Low RAM Warning!";
}

}  // namespace qvx
