#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qvx {

/// Memory figures of the machine, in bytes.
struct MemoryStatus {
    std::uint64_t totalPhysical = 0;
    std::uint64_t availablePhysical = 0;
    std::uint64_t totalSwap = 0;
    std::uint64_t freeSwap = 0;
};

/// Reads the figures from a text in the form of /proc/meminfo ("MemTotal:  16318412 kB").
/// Nothing when MemTotal or SwapFree is missing or malformed; MemAvailable and SwapTotal are
/// optional (0 when absent).
std::optional<MemoryStatus> parseMemoryInfo(std::string_view text);
/// The figures of this machine, from /proc/meminfo.
std::optional<MemoryStatus> readMemoryStatus();

}  // namespace qvx
