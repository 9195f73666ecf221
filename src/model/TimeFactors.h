#pragma once

#include <cstdint>

namespace qvx {

/// The three percentage factors that scale coding, debugging and testing time (100 = unchanged).
struct TimeFactors {
    std::uint32_t Coding = 100;
    std::uint32_t Debugging = 100;
    std::uint32_t Testing = 100;

    friend bool operator==(const TimeFactors&, const TimeFactors&) = default;
};

/// The factors for the indices of the quality guarantee (q), platform maturity (m) and debugging
/// tools (t) choices. An index outside its table leaves that step neutral.
TimeFactors ComputeFactors(int qualityGuarantee, int platformMaturity, int debuggingTools);

} // namespace qvx
