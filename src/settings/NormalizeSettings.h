#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qvx {

struct EstimationSettings;

/// Shown when the project folder is missing or does not exist.
inline constexpr std::u16string_view ProjectFolderMessage =
    u"Please select a project folder that contains source code files.\r\n"
    u"Supported source code languages are:\r\n"
    u" C, C++, C#, Java, ObjectiveC, DigitalMars D, Javascript, JScript, Flash ActionScript, UnrealEngine, ASP, PHP.";

/// Shown when the old-version folder of a differential run does not exist.
inline constexpr std::u16string_view OldFolderMessage =
    u"Old Version folder does not exist. Please enter a valid folder in the appropriate field, or unselect the "
    u"\"Differential comparison\" checkbox.\nAlso you may leave it blank for using previous auto-backup.";

/// Outcome of NormalizeSettings: whether an analysis may start, and the problems found, in the
/// order found. The caller shows them (a message box, or the log and the summary pane in an
/// unattended run) or ignores them when it validates silently.
struct NormalizeResult {
    bool valid = false;
    std::vector<std::u16string> messages;
};

/// Derives and validates the settings before they are used:
/// - the project folder gets a trailing "/" and must exist (it may not be empty or "/");
/// - the price text becomes CostPattern, CostPerHourValue (0 when there is no number or it is
///   negative) and CurrencyText;
/// - in differential mode AutoBackupFolder becomes the project's ".Previous/" folder, an empty
///   old-version folder becomes that backup, OldIsAutoBackup tells whether the old version is
///   the backup (letter case ignored), and an old-version folder that does not exist is refused
///   unless it is the backup, which the run creates.
NormalizeResult NormalizeSettings(EstimationSettings& settings);

/// The price rule alone: CostPattern, CostPerHourValue and CurrencyText from CostPerHour.
void DerivePrice(EstimationSettings& settings);

} // namespace qvx
