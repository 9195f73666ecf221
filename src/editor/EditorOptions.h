#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

class IniDocument;

/// Notification codes sent to the caller named by "/NOTIFY:".
inline constexpr std::int32_t kNotifyStarted = 300;
inline constexpr std::int32_t kNotifySettingsChanged = 317; ///< NOTIFY_SETTINGS_CHANGED
inline constexpr std::int32_t kNotifyCancelled = 319;
inline constexpr std::int32_t kNotifyToolClosed = 390;      ///< NOTIFY_TOOL_CLOSED

/// Everything that sets how the editor behaves: built-in defaults, then the
/// options file carried in the program, then the command line.
struct EditorOptions {
    std::string settingsFile;  ///< default: "settings.ini" in the program folder
    std::string templateFile;  ///< empty: the settings path with the extension ".ITP"
    char16_t separator = u'|';
    int comments = 0;          ///< 0 hidden, 1 rows, 2 tip of the next key
    int indents = 0;
    bool autoDetectRowTypes = true;
    bool trimWhitespace = false;
    bool sectionTitlesOnLeft = false;
    bool commentsOnLeft = false;
    bool hideNonTemplatedRows = false;
    bool listTypeIcons = true;
    bool sectionTitles = true;
    bool listGridLines = false;
    bool mainWindowAutoResize = true;
    int mainWindowWidth = -1, mainWindowHeight = -1;
    int mainWindowX = -1, mainWindowY = -1;
    int firstColumnWidth = -1;
    int mainWindowSideMargin = 35;
    std::u16string mainTip = u"Click an item to see a tip\r\nDouble-click to edit";
    // Colours as 0xRRGGBB.
    std::uint32_t textColor = 0x6E6E6E;
    std::uint32_t backgroundColor = 0xE6E6DC;
    std::uint32_t inputTextColor = 0x283732;
    std::uint32_t inputBkColor = 0xF0FFFA;
    std::uint32_t listTextColor = 0x406080;
    std::uint32_t listEvenBkColor = 0xFFFFFF;
    std::uint32_t listOddBkColor = 0xF4F8FF;
    std::uint32_t listSectionTitleColor = 0x8CCDFA;
    std::uint32_t commentColor = 0xD7D7D7;
    /// The caller's notification endpoint number, when "/NOTIFY:" gave one.
    std::optional<std::uint64_t> notify;
};

/// Reads section "Options" of the options file; keys it lacks keep their values.
void readOptionsFile(const IniDocument& options, EditorOptions& out);

/// Applies the command-line switches (arguments without the program name). A
/// switch counts only at the start of an argument; the first argument is the
/// settings file when no argument is a switch.
void applyCommandLine(const std::vector<std::string>& arguments, EditorOptions& out);

/// The template path: the one given, or the settings path with the extension ".ITP".
std::string templatePathFor(const EditorOptions& options);

/// The settings path to open: the one given when it exists, else the same with
/// ".INI", else with ".properties", else the one given.
std::string existingSettingsPath(const std::string& path);

} // namespace qvx
