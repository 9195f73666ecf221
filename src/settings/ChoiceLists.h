#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qvx {

/// Quality the project is meant to reach; the stored value is the index into QualityGuaranteeNames.
enum class QualityGuaranteeLevel : std::int32_t {
    AlphaPoc = 0,
    Beta = 1,
    PreReleaseRc = 2,
    FirstRelease = 3,
    StableRelease = 4,
    MassProduction = 5,
    MissionCritical = 6,
    LifeCritical = 7,
};

/// Maturity of the platform the code runs on; index into PlatformMaturityNames.
enum class PlatformMaturityLevel : std::int32_t {
    PopularStableDocumented = 0,
    StableWellDocumented = 1,
    StableMostlyDocumented = 2,
    StablePoorlyDocumented = 3,
    FunctionalDocumented = 4,
    FunctionalPoorlyDocumented = 5,
    ExperimentalDocumented = 6,
    ExperimentalPoorlyDocumented = 7,
};

/// Debugging tools available to the programmer; index into DebuggingToolsNames.
enum class DebuggingToolsLevel : std::int32_t {
    CompleteSystemEmulator = 0,
    MainCoreEmulator = 1,
    SourceStepDebugger = 2,
    BinaryStepDebugger = 3,
    DebugTextOutput = 4,
    LedOrBeep = 5,
    None = 6,
};

/// What happens when an analysis has ended; index into ActionWhenDoneNames.
enum class ActionWhenDone : std::int32_t {
    ShowSummary = 0,
    OpenReportsFolder = 1,
    SummaryInBrowser = 2,
    SummaryHtmlInSpreadsheet = 3,
    TimeDetailInBrowser = 4,
    TimeDetailHtmlInSpreadsheet = 5,
    TimeDetailCsvInSpreadsheet = 6,
    QualityInBrowser = 7,
    QualityHtmlInSpreadsheet = 8,
    QualityCsvInSpreadsheet = 9,
    MetricsInBrowser = 10,
    MetricsHtmlInSpreadsheet = 11,
    MetricsCsvInSpreadsheet = 12,
    ProductivityInSpreadsheet = 13,
    BudgetPlanInSpreadsheet = 14,
    ReferenceModelsHtml = 15,
    CumulativeHistoryInSpreadsheet = 16,
    ExitApplication = 17,
};

/// Display texts of the choice lists, in the order the settings panel shows them.
/// They are also the names printed in reports.
inline constexpr std::array<std::u16string_view, 8> QualityGuaranteeNames{
    u"Alpha POC (v0.1) 1-Sigma",
    u"Beta (v0.5) 2-Sigma",
    u"Pre-Release RC (v0.95)",
    u"First Release (v1.0) 3-Sigma",
    u"Stable Release (v1.222) 4-Sigma",
    u"Mass Production (v1.555) 5-Sigma",
    u"Mission Critical (v1.998) 6-Sigma, TQM",
    u"Life Critical (v1.999) 7-Sigma",
};

inline constexpr std::array<std::u16string_view, 8> PlatformMaturityNames{
    u"Popular Stable and Documented",
    u"Stable and Well documented",
    u"Stable and Mostly documented",
    u"Stable and Poorly documented",
    u"Functional and Documented",
    u"Functional and Poorly documented",
    u"Experimental and Documented",
    u"Experimental and Poorly documented",
};

inline constexpr std::array<std::u16string_view, 7> DebuggingToolsNames{
    u"Complete system Step Emulator / VM / ICE",
    u"Main core Step Emulator / ICE / VM",
    u"Source Step Debugger",
    u"Binary Step Debugger",
    u"Debug Text Output",
    u"LED or Beep indication",
    u"None",
};

inline constexpr std::array<std::u16string_view, 18> ActionWhenDoneNames{
    u"Just show summary and charts",
    u"Open the Reports folder",
    u"Open Summary report in browser",
    u"Open Summary HTML report in Excel",
    u"Open Time Detail report in browser",
    u"Open Time Detail HTML report in Excel",
    u"Open Time Detail CSV report in Excel",
    u"Open Quality report in browser",
    u"Open Quality HTML report in Excel",
    u"Open Quality CSV report in Excel",
    u"Open Metrics report in browser",
    u"Open Metrics HTML report in Excel",
    u"Open Metrics CSV report in Excel",
    u"Open Productivity report in Excel",
    u"Open Budget Plan report in Excel",
    u"Open Reference Models HTML report",
    u"Open Cumulative History report in Excel",
    u"Exit the application",
};

static_assert(static_cast<std::size_t>(QualityGuaranteeLevel::LifeCritical) + 1 == QualityGuaranteeNames.size());
static_assert(static_cast<std::size_t>(PlatformMaturityLevel::ExperimentalPoorlyDocumented) + 1 ==
              PlatformMaturityNames.size());
static_assert(static_cast<std::size_t>(DebuggingToolsLevel::None) + 1 == DebuggingToolsNames.size());
static_assert(static_cast<std::size_t>(ActionWhenDone::ExitApplication) + 1 == ActionWhenDoneNames.size());

/// Display text of a quality guarantee index; empty when the index is outside the list.
std::u16string_view QualityGuaranteeName(std::int32_t index);
/// Display text of a platform maturity index; empty when the index is outside the list.
std::u16string_view PlatformMaturityName(std::int32_t index);
/// Display text of a debugging tools index; empty when the index is outside the list.
std::u16string_view DebuggingToolsName(std::int32_t index);
/// Display text of a when-done action index; empty when the index is outside the list.
std::u16string_view ActionWhenDoneName(std::int32_t index);

} // namespace qvx
