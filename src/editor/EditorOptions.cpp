/*
 * Builds the editor's options in layers: readOptionsFile overwrites the built-in defaults with the
 * keys found in section "Options", then applyCommandLine overwrites them again from switches.
 * Three tables tie each key or switch to a member pointer of EditorOptions, so reading and switch
 * handling are loops over them. Every switch lookup is a prefix match at the start of a whole
 * argument. templatePathFor and existingSettingsPath then derive file paths from the settings path
 * that results.
 */
#include "editor/EditorOptions.h"

#include "editor/EditorText.h"
#include "editor/IniDocument.h"
#include "editor/RowTypes.h"

#include <sys/stat.h>

namespace qvx {

namespace {

/// An on/off option with its key in the options file and its two switches.
struct BoolOption {
    std::u16string_view key;
    std::string_view on;
    std::string_view off; ///< empty when there is no negative switch
    // Written through `out.*field`, so one loop serves every on/off option in both the file reader
    // and the switch handler.
    bool EditorOptions::*field;
};

// Switch names here are compared by exact equality with the names in kNegativeOrder and
// kPositiveOrder. An entry with an empty `off`, such as "/HIDEUNTEMPLATED", can therefore only be
// turned on from the command line.
inline constexpr BoolOption kBoolOptions[] = {
    {u"AutoDetectRowTypes", "/DETECT", "/NODETECT", &EditorOptions::autoDetectRowTypes},
    {u"TrimWhitespace", "/TRIMWHITESPACE", "/NOTRIMWHITESPACE", &EditorOptions::trimWhitespace},
    {u"SectionTitlesOnLeft", "/TITLESLEFT", "/NOTITLESLEFT", &EditorOptions::sectionTitlesOnLeft},
    {u"CommentsOnLeft", "/COMMENTSLEFT", "/NOCOMMENTSLEFT", &EditorOptions::commentsOnLeft},
    {u"HideNonTemplatedRows", "/HIDEUNTEMPLATED", "", &EditorOptions::hideNonTemplatedRows},
    {u"ListTypeIcons", "/ICONS", "/NOICONS", &EditorOptions::listTypeIcons},
    {u"SectionTitles", "/TITLES", "/NOTITLES", &EditorOptions::sectionTitles},
    {u"ListGridLines", "/GRID", "/NOGRID", &EditorOptions::listGridLines},
    {u"MainWindowAutoResize", "/AUTOSIZE", "/NOAUTOSIZE", &EditorOptions::mainWindowAutoResize},
};

struct IntOption {
    std::u16string_view key;
    int EditorOptions::*field;
};

inline constexpr IntOption kIntOptions[] = {
    {u"Comments", &EditorOptions::comments},
    {u"Indents", &EditorOptions::indents},
    {u"MainWindowWidth", &EditorOptions::mainWindowWidth},
    {u"MainWindowHeight", &EditorOptions::mainWindowHeight},
    {u"MainWindowX", &EditorOptions::mainWindowX},
    {u"MainWindowY", &EditorOptions::mainWindowY},
    {u"FirstColumnWidth", &EditorOptions::firstColumnWidth},
    {u"MainWindowSideMargin", &EditorOptions::mainWindowSideMargin},
};

struct ColourOption {
    std::u16string_view key;
    std::uint32_t EditorOptions::*field;
};

inline constexpr ColourOption kColourOptions[] = {
    {u"TextColor", &EditorOptions::textColor},
    {u"BackgroundColor", &EditorOptions::backgroundColor},
    {u"InputTextColor", &EditorOptions::inputTextColor},
    {u"InputBkColor", &EditorOptions::inputBkColor},
    {u"ListTextColor", &EditorOptions::listTextColor},
    {u"ListEvenBkColor", &EditorOptions::listEvenBkColor},
    {u"ListOddBkColor", &EditorOptions::listOddBkColor},
    {u"ListSectionTitleColor", &EditorOptions::listSectionTitleColor},
    {u"CommentColor", &EditorOptions::commentColor},
};

// Switches in the order they are applied: a positive switch wins over its negative form.
inline constexpr std::string_view kNegativeOrder[] = {
    "/NODETECT", "/NOTRIMWHITESPACE", "/NOTITLESLEFT", "/NOCOMMENTSLEFT", "/NOCOMMENTS", "/NOINDENTS",
    "/NOICONS", "/NOTITLES", "/NOGRID", "/NOAUTOSIZE",
};
// Applied after every negative switch, so giving both "/GRID" and "/NOGRID" leaves listGridLines
// true.
inline constexpr std::string_view kPositiveOrder[] = {
    "/HIDEUNTEMPLATED", "/TRIMWHITESPACE", "/TITLESLEFT", "/COMMENTSLEFT", "/DETECT", "/ICONS", "/TITLES",
    "/GRID", "/AUTOSIZE",
};

// Used only by isSwitch, to decide whether the first argument is a settings file. The colon is
// part of the prefix, so "/INI" without one does not count.
inline constexpr std::string_view kValueSwitches[] = {
    "/PROPERTIES:", "/INI:", "/ITP:", "/SEPARATOR:", "/NOTIFY:", "/COMMENTS:", "/INDENTS:", "/SHOWCOMMENTS",
    "/TIPCOMMENTS",
};

// Returns the first argument that starts with `name`. A later repeat of the same switch is never
// seen, so with "/ITP:a" and "/ITP:b" the value is "a".
const std::string* findSwitch(const std::vector<std::string>& arguments, std::string_view name)
{
    for (const auto& argument : arguments)
        if (std::string_view(argument).substr(0, name.size()) == name)
            return &argument;
    return nullptr;
}

// True when the argument begins with any name in the three switch tables. A plain path makes it
// false.
bool isSwitch(const std::string& argument)
{
    const auto starts = [&](std::string_view name) { return std::string_view(argument).substr(0, name.size()) == name; };
    for (const auto name : kValueSwitches)
        if (starts(name))
            return true;
    for (const auto name : kNegativeOrder)
        if (starts(name))
            return true;
    for (const auto name : kPositiveOrder)
        if (starts(name))
            return true;
    return false;
}

/// The text after a switch: up to the next double quote when it starts with one,
/// otherwise the rest of the argument.
std::optional<std::string> switchText(const std::vector<std::string>& arguments, std::string_view name)
{
    // Example: "/ITP:" with the argument "/ITP:\"a b.itp\" x" gives "a b.itp". Without a closing
    // quote, everything after the opening quote is kept.
    const std::string* argument = findSwitch(arguments, name);
    if (!argument)
        return std::nullopt;
    std::string value = argument->substr(name.size());
    if (!value.empty() && value[0] == '"') {
        const auto close = value.find('"', 1);
        value = value.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return value;
}

/// The decimal number after a switch: digits only, up to a blank, tab or line end.
std::optional<std::uint64_t> switchNumber(const std::vector<std::string>& arguments, std::string_view name)
{
    const std::string* argument = findSwitch(arguments, name);
    if (!argument)
        return std::nullopt;
    std::uint64_t number = 0;
    std::size_t digits = 0;
    // Examples: "/COMMENTS:12" gives 12, and "/COMMENTS:12 x" also gives 12 because it stops at
    // the blank. "/COMMENTS:1a" or a bare "/COMMENTS:" gives nullopt, leaving the option
    // unchanged. The 18-digit cap keeps number * 10 below 2^64; a 19th digit rejects the whole
    // value.
    for (std::size_t i = name.size(); i < argument->size(); ++i) {
        const char c = (*argument)[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            break;
        if (c < '0' || c > '9' || digits >= 18)
            return std::nullopt;
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    return number;
}

bool fileExists(const std::string& path)
{
    struct stat info {};
    // S_ISREG makes directories and other entries that are not regular files count as absent.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

void readOptionsFile(const IniDocument& options, EditorOptions& out)
{
    constexpr std::u16string_view section = u"Options";
    std::u16string text;
    // Only the first code unit of the text becomes the separator. An empty value leaves the
    // current separator.
    if (options.GetText(section, u"Separator", text) && !text.empty())
        out.separator = text[0];
    for (const auto& option : kIntOptions)
        options.GetInteger(section, option.key, out.*option.field);
    for (const auto& option : kBoolOptions)
        options.GetBool(section, option.key, out.*option.field);
    if (options.GetText(section, u"MainTip", text, 4095))
        out.mainTip = text;
    for (const auto& option : kColourOptions) {
        // The colour is written only when parseColour accepts the text, so a bad value keeps the
        // earlier colour.
        std::uint32_t rgb = 0;
        if (options.GetText(section, option.key, text) && parseColour(text, rgb))
            out.*option.field = rgb;
    }
}

void applyCommandLine(const std::vector<std::string>& arguments, EditorOptions& out)
{
    // The first argument becomes the settings file only when no argument at all is a switch.
    // "/PROPERTIES:" and "/INI:" then override it, and "/INI:" wins when both are given because it
    // is applied second.
    bool anySwitch = false;
    for (const auto& argument : arguments)
        anySwitch = anySwitch || isSwitch(argument);
    if (!anySwitch && !arguments.empty() && !arguments.front().empty())
        out.settingsFile = arguments.front();

    if (auto value = switchText(arguments, "/PROPERTIES:"); value && !value->empty())
        out.settingsFile = *value;
    if (auto value = switchText(arguments, "/INI:"); value && !value->empty())
        out.settingsFile = *value;
    if (auto value = switchText(arguments, "/ITP:"); value && !value->empty())
        out.templateFile = *value;
    if (auto value = switchText(arguments, "/SEPARATOR:"); value && !value->empty()) {
        // A non-empty UTF-8 value always yields at least one UTF-16 unit, so wide[0] exists. For a
        // multi-byte character it is the character's first code unit.
        const std::u16string wide = editorUtf16(*value);
        out.separator = wide[0];
    }
    if (auto number = switchNumber(arguments, "/NOTIFY:"))
        out.notify = *number;
    // Capped before the cast so the value fits an int: "/COMMENTS:5000000" gives 1000000, and
    // "/INDENTS:" is capped at 1000.
    if (auto number = switchNumber(arguments, "/COMMENTS:"))
        out.comments = static_cast<int>(std::min<std::uint64_t>(*number, 1000000));
    if (auto number = switchNumber(arguments, "/INDENTS:"))
        out.indents = static_cast<int>(std::min<std::uint64_t>(*number, 1000));

    // Later steps overwrite earlier ones for `comments`: the number from "/COMMENTS:", then
    // "/SHOWCOMMENTS" (1), then "/TIPCOMMENTS" (2), then "/NOCOMMENTS" (0) in the negative loop.
    if (findSwitch(arguments, "/SHOWCOMMENTS"))
        out.comments = 1;
    if (findSwitch(arguments, "/TIPCOMMENTS"))
        out.comments = 2;
    // For each negative switch present, the two integer cases are zeroed, then any on/off option
    // whose `off` equals the name is cleared.
    for (const auto name : kNegativeOrder) {
        if (!findSwitch(arguments, name))
            continue;
        if (name == "/NOCOMMENTS")
            out.comments = 0;
        else if (name == "/NOINDENTS")
            out.indents = 0;
        for (const auto& option : kBoolOptions)
            if (option.off == name)
                out.*option.field = false;
    }
    for (const auto name : kPositiveOrder) {
        if (!findSwitch(arguments, name))
            continue;
        for (const auto& option : kBoolOptions)
            if (option.on == name)
                out.*option.field = true;
    }
}

std::string templatePathFor(const EditorOptions& options)
{
    // Example: with no template given and settings "/x/app.ini", the result is "/x/app.ITP".
    if (!options.templateFile.empty())
        return options.templateFile;
    return replaceExtension(options.settingsFile, "ITP");
}

// Example: if "/x/app" is missing but "/x/app.INI" exists, the result is "/x/app.INI". If no
// variant exists, the path comes back unchanged, so the caller gets a path that does not exist.
std::string existingSettingsPath(const std::string& path)
{
    if (fileExists(path))
        return path;
    for (const auto extension : {"INI", "properties"}) {
        const std::string other = replaceExtension(path, extension);
        if (fileExists(other))
            return other;
    }
    return path;
}

} // namespace qvx
