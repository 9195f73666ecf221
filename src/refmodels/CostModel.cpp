/*
 * Computes software effort estimates in minutes with the model that CostModel::Kind selects.
 * InitModel resets a model to normal ratings, SetMultipliers copies coefficients and
 * rating-dependent factors from the costtables tables, and ComputeEffort applies the formula of
 * the kind to a size in lines. Estimate runs the last two in that order. EstimateIncremental
 * estimates a change as the difference between the estimates for the whole size and for its
 * unchanged part.
 */
#include "refmodels/CostModel.h"

#include "refmodels/CostModelTables.h"

#include "foundation/Arithmetic.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace qvx {
namespace {

/// Rounds half away from zero and stores the result as an effort in minutes. Efforts are never
/// negative; a value beyond the 32-bit range (a size of tens of millions of lines) saturates.
std::uint32_t roundMinutes(double value)
{
    // The negated comparison also catches NaN, so both NaN and negative values give 0.
    if (!(value > 0))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(roundHalfAway(value));
}

/// Sets `field` from the table when `level` is a rating level 1 to 7; any other level keeps it.
void pick(double& field, const costtables::LevelTable& table, std::uint8_t level)
{
    // Levels are 1-based into the table, so level 3 reads table[2]. A level of 0, or one beyond
    // the table, keeps the value already in field.
    if (level >= 1 && level <= table.size())
        field = table[level - 1];
}

void setConstants(CostModel& model)
{
    // Mode indexes the per-mode a and b arrays counting from ModeOrganic. An out-of-range mode, or
    // a kind without a row, leaves CoefficientA and ExponentB unchanged.
    if (model.Mode < ModeOrganic || model.Mode > ModeEmbedded)
        return;
    for (const auto& row : costtables::Constants) {
        if (row.kind != model.Kind)
            continue;
        model.CoefficientA = row.a[model.Mode - ModeOrganic];
        model.ExponentB = row.b[model.Mode - ModeOrganic];
        return;
    }
}

} // namespace

void InitModel(CostModel& model, std::uint8_t kind, std::uint32_t minutesPerPersonMonth)
{
    // Every field is reset first, so multipliers, constants and results from an earlier use do not
    // leak into the next estimate.
    model = CostModel{};
    model.RELY = model.CPLX = model.TOOL = model.PVOL = RatingNormal;
    model.PREC = model.FLEX = model.RESL = model.TEAM = model.PMAT = RatingNormal;
    model.Kind = kind;
    model.Mode = ModeOrganic;
    // A value of 0 minutes per person-month would make every effort 0, so 0 selects the default
    // instead.
    model.MinutesPerPersonMonth = minutesPerPersonMonth != 0 ? minutesPerPersonMonth : DefaultMinutesPerPersonMonth;
}

// Must run after the ratings, Mode or Kind change and before ComputeEffort, which reads only the
// stored multipliers and constants. Estimate calls both in that order.
void SetMultipliers(CostModel& model)
{
    using namespace costtables;
    switch (model.Kind) {
    case KindCocomo81:
        setConstants(model);
        pick(model.RelyMultiplier, Cocomo81Rely, model.RELY);
        pick(model.CplxMultiplier, Cocomo81Cplx, model.CPLX);
        pick(model.ToolMultiplier, Cocomo81Tool, model.TOOL);
        return;
    // The basic kind uses only CoefficientA and ExponentB, with no rating multipliers.
    case KindCocomo81Basic:
        setConstants(model);
        return;
    case KindCocomoII2000:
        setConstants(model);
        pick(model.RelyMultiplier, CocomoIIRely, model.RELY);
        pick(model.CplxMultiplier, CocomoIICplx, model.CPLX);
        pick(model.ToolMultiplier, CocomoIITool, model.TOOL);
        pick(model.PvolMultiplier, CocomoIIPvol, model.PVOL);
        pick(model.PrecValue, CocomoIIPrec, model.PREC);
        pick(model.FlexValue, CocomoIIFlex, model.FLEX);
        pick(model.ReslValue, CocomoIIResl, model.RESL);
        pick(model.TeamValue, CocomoIITeam, model.TEAM);
        pick(model.PmatValue, CocomoIIPmat, model.PMAT);
        return;
    case KindRevic92:
        setConstants(model);
        pick(model.RelyMultiplier, RevicRely, model.RELY);
        pick(model.CplxMultiplier, RevicCplx, model.CPLX);
        pick(model.ToolMultiplier, RevicTool, model.TOOL);
        // Only this kind sets the two percentages that ComputeEffort adds on top of the basic
        // effort.
        model.TestAndEvaluationPercent = RevicTestAndEvaluationPercent;
        model.RequirementsReviewPercent = RevicRequirementsReviewPercent;
        return;
    default:
        return;
    }
}

