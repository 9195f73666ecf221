#pragma once

#include <array>
#include <cstdint>

namespace qvx::weighttables {

/// Weights of one counter in tenths of a second per counted item: a count c with weight w
/// contributes c * w / 100 ticks (of ten seconds) before the factors.
struct WeightRow {
    unsigned slot; ///< CounterVector slot
    std::uint32_t coding;
    std::uint32_t debugging;
    std::uint32_t testing;
};

/// Every counter that carries time. Slots not listed (comment delimiters, lines, characters in
/// total, loop contents, markers, scope maxima) weigh nothing.
inline constexpr std::array<WeightRow, 31> Weights{{
    {0, 2, 0, 0},               // MLCOMMENTS
    {1, 2, 0, 0},               // SLCOMMENTS
    {2, 50, 0, 0},              // HQMLCOMMENTS
    {3, 50, 0, 0},              // HQSLCOMMENTS
    {6, 100, 20, 20},           // STRINGS
    {7, 600, 1900, 600},        // BRANCHES
    {8, 350, 270, 200},         // PARENTHESES
    {9, 300, 150, 200},         // CALLS
    {10, 1, 3, 2},              // COMMAS
    {11, 800, 400, 400},        // SCOPES
    {12, 5700, 7000, 4500},     // CONDITIONALS
    {13, 9000, 8000, 6500},     // LOOPS
    {14, 1650, 1000, 500},      // ARITHMETIC_OPERATIONS
    {15, 2800, 1400, 900},      // UNIQUE_CODE_WORDS
    {16, 350, 250, 200},        // CODE_WORDS
    {17, 1700, 1000, 500},      // BITWISE_OPERATIONS
    {18, 2200, 3600, 1600},     // CHECK_OPERATIONS
    {19, 170, 100, 10},         // MEMBER_ACCESSES
    {20, 300, 120, 100},        // ASSIGNMENTS
    {21, 150, 40, 10},          // NUMERIC_CONSTANTS
    {22, 470, 1900, 900},       // INDIRECTIONS
    {23, 9000, 11000, 10000},   // LOW_LEVEL_KEYWORDS
    {24, 9000, 11000, 11000},   // RESERVED
    {25, 2, 0, 0},              // CODE_CHARS
    {26, 1, 0, 0},              // MLCOMMENT_CHARS
    {27, 1, 0, 0},              // SLCOMMENT_CHARS
    {28, 4, 0, 0},              // MLCOMMENT_TEXT_CHARS
    {29, 4, 0, 0},              // HQSLCOMMENT_TEXT_CHARS
    {30, 4, 0, 0},              // STRING_CHARS
    {33, 30, 80, 0},            // LLOC
    {39, 1200, 100, 100},       // FILES
}};

constexpr bool slotsAscendBelowMaxima()
{
    for (std::size_t i = 0; i < Weights.size(); ++i) {
        if (Weights[i].slot >= 44)
            return false;
        if (i > 0 && Weights[i].slot <= Weights[i - 1].slot)
            return false;
    }
    return true;
}
static_assert(slotsAscendBelowMaxima(),
              "each weighted slot appears once; the scope maxima (44, 45) never carry time");

} // namespace qvx::weighttables
