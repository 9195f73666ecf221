/*
 * Maps the settings to a run kind and its display name, and copies the fields a run keeps into a
 * RunSettings record. TakeRunSettings reads the kind through AnalysisTypeOf, so DifferentialMode
 * and the derived OldIsAutoBackup must be current when it is called.
 */
#include "settings/EstimationSettings.h"

namespace qvx {

std::u16string_view AnalysisTypeName(qvx::AnalysisType type)
{
    switch (type) {
    case AnalysisType::Normal:
        return u"Normal";
    case AnalysisType::Differential:
        return u"Differential";
    case AnalysisType::DifferentialCumulative:
        return u"Differential Cumulative";
    }
    // Reached only for a value outside the three enumerators; callers test for this empty view.
    return {};
}

qvx::AnalysisType AnalysisTypeOf(const EstimationSettings& settings)
{
    if (!settings.DifferentialMode)
        return AnalysisType::Normal;
    return settings.OldIsAutoBackup ? AnalysisType::DifferentialCumulative : AnalysisType::Differential;
}

RunSettings TakeRunSettings(const EstimationSettings& settings)
{
    RunSettings run;
    run.VersionText = std::u16string(VersionText);
    run.ProjectFolder = settings.ProjectFolder;
    run.OldVersionFolder = settings.OldVersionFolder;
    // Keeps at most RunCurrencyTextCapacity units; a shorter text is copied whole.
    run.CurrencyText = settings.CurrencyText.substr(0, RunCurrencyTextCapacity);
    run.CostPerHourValue = settings.CostPerHourValue;
    run.Work_days_per_week = settings.Work_days_per_week;
    run.Work_minutes_per_day = settings.Work_minutes_per_day;
    run.AnalysisType = AnalysisTypeOf(settings);
    return run;
}

} // namespace qvx
