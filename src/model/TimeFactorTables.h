#pragma once

#include <array>
#include <cstdint>

namespace qvx::factortables {

/// One row of a factor table: the choice index and the percentages it applies.
struct FactorRow {
    int index;
    std::uint32_t coding;
    std::uint32_t debugging;
    std::uint32_t testing;
};

/// Step 1: the base percentages of each quality guarantee; a higher guarantee costs more
/// debugging and testing. An index not listed gives 100, 100, 100.
inline constexpr std::array<FactorRow, 8> QualityGuarantee{{
    {0, 90, 15, 5},
    {1, 95, 30, 20},
    {2, 99, 80, 50},
    {3, 100, 100, 100},
    {4, 105, 120, 145},
    {5, 110, 160, 200},
    {6, 115, 200, 290},
    {7, 120, 210, 320},
}};

/// Step 2: multipliers of a less mature platform, applied to all three (x * p / 100, integer).
inline constexpr std::array<FactorRow, 7> PlatformMaturity{{
    {1, 115, 105, 105},
    {2, 165, 150, 105},
    {3, 220, 180, 105},
    {4, 180, 170, 120},
    {5, 235, 200, 120},
    {6, 205, 230, 165},
    {7, 260, 260, 165},
}};

/// Step 3: multipliers of poorer debugging tools, applied to debugging and testing only
/// (the coding column is 100 throughout).
inline constexpr std::array<FactorRow, 7> DebuggingTools{{
    {0, 100, 100, 100},
    {1, 100, 130, 120},
    {2, 100, 150, 125},
    {3, 100, 380, 130},
    {4, 100, 400, 135},
    {5, 100, 850, 450},
    {6, 100, 1100, 560},
}};

template <std::size_t N>
constexpr bool indicesAscendDistinct(const std::array<FactorRow, N>& rows)
{
    for (std::size_t i = 1; i < N; ++i)
        if (rows[i].index <= rows[i - 1].index)
            return false;
    return true;
}

template <std::size_t N>
constexpr bool codingUntouched(const std::array<FactorRow, N>& rows)
{
    for (const auto& row : rows)
        if (row.coding != 100)
            return false;
    return true;
}

static_assert(indicesAscendDistinct(QualityGuarantee) && indicesAscendDistinct(PlatformMaturity) &&
                  indicesAscendDistinct(DebuggingTools),
              "each choice index appears once, in ascending order");
static_assert(codingUntouched(DebuggingTools), "debugging tools never change coding time");

} // namespace qvx::factortables
