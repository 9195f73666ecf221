#include "settings/NormalizeSettings.h"

#include "foundation/PathText.h"
#include "foundation/TextEdit.h"
#include "settings/EstimationSettings.h"
#include "text/TextFile.h"

#include <cstdint>
#include <limits>

namespace qvx {

namespace {

bool isRootOnly(const std::string& folder) { return folder == "/"; }

std::u16string withoutAmount(std::u16string pattern)
{
    replaceAllInPlace(pattern, u"%d", u"");
    return pattern;
}

} // namespace

void DerivePrice(EstimationSettings& settings)
{
    std::u16string pattern = settings.CostPerHour;
    std::int64_t number = 0; // stays 0 when the text holds no valid number
    parseAmountFormat(pattern, number);
    settings.CostPattern = pattern.substr(0, CostPerHourCapacity);
    constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
    settings.CostPerHourValue = static_cast<std::int32_t>(number < 0 ? 0 : (number > largest ? largest : number));
    settings.CurrencyText = withoutAmount(settings.CostPattern).substr(0, CurrencyTextCapacity);
}

NormalizeResult NormalizeSettings(EstimationSettings& settings)
{
    NormalizeResult result;

    // 1. The project folder.
    bool projectOk = !settings.ProjectFolder.empty() && !isRootOnly(settings.ProjectFolder);
    if (projectOk) {
        addSeparator(settings.ProjectFolder);
        projectOk = isFolder(settings.ProjectFolder);
    }
    if (!projectOk)
        result.messages.emplace_back(ProjectFolderMessage);

    // 2. The price.
    DerivePrice(settings);

    // 3. A normal run needs nothing more.
    if (!settings.DifferentialMode) {
        settings.OldIsAutoBackup = false;
        settings.AutoBackupFolder.clear();
        result.valid = projectOk;
        return result;
    }

    // 4. The automatic backup and whether the old version is that backup.
    settings.AutoBackupFolder = settings.ProjectFolder;
    if (!settings.ProjectFolder.empty() && !isRootOnly(settings.ProjectFolder)) {
        addSeparator(settings.AutoBackupFolder);
        settings.AutoBackupFolder += AutoBackupFolderName;
        settings.AutoBackupFolder += '/';
    }
    if (settings.OldVersionFolder.empty())
        settings.OldVersionFolder = settings.AutoBackupFolder;
    settings.OldIsAutoBackup = equalIgnoringAsciiCase(settings.OldVersionFolder, settings.AutoBackupFolder);
    // Folder names differ by case here: the run reads the old version from the folder it
    // refreshes afterwards, so both must be the same folder.
    if (settings.OldIsAutoBackup)
        settings.OldVersionFolder = settings.AutoBackupFolder;

    // 5. The old version must exist, unless it is the backup that the run creates.
    if (!settings.OldVersionFolder.empty() && !isRootOnly(settings.OldVersionFolder))
        addSeparator(settings.OldVersionFolder);
    if (isFolder(settings.OldVersionFolder) || settings.OldIsAutoBackup) {
        result.valid = projectOk;
        return result;
    }
    result.messages.emplace_back(OldFolderMessage);
    result.valid = false;
    return result;
}

} // namespace qvx
