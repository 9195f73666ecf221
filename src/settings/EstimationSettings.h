#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qvx {

/// Edition and version printed in reports and the summary.
inline constexpr std::u16string_view VersionText = u"Pro v2.10";

/// Name of the automatic backup folder kept inside the project folder.
inline constexpr std::string_view AutoBackupFolderName = ".Previous";

/// Capacities of the text fields in UTF-16 units, terminator excluded.
inline constexpr std::size_t PathCapacity = 4095;          ///< folder and command fields
inline constexpr std::size_t CostPerHourCapacity = 999;    ///< CostPerHour and CostPattern
inline constexpr std::size_t CurrencyTextCapacity = 499;   ///< CurrencyText of the settings
inline constexpr std::size_t RunCurrencyTextCapacity = 49; ///< CurrencyText of the run's copy

/// The user's choices that drive an analysis. One instance lives in the program, owned by the
/// window (or the headless run) and written only by its thread.
///
/// Folders are native paths (UTF-8, "/" as separator); a normalised folder ends with "/".
/// Ratings and the when-done action are indices into the lists of ChoiceLists.h.
struct EstimationSettings {
    std::string ProjectFolder;         ///< current project version
    std::string OldVersionFolder;      ///< old version; empty means the automatic backup
    std::u16string CostPerHour;        ///< price of a work hour exactly as typed ("$50", "1,500 EUR")
    std::int32_t QualityGuarantee = 0; ///< QualityGuaranteeLevel index
    std::int32_t PlatformMaturity = 0; ///< PlatformMaturityLevel index
    std::int32_t DebuggingTools = 0;   ///< DebuggingToolsLevel index
    std::int32_t ActionWhenDone = 0;   ///< ActionWhenDone index
    bool DifferentialMode = false;     ///< compare against an old version
    bool OldIsAutoBackup = false;      ///< derived: the old version is the automatic backup
    std::int32_t CostPerHourValue = 0; ///< derived: the price as a number, never negative
    double Work_days_per_week = 5.0;
    std::int32_t Work_minutes_per_day = 300;
    std::string File_compare_tool;     ///< compare tool command, may hold "%1"

    // Derived by NormalizeSettings, cleared by LoadProfile.
    std::string AutoBackupFolder;      ///< ProjectFolder + ".Previous/" in differential mode, else empty
    std::u16string CostPattern;        ///< amount format: "%d" is the amount, "%%" a percent sign
    std::u16string CurrencyText;       ///< CostPattern without its "%d" ("$", " EUR")
};

/// Kind of an analysis run, derived from the differential mode and the old-version folder.
enum class AnalysisType : std::uint8_t {
    Normal = 0,
    Differential = 1,
    DifferentialCumulative = 2,
};

/// The copy of the settings that belongs to the results of one run. A value-initialised record
/// (all zero, all empty) is the cleared state kept with cleared project totals.
struct RunSettings {
    std::u16string VersionText;
    std::string ProjectFolder;
    std::string OldVersionFolder;
    std::u16string CurrencyText;       ///< at most RunCurrencyTextCapacity units
    std::int32_t CostPerHourValue = 0;
    double Work_days_per_week = 0.0;
    std::int32_t Work_minutes_per_day = 0;
    qvx::AnalysisType AnalysisType = qvx::AnalysisType::Normal;
};

/// Display name of a run kind: "Normal", "Differential" or "Differential Cumulative".
/// Any other value gives an empty view, so that callers can leave their text untouched.
std::u16string_view AnalysisTypeName(qvx::AnalysisType type);

/// The kind of run the settings ask for: Normal without differential mode, Differential
/// against a chosen old version, Differential Cumulative against the automatic backup.
qvx::AnalysisType AnalysisTypeOf(const EstimationSettings& settings);

/// The run's copy of the settings, taken just before the analysis starts.
RunSettings TakeRunSettings(const EstimationSettings& settings);

} // namespace qvx
