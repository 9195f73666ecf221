#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

struct EstimationSettings;

/// Section of a profile file that holds the settings.
inline constexpr std::string_view ProfileSection = "ApplicationSettings";
/// The working profile, loaded at start and saved at exit.
inline constexpr std::string_view DefaultProfileName = "Default";

/// Reads a text key of the profile section. A non-empty value (at most 4095 units) replaces
/// `out` and its length is returned; a missing key or an empty value leaves `out` and gives 0.
std::size_t ReadProfileValue(const std::string& file, std::string_view key, std::string& out);
std::size_t ReadProfileValue(const std::string& file, std::string_view key, std::u16string& out);

/// Reads an integer key: "0x1F" and "#1F" are hexadecimal, anything else a signed decimal
/// (reading stops at the first character that does not belong to the number). Returns the
/// count of numbers converted, 1 or 0; with 0 (empty value, no number) `out` is unchanged.
int ReadProfileValue(const std::string& file, std::string_view key, std::int32_t& out);

/// Writes a key of the profile section: text unchanged, integers in decimal. The key's value is
/// replaced in place (everything else in the file stays as it was); the file is created when
/// missing. False when the file could not be written.
bool WriteProfileValue(const std::string& file, std::string_view key, std::string_view text);
bool WriteProfileValue(const std::string& file, std::string_view key, std::u16string_view text);
bool WriteProfileValue(const std::string& file, std::string_view key, std::int32_t value);

/// Why a profile name cannot be used, or empty when it can. A profile name names a file in the
/// settings folder and nothing else: it is refused when empty, "." or "..", or when it holds
/// "/" or a NUL character.
std::u16string ProfileNameProblem(std::string_view name);

/// The file of a profile: the settings folder, the name and ".ini". Empty when the settings
/// folder is unknown (empty): profiles are then neither read nor written.
std::string ProfileFilePath(const std::string& settingsFolder, std::string_view name);

/// Finds a compare tool when a loaded profile names none; returns the command or empty.
using CompareToolDetector = std::function<std::string()>;

/// Loads a profile into the settings. Clears AutoBackupFolder, CostPattern and CurrencyText,
/// then reads every key the file holds; a key that is missing, empty or holds no number leaves
/// its field as it was (so a profile without the work-week keys keeps the week in memory).
/// When File_compare_tool is still empty afterwards, `detect` (if given) fills it.
/// False when the name is refused (with the reason in `problem`, nothing read) or the file
/// does not exist or cannot be read (the fields then keep their values).
bool LoadProfile(EstimationSettings& settings, const std::string& settingsFolder, std::string_view name,
                 const CompareToolDetector& detect = {}, std::u16string* problem = nullptr);

/// Saves the nine profile keys of the settings (never the work-week keys, which are only set by
/// editing the file), each replaced in place, in one write that cannot leave a half-written
/// file. False when the name is refused (reason in `problem`, nothing written) or the write failed.
bool SaveProfile(const EstimationSettings& settings, const std::string& settingsFolder, std::string_view name,
                 std::u16string* problem = nullptr);

/// Names of the profiles in the settings folder (its files, not its sub-folders), without the
/// extension, sorted. Names that start with a dot are left out.
std::vector<std::string> ListProfiles(const std::string& settingsFolder);

} // namespace qvx
