#pragma once
/// The memory check made before an analysis: every FileRecord stays in memory until the next
/// full analysis, so a project with very many files may not fit.

#include <cstdint>
#include <string>

namespace qvx {

/// Bytes budgeted for one analysed file (one FileRecord) and for the analysis itself.
inline constexpr std::uint64_t kBytesPerFile = 33796;
inline constexpr std::uint64_t kFixedAnalysisBytes = 10525760;

enum class MemoryVerdict { Enough, LowRam, LowMemory };

struct MemoryCheck {
  MemoryVerdict verdict = MemoryVerdict::Enough;
  std::uint64_t filesPerGroup = 1;  ///< files to analyse at a time so that they fit
  std::uint64_t groups = 1;         ///< groups of that size the project splits into
  std::uint64_t neededMegabytes = 0;
};

/// Checks `fileCount` files against the machine: 10 % of the physical memory is kept in reserve;
/// what is needed beyond the rest (usable) slows the run, beyond usable plus free swap it fails.
MemoryCheck CheckMemory(std::uint64_t fileCount, std::uint64_t totalPhysical, std::uint64_t freeSwap);

/// The question asked for a verdict other than Enough ("... Would you like to continue anyway?").
std::string MemoryWarningText(const MemoryCheck& check);
/// "Low Memory Warning!" or "Low RAM Warning!".
const char* MemoryWarningTitle(MemoryVerdict verdict);

}  // namespace qvx
