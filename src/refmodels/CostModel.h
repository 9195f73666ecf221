#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qvx {

/// Codes shared by rating levels, model kinds and development modes; printed by ModelTermName.
enum ModelTerm : std::uint8_t {
    RatingExtraLow = 1,
    RatingVeryLow = 2,
    RatingLow = 3,
    RatingNormal = 4,
    RatingHigh = 5,
    RatingVeryHigh = 6,
    RatingExtraHigh = 7,
    KindCocomo81 = 11,      ///< COCOMO 81 intermediate
    KindCocomo81Basic = 12, ///< COCOMO 81 basic (its name prints as empty text)
    KindCocomoII2000 = 13,
    KindRevic92 = 14,
    ModeOrganic = 21,
    ModeSemiDetached = 22,
    ModeEmbedded = 23,
};

/// Work minutes in a person-month when the caller gives none (152 hours).
inline constexpr std::uint32_t DefaultMinutesPerPersonMonth = 9120;

/// One instance of a parametric cost model: its ratings, constants and the effort it estimated.
/// A zero-filled instance is valid; InitModel prepares it for a kind.
struct CostModel {
    std::uint32_t MinutesPerPersonMonth = 0;
    std::uint8_t Kind = 0;
    std::uint8_t Mode = 0;
    std::uint32_t Size = 0; ///< logical lines fed to the model

    std::uint8_t RELY = 0;
    std::uint8_t CPLX = 0;
    std::uint8_t TOOL = 0;
    std::uint8_t PVOL = 0;
    double RelyMultiplier = 0;
    double CplxMultiplier = 0;
    double ToolMultiplier = 0;
    double PvolMultiplier = 0;

    std::uint8_t PREC = 0;
    std::uint8_t FLEX = 0;
    std::uint8_t RESL = 0;
    std::uint8_t TEAM = 0;
    std::uint8_t PMAT = 0;
    double PrecValue = 0;
    double FlexValue = 0;
    double TeamValue = 0;
    double ReslValue = 0;
    double PmatValue = 0;

    double TestAndEvaluationPercent = 0;
    double RequirementsReviewPercent = 0;
    double ScaleFactorSum = 0;
    double Eaf = 0;
    double CoefficientA = 0;
    double ExponentB = 0;
    double Exponent = 0;
    double EffectiveKdsi = 0;

    std::uint32_t Effort = 0; ///< minutes
    std::uint32_t BasicEffort = 0;
    std::uint32_t RequirementsReview = 0;
    std::uint32_t TestAndEvaluation = 0;
};

/// Zeroes every field, sets all nine ratings to Normal, the mode to Organic, the kind, and the
/// minutes per person-month (DefaultMinutesPerPersonMonth when 0).
void InitModel(CostModel& model, std::uint8_t kind, std::uint32_t minutesPerPersonMonth);

/// Fills the constants, multipliers and scale-factor values from the kind, mode and ratings.
/// Kind 12 sets only the constants; kinds outside 11 to 14 change nothing.
void SetMultipliers(CostModel& model);

/// Computes the effort in minutes for `size` logical lines with the multipliers already set.
/// Returns the effort (0 and nothing computed for an unknown kind).
std::uint32_t ComputeEffort(CostModel& model, std::uint32_t size);

/// SetMultipliers, then ComputeEffort.
std::uint32_t Estimate(CostModel& model, std::uint32_t size);

/// Estimates only the change: the effort of the whole size minus the effort of the unchanged
/// part (whole minus new minus the adapted share of the changed lines). When the new and adapted
/// lines exceed the whole size the incremental effort and size are 0.
std::uint32_t EstimateIncremental(CostModel& model, std::uint32_t wholeSize, std::uint32_t newSize,
                                  std::uint32_t changedSize);

/// The display text of a rating level, model kind or mode code; empty for any other code.
std::u16string_view ModelTermText(unsigned code);

/// Copies ModelTermText(code) into `out`; a null `out` is a no-op.
void ModelTermName(unsigned code, std::u16string* out);

} // namespace qvx
