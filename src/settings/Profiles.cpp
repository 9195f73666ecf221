/*
 * Reads and writes settings profiles, INI files with one section, through IniStore. Each
 * file-level ReadProfileValue and WriteProfileValue loads the whole file into a store and reads or
 * sets one key; a write then saves the store back, so the other keys survive it. The anonymous
 * helpers do the text and number parsing on a store that is already loaded. LoadProfile and
 * SaveProfile check the profile name first, build the path from the settings folder, and then read
 * or write a fixed set of keys on the settings object. ListProfiles turns the folder's .ini files
 * back into names.
 */
#include "settings/Profiles.h"

#include "settings/EstimationSettings.h"
#include "settings/IniStore.h"
#include "settings/Utf8Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>

namespace qvx {

namespace {

/// Longest value taken from a profile, in UTF-16 units (bytes for UTF-8 texts).
constexpr std::size_t ValueCapacity = 4095;
/// Longest number text read by the conversions.
constexpr std::size_t NumberWidth = 50;
// Longest real-number text read by scanReal, counted after the leading blanks.
constexpr std::size_t RealWidth = 20;

/// Cuts UTF-8 text to at most `capacity` bytes without splitting a character.
std::string cutUtf8(std::string text, std::size_t capacity)
{
    // Only when the text is longer is text[capacity] a valid index, and the loop below reads that
    // byte first.
    if (text.size() <= capacity)
        return text;
    std::size_t end = capacity;
    // Steps back while the byte at the cut is a continuation byte (10xxxxxx), so the cut lands on
    // a lead byte and drops that character whole; "aé" is 61 C3 A9, and with capacity 2 byte 2 is
    // A9, so end moves to 1 and the result is "a".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

std::string rawValue(const IniStore& ini, std::string_view key)
{
    // A missing key reads as an empty string, which every caller treats like an empty value.
    return ini.value(ProfileSection, key).value_or(std::string());
}

std::size_t readText(const IniStore& ini, std::string_view key, std::string& out)
{
    // The cut comes before the empty check, so out only ever receives at most ValueCapacity bytes.
    std::string value = cutUtf8(rawValue(ini, key), ValueCapacity);
    if (value.empty())
        return 0;
    out = std::move(value);
    return out.size();
}

std::size_t readText(const IniStore& ini, std::string_view key, std::u16string& out)
{
    // The limit is applied after conversion, so here it counts UTF-16 units, not bytes.
    std::u16string value = utf8ToUtf16(rawValue(ini, key)).substr(0, ValueCapacity);
    if (value.empty())
        return 0;
    out = std::move(value);
    return out.size();
}

// The same six blanks that std::isspace accepts in the C locale, without depending on the current
// locale.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int digitValue(char c, int base)
{
    int digit = -1;
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
    // A digit outside the base is refused: with base 10, 'a' maps to 10 and gives -1.
    return digit < base ? digit : -1;
}

/// A number in the manner of scanf's "%50d" / "%50X": blanks skipped, an optional sign, then
/// digits (hexadecimal ones may carry another "0x"); at most 50 characters after the blanks.
/// Decimal values beyond the 32-bit range stop at its ends; hexadecimal ones are read as
/// unsigned 32-bit numbers (so "0xFFFFFFFF" is -1) and stop at 0xFFFFFFFF.
std::optional<std::int32_t> scanInteger(std::string_view text, int base)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    // The width counts from the first non-blank character, with the sign and prefix included, as
    // scanf's field width does.
    text = text.substr(i, NumberWidth);
    i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The prefix is skipped only when a hex digit follows it, so "0x" or "0xg" reads the leading
    // 0, stops at the x and gives 0.
    if (base == 16 && i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        digitValue(text[i + 2], 16) >= 0)
        i += 2;
    const std::size_t firstDigit = i;
    std::uint64_t magnitude = 0;
    // The decimal limit is one larger on the negative side so that -2147483648 can be read;
    // hexadecimal values are capped at the full unsigned 32-bit range.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    // Clamping at every step keeps magnitude at most 0xFFFFFFFF, so the next multiply by 16 still
    // fits in 64 bits; "99999999999" thus ends at 2147483647.
    for (; i < text.size() && digitValue(text[i], base) >= 0; ++i)
        magnitude = std::min<std::uint64_t>(magnitude * static_cast<std::uint64_t>(base) +
                                                static_cast<std::uint64_t>(digitValue(text[i], base)),
                                            limit);
    // Empty text, a lone sign or a non-digit first character gives no number.
    if (i == firstDigit)
        return std::nullopt;
    if (base == 16) {
        std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
        // A sign on a hex value negates it modulo 2^32: "-5" gives 0xFFFFFFFB, which is -5 as
        // int32.
        if (negative)
            bits = 0u - bits;
        return static_cast<std::int32_t>(bits);
    }
    // When negative, magnitude is at most 0x80000000, so signedValue lies in the int32 range and
    // the cast keeps its value.
    const std::int64_t signedValue = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(signedValue);
}

int readInteger(const IniStore& ini, std::string_view key, std::int32_t& out)
{
    const std::string value = cutUtf8(rawValue(ini, key), ValueCapacity);
    if (value.empty())
        return 0;
    std::optional<std::int32_t> number;
    // The prefixes are compared case-sensitively and before any blanks are skipped, so "0X1F" and
    // " 0x1F" take the decimal path and read 0.
    if (value.starts_with("0x"))
        number = scanInteger(std::string_view(value).substr(2), 16);
    else if (value.starts_with("#"))
        number = scanInteger(std::string_view(value).substr(1), 16);
    else
        number = scanInteger(value, 10);
    // A value that holds no number leaves out as it was and reports 0 conversions.
    if (!number)
        return 0;
    out = *number;
    return 1;
}

/// A real number in the manner of "%20lf", without depending on the locale. Values that are
/// not finite are refused: no work week lasts an infinite or undefined number of days.
std::optional<double> scanReal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    text = text.substr(i, RealWidth);
    // from_chars takes a leading '-' but not a '+', so a '+' is removed here.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double value = 0;
    // from_chars ignores the locale, so "2.5" reads the same everywhere; any text after the number
    // is ignored.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Out-of-range text such as "1e999" gives an error, and "inf" or "nan" parse but fail
    // isfinite, so in all three cases the caller's value stays as it was.
    if (error != std::errc() || end == text.data() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The result of load is not passed on; LoadProfile has to report whether the file was read, so it
// loads its own store instead.
IniStore loadedStore(const std::string& file)
{
    IniStore ini;
    ini.load(file);
    return ini;
}

} // namespace

std::size_t ReadProfileValue(const std::string& file, std::string_view key, std::string& out)
{
    // Each call loads the whole file again, so reading many keys this way parses the file once per
    // key.
    return readText(loadedStore(file), key, out);
}

std::size_t ReadProfileValue(const std::string& file, std::string_view key, std::u16string& out)
{
    return readText(loadedStore(file), key, out);
}

int ReadProfileValue(const std::string& file, std::string_view key, std::int32_t& out)
{
    return readInteger(loadedStore(file), key, out);
}

bool WriteProfileValue(const std::string& file, std::string_view key, std::string_view text)
{
    // The existing content is loaded first so that only this key changes when the store is saved.
    IniStore ini = loadedStore(file);
    ini.setValue(ProfileSection, key, text);
    return ini.save(file);
}

bool WriteProfileValue(const std::string& file, std::string_view key, std::u16string_view text)
{
    // The value is stored as UTF-8, so both text overloads write the same bytes for the same
    // characters.
    return WriteProfileValue(file, key, utf16ToUtf8(text));
}

bool WriteProfileValue(const std::string& file, std::string_view key, std::int32_t value)
{
    // std::to_string writes plain decimal, which readInteger reads back unchanged, negative values
    // included.
    return WriteProfileValue(file, key, std::to_string(value));
}

std::u16string ProfileNameProblem(std::string_view name)
{
    // The name is searched byte by byte, so a NUL anywhere in it refuses the name, not only one at
    // the end.
    const bool refused = name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
                         name.find('\0') != std::string_view::npos;
    if (!refused)
        return {};
    std::u16string shown = utf8ToUtf16(name);
    // NUL characters become spaces so the quoted name in the message holds no NUL.
    std::replace(shown.begin(), shown.end(), u'\0', u' ');
    return u"\"" + shown +
           u"\" cannot be used as a settings profile name.\r\nA profile name must not be empty, \".\" or \"..\", "
           u"and must not contain \"/\".";
}

std::string ProfileFilePath(const std::string& settingsFolder, std::string_view name)
{
    // No settings folder means no file; callers take the empty path as "nothing to read or write".
    if (settingsFolder.empty())
        return {};
    std::string path = settingsFolder;
    // A slash is added only when it is missing, so "cfg" and "cfg/" both give "cfg/Default.ini"
    // for the name Default.
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name;
    path += ".ini";
    return path;
}

bool LoadProfile(EstimationSettings& settings, const std::string& settingsFolder, std::string_view name,
                 const CompareToolDetector& detect, std::u16string* problem)
{
    const std::u16string refusal = ProfileNameProblem(name);
    if (!refusal.empty()) {
        if (problem)
            *problem = refusal;
        return false;
    }

    // These three are cleared before the file is opened, so they are empty after every call that
    // passes the name check, whether or not the file is read.
    settings.AutoBackupFolder.clear();
    settings.CostPattern.clear();
    settings.CurrencyText.clear();

    IniStore ini;
    const std::string file = ProfileFilePath(settingsFolder, name);
    // When the path is empty or the load fails, the reads below still run; against a store with no
    // keys they leave every field as it was.
    const bool loaded = !file.empty() && ini.load(file);

    readText(ini, "ProjectFolder", settings.ProjectFolder);
    readText(ini, "OldVersionFolder", settings.OldVersionFolder);
    readText(ini, "CostPerHour", settings.CostPerHour);
    readInteger(ini, "QualityGuarantee", settings.QualityGuarantee);
    readInteger(ini, "PlatformMaturity", settings.PlatformMaturity);
    readInteger(ini, "DebuggingTools", settings.DebuggingTools);
    readInteger(ini, "ActionWhenDone", settings.ActionWhenDone);
    // DifferentialMode is a flag, so the integer goes through a temporary, and any non-zero number
    // sets the flag.
    std::int32_t differential = 0;
    if (readInteger(ini, "DifferentialMode", differential) > 0)
        settings.DifferentialMode = differential != 0;
    readInteger(ini, "Work_minutes_per_day", settings.Work_minutes_per_day);
    std::string days;
    // The week length is read as text and parsed as a real, so a value such as "4.5" is kept; text
    // that is no finite number leaves the field as it was.
    if (readText(ini, "Work_days_per_week", days) > 0) {
        if (const std::optional<double> value = scanReal(days))
            settings.Work_days_per_week = *value;
    }
    readText(ini, "File_compare_tool", settings.File_compare_tool);

    // The detector runs only when neither the file nor the earlier settings supplied a tool.
    if (settings.File_compare_tool.empty() && detect)
        settings.File_compare_tool = detect();
    // The result tells only whether the file was read; the settings may still have changed through
    // the cleared fields or the detector.
    return loaded;
}

bool SaveProfile(const EstimationSettings& settings, const std::string& settingsFolder, std::string_view name,
                 std::u16string* problem)
{
    const std::u16string refusal = ProfileNameProblem(name);
    if (!refusal.empty()) {
        if (problem)
            *problem = refusal;
        return false;
    }

    // An empty folder gives no path, and the call then fails without filling problem.
    const std::string file = ProfileFilePath(settingsFolder, name);
    if (file.empty())
        return false;
    // Loading first keeps every key not written below, such as the work-week ones, as it stands in
    // the file.
    IniStore ini = loadedStore(file);
    ini.setValue(ProfileSection, "ProjectFolder", settings.ProjectFolder);
    ini.setValue(ProfileSection, "CostPerHour", utf16ToUtf8(settings.CostPerHour));
    ini.setValue(ProfileSection, "OldVersionFolder", settings.OldVersionFolder);
    // The flag is written as "1" or "0", which LoadProfile reads back through readInteger.
    ini.setValue(ProfileSection, "DifferentialMode", settings.DifferentialMode ? "1" : "0");
    ini.setValue(ProfileSection, "QualityGuarantee", std::to_string(settings.QualityGuarantee));
    ini.setValue(ProfileSection, "PlatformMaturity", std::to_string(settings.PlatformMaturity));
    ini.setValue(ProfileSection, "DebuggingTools", std::to_string(settings.DebuggingTools));
    ini.setValue(ProfileSection, "ActionWhenDone", std::to_string(settings.ActionWhenDone));
    ini.setValue(ProfileSection, "File_compare_tool", settings.File_compare_tool);
    return ini.save(file);
}

std::vector<std::string> ListProfiles(const std::string& settingsFolder)
{
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overloads keep a missing or unreadable folder from throwing; such a folder
    // simply yields no names.
    std::filesystem::directory_iterator it(settingsFolder, error);
    // Iteration ends at the first error while advancing, and the names found so far are kept.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code statusError;
        // A status error makes is_regular_file return false, so that entry is skipped.
        if (!it->is_regular_file(statusError))
            continue;
        const std::string fileName = it->path().filename().string();
        // Hidden files are skipped, and a name of four characters or fewer cannot be a non-empty
        // name plus ".ini".
        if (fileName.starts_with('.') || fileName.size() <= 4)
            continue;
        std::string extension = fileName.substr(fileName.size() - 4);
        // Only ASCII letters are lowered, so "Work.INI" is listed as "Work".
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
        if (extension != ".ini")
            continue;
        names.push_back(fileName.substr(0, fileName.size() - 4));
    }
    // std::sort on std::string orders by byte value, so upper-case names sort before lower-case
    // ones.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace qvx
