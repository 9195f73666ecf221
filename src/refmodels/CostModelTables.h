#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qvx::costtables {

/// Coefficient A and exponent B of one model kind for the three modes (Organic, Semi-Detached,
/// Embedded). COCOMO II uses the same pair for every mode.
struct KindConstants {
    std::uint8_t kind;
    std::array<double, 3> a;
    std::array<double, 3> b;
};

inline constexpr std::array<KindConstants, 4> Constants{{
    {11, {3.2, 3.0, 2.8}, {1.05, 1.12, 1.2}},       // COCOMO 81 intermediate
    {12, {2.4, 3.0, 3.6}, {1.05, 1.12, 1.2}},       // COCOMO 81 basic
    {13, {2.94, 2.94, 2.94}, {0.91, 0.91, 0.91}},   // COCOMO II 2000
    {14, {3.4644, 3.97, 3.312}, {1.05, 1.12, 1.2}}, // REVIC 9.2
}};

/// A multiplier or scale-factor table indexed by rating level 1 (Extra Low) to 7 (Extra High).
using LevelTable = std::array<double, 7>;

// COCOMO 81 intermediate. RELY (Normal is 1.15) and TOOL at Extra Low are this system's own;
// the rest follows the published tables from Very Low upward.
inline constexpr LevelTable Cocomo81Rely{0.75, 0.88, 0.92, 1.15, 1.25, 1.40, 1.42};
inline constexpr LevelTable Cocomo81Cplx{0.70, 0.70, 0.85, 1.00, 1.15, 1.30, 1.65};
inline constexpr LevelTable Cocomo81Tool{1.28, 1.24, 1.10, 1.00, 0.91, 0.83, 0.83};

// REVIC 9.2 shares CPLX with COCOMO 81.
inline constexpr LevelTable RevicRely{0.75, 0.75, 0.88, 1.00, 1.15, 1.40, 1.40};
inline constexpr const LevelTable& RevicCplx = Cocomo81Cplx;
inline constexpr LevelTable RevicTool{1.24, 1.24, 1.10, 1.00, 0.91, 0.83, 0.73};

// COCOMO II 2000 effort multipliers: level 1 repeats level 2 (RELY has its own), level 7
// repeats level 6 except CPLX's published Extra High.
inline constexpr LevelTable CocomoIIRely{0.80, 0.82, 0.92, 1.00, 1.10, 1.26, 1.26};
inline constexpr LevelTable CocomoIICplx{0.73, 0.73, 0.87, 1.00, 1.17, 1.34, 1.74};
inline constexpr LevelTable CocomoIITool{1.17, 1.17, 1.09, 1.00, 0.90, 0.78, 0.78};
inline constexpr LevelTable CocomoIIPvol{0.87, 0.87, 0.87, 1.00, 1.15, 1.30, 1.30};

// COCOMO II 2000 scale factors.
inline constexpr LevelTable CocomoIIPrec{6.20, 6.20, 4.96, 3.72, 2.48, 1.24, 1.24};
inline constexpr LevelTable CocomoIIFlex{5.07, 5.07, 4.05, 3.04, 2.03, 1.01, 1.01};
inline constexpr LevelTable CocomoIIResl{7.07, 7.07, 5.65, 4.24, 2.83, 1.41, 1.41};
inline constexpr LevelTable CocomoIITeam{5.48, 5.48, 4.38, 3.29, 2.19, 1.10, 1.10};
inline constexpr LevelTable CocomoIIPmat{7.80, 7.80, 6.24, 4.68, 3.12, 1.56, 1.56};

/// REVIC phase shares in percent of the basic effort.
inline constexpr double RevicTestAndEvaluationPercent = 22.0;
inline constexpr double RevicRequirementsReviewPercent = 12.0;

/// Share of changed lines that counts as adapted code in an incremental estimate.
inline constexpr double RevicAdaptationShare = 0.3;
inline constexpr double DefaultAdaptationShare = 0.412;

/// Display names of rating levels, model kinds and modes. The basic COCOMO 81 kind prints as
/// empty text so that its model name disappears from reports.
struct TermName {
    unsigned code;
    std::u16string_view name;
};

inline constexpr std::array<TermName, 14> TermNames{{
    {1, u"Extra Low"},
    {2, u"Very Low"},
    {3, u"Low"},
    {4, u"Normal"},
    {5, u"High"},
    {6, u"Very High"},
    {7, u"Extra High"},
    {11, u"COCOMO 81"},
    {12, u""},
    {13, u"COCOMO II 2000"},
    {14, u"REVIC 9.2"},
    {21, u"Organic"},
    {22, u"Semi-Detached"},
    {23, u"Embedded"},
}};

constexpr bool isNonIncreasing(const LevelTable& t)
{
    for (std::size_t i = 1; i < t.size(); ++i)
        if (t[i] > t[i - 1])
            return false;
    return true;
}
constexpr bool isNonDecreasing(const LevelTable& t)
{
    for (std::size_t i = 1; i < t.size(); ++i)
        if (t[i] < t[i - 1])
            return false;
    return true;
}

static_assert(isNonDecreasing(Cocomo81Rely) && isNonDecreasing(Cocomo81Cplx) && isNonDecreasing(RevicRely) &&
                  isNonDecreasing(CocomoIIRely) && isNonDecreasing(CocomoIICplx) && isNonDecreasing(CocomoIIPvol),
              "a higher rating of reliability, complexity or volatility never lowers the effort");
static_assert(isNonIncreasing(Cocomo81Tool) && isNonIncreasing(RevicTool) && isNonIncreasing(CocomoIITool) &&
                  isNonIncreasing(CocomoIIPrec) && isNonIncreasing(CocomoIIFlex) && isNonIncreasing(CocomoIIResl) &&
                  isNonIncreasing(CocomoIITeam) && isNonIncreasing(CocomoIIPmat),
              "better tools and higher scale-factor ratings never raise the effort");

} // namespace qvx::costtables
