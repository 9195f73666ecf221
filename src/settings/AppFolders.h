#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qvx {

struct EstimationSettings;

/// Folder of the program's own data inside the user's documents.
inline constexpr std::string_view AppFolderName = "Quorvex";
/// Sub-folders of the program folder and of AppFolderName that hold profiles and report templates.
inline constexpr std::string_view SettingsFolderName = "Settings";
inline constexpr std::string_view TemplatesFolderName = "Templates";

/// Question asked before the template folder is reset.
inline constexpr std::u16string_view ResetTemplatesQuestion =
    u"This will delete any changes you made to the report template files\r\nAre you sure?";

/// The program's folders. Every non-empty one ends with "/".
struct AppFolders {
    std::string ProgramFolder;  ///< folder of the running program, holding the shipped data
    std::string SettingsFolder; ///< <documents>/Quorvex/Settings/, empty when no base folder was found
    std::string TemplateFolder; ///< <documents>/Quorvex/Templates/, empty when no base folder was found
};

/// Program start, before anything reads settings: finds the program folder and the user's
/// documents folder, creates the settings and template folders there and seeds each from the
/// program folder's folder of the same name when it did not exist yet, and resets the settings
/// to their defaults. The caller clears its run results.
AppFolders InitAppFolders(EstimationSettings& settings);

/// The same with the program folder and the documents folder given (either may be empty: an
/// empty base leaves the settings and template folders empty and seeds nothing).
AppFolders InitAppFolders(EstimationSettings& settings, const std::string& programFolder,
                          const std::string& documentsFolder);

/// Creates base + name and copies the program folder's folder `name` into it, sub-folders
/// included, skipping names that start with a dot. With onlyWhenMissing an existing target is
/// left alone. With replaceExisting clear, a file that already exists is not replaced and ends
/// the copying. A missing source is not an error: the target stays empty. True when every copy
/// succeeded.
bool SeedFolder(std::string_view name, const std::string& base, bool onlyWhenMissing, bool replaceExisting,
                const std::string& programFolder);

/// Asks `askYes` the reset question and, on yes, copies the program's templates over the
/// template folder of the current documents folder: shipped templates are restored, files the
/// user added stay. Nothing happens when the template folder is unknown, the answer is no, or
/// no documents folder is found. True when the templates were copied.
bool ResetTemplateFolder(AppFolders& folders, const std::function<bool(std::u16string_view)>& askYes);

/// The same with the documents folder given.
bool ResetTemplateFolder(AppFolders& folders, const std::function<bool(std::u16string_view)>& askYes,
                         const std::string& documentsFolder);

} // namespace qvx