std::uint32_t ComputeEffort(CostModel& model, std::uint32_t size)
{
    model.Size = size;
    // Size is counted in lines while the formulas take thousands, so 25000 lines give 25.0.
    model.EffectiveKdsi = size * 0.001;
    const double k = model.EffectiveKdsi;
    const double a = model.CoefficientA;
    const double b = model.ExponentB;
    const double minutes = model.MinutesPerPersonMonth;

    switch (model.Kind) {
    case KindCocomo81:
        model.Eaf = model.ToolMultiplier * model.CplxMultiplier * model.RelyMultiplier;
        model.Effort = roundMinutes(minutes * (a * std::pow(k, b) * model.Eaf));
        break;
    case KindCocomo81Basic:
        model.Effort = roundMinutes(minutes * (a * std::pow(k, b)));
        break;
    case KindCocomoII2000:
        model.ScaleFactorSum =
            model.PmatValue + model.ReslValue + model.TeamValue + model.FlexValue + model.PrecValue;
        model.Eaf = model.RelyMultiplier * model.CplxMultiplier * model.ToolMultiplier * model.PvolMultiplier;
        // The scale factors add to the exponent in hundredths: a sum of 20 raises b by 0.2.
        model.Exponent = b + 0.01 * model.ScaleFactorSum;
        model.Effort = roundMinutes(minutes * (a * std::pow(k, model.Exponent) * model.Eaf));
        break;
    case KindRevic92:
        model.Eaf = model.ToolMultiplier * model.CplxMultiplier * model.RelyMultiplier;
        // For this kind each part is rounded separately, so Effort is the sum of three rounded
        // minute counts.
        model.BasicEffort = roundMinutes(a * std::pow(k, b) * model.Eaf * minutes);
        model.RequirementsReview = roundMinutes(model.RequirementsReviewPercent * model.BasicEffort * 0.01);
        model.TestAndEvaluation = roundMinutes(model.TestAndEvaluationPercent * model.BasicEffort * 0.01);
        model.Effort = model.BasicEffort + model.RequirementsReview + model.TestAndEvaluation;
        // Returns before the reset below so the three parts of this kind stay set.
        return model.Effort;
    default:
        // An unknown kind keeps the previous Effort but still records the new Size and
        // EffectiveKdsi.
        return model.Effort;
    }
    // The other kinds clear these parts, so they cannot keep figures from an earlier estimate of
    // the Revic kind.
    model.BasicEffort = model.RequirementsReview = model.TestAndEvaluation = 0;
    return model.Effort;
}

std::uint32_t Estimate(CostModel& model, std::uint32_t size)
{
    SetMultipliers(model);
    return ComputeEffort(model, size);
}

std::uint32_t EstimateIncremental(CostModel& model, std::uint32_t wholeSize, std::uint32_t newSize,
                                  std::uint32_t changedSize)
{
    const double share =
        model.Kind == KindRevic92 ? costtables::RevicAdaptationShare : costtables::DefaultAdaptationShare;
    // For example, a whole of 10000 lines with 2000 new and 500 adapted leaves 7500 unchanged. The
    // result is then effort(10000) minus effort(7500), with Size 2500.
    const std::int64_t adapted = roundHalfAway(share * changedSize);
    const std::int64_t unchanged = std::int64_t{wholeSize} - adapted - std::int64_t{newSize};

    if (unchanged < 0) {
        // The new and adapted lines exceed the whole: there is no unchanged part to subtract
        // from, and nothing sound to estimate, so the change counts as no effort.
        Estimate(model, wholeSize);
        // The Estimate above still brings the multipliers and constants up to date before every
        // result field is zeroed.
        model.Effort = model.BasicEffort = model.RequirementsReview = model.TestAndEvaluation = 0;
        model.Size = 0;
        model.EffectiveKdsi = 0;
        return 0;
    }

    Estimate(model, static_cast<std::uint32_t>(unchanged));
    // The unchanged-part estimate is set aside because the second Estimate overwrites every result
    // field.
    const CostModel kept = model;
    Estimate(model, wholeSize);

    // The subtraction stops at 0, so no field wraps when a part's rounded effort exceeds the
    // whole's.
    auto less = [](std::uint32_t whole, std::uint32_t part) { return part > whole ? 0u : whole - part; };
    model.Effort = less(model.Effort, kept.Effort);
    model.BasicEffort = less(model.BasicEffort, kept.BasicEffort);
    model.RequirementsReview = less(model.RequirementsReview, kept.RequirementsReview);
    model.TestAndEvaluation = less(model.TestAndEvaluation, kept.TestAndEvaluation);
    // Size reports the new plus adapted lines, not the whole size.
    model.Size = wholeSize - static_cast<std::uint32_t>(unchanged);
    model.EffectiveKdsi = model.Size * 0.001;
    return model.Effort;
}

std::u16string_view ModelTermText(unsigned code)
{
    // A linear search in which the first row with the code wins; an unknown code gives an empty
    // view.
    for (const auto& row : costtables::TermNames)
        if (row.code == code)
            return row.name;
    return u"";
}

void ModelTermName(unsigned code, std::u16string* out)
{
    // A null output pointer is ignored rather than written to.
    if (out == nullptr)
        return;
    *out = ModelTermText(code);
}

} // namespace qvx
