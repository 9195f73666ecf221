/*
 * Maps source paths to language codes by extension, and language codes to names, report tags and
 * behaviour flags, using two constant tables. Compile-time checks keep the extension table lower
 * case with no repeats, and every language name non-empty and at most 16 characters. Path lookups
 * lower-case the path's extension and compare it against the table. Code lookups search the
 * language table linearly and fall back to its first row.
 */
#include "metering/Language.h"

#include <array>
#include <cstddef>

namespace qvx {
namespace {

using L = LanguageType;

// Bit values that combine in LanguageRow::Flags. Each query below tests a single bit.
enum LanguageFlag : unsigned {
    NoFlags = 0,
    OutsideCode = 1,       ///< text starts in the markup region
    TopLevelDecisions = 2, ///< decisions count at any scope depth
    IgnoreCase = 4,        ///< keywords compare without regard to case
    NoWords = 8,           ///< code words are not counted
};

struct LanguageRow {
    LanguageType Code;
    std::string_view Name;
    std::string_view ReportTag;
    unsigned Flags;
};

// Row 0 must stay the Unknown row: LanguageName and LanguageReportTag return its fields for any
// code that has no row.
constexpr std::array<LanguageRow, 18> Languages{{
    {L::Unknown, "Unknown", "UNKNOWN__", NoFlags},
    {L::Java, "Java", "JAVA__", NoFlags},
    {L::C, "C", "C__", NoFlags},
    {L::Cpp, "C++", "CPP__", NoFlags},
    {L::Html, "HTML", "HTML__", OutsideCode},
    {L::CSharp, "C#", "CSHARP__", NoFlags},
    {L::JSharp, "J#", "JSHARP__", NoFlags},
    {L::JavaScript, "JavaScript", "JAVASCRIPT__", TopLevelDecisions},
    {L::D, "D", "D__", NoFlags},
    {L::ObjectiveC, "Objective-C", "OBJECTIVEC__", NoFlags},
    {L::ActionScript, "ActionScript", "ACTIONSCRIPT__", NoFlags},
    {L::ActionScriptXml, "ActionScript-XML", "ACTIONSCRIPTXML__", OutsideCode},
    {L::Php, "PHP", "PHP__", OutsideCode | TopLevelDecisions | IgnoreCase},
    {L::Unreal, "Unreal", "UNREAL__", IgnoreCase},
    {L::CHeader, "C/C++ Header", "CHEADER__", NoWords},
    {L::MetaTrader, "MetaTrader", "METATRADER__", NoFlags},
    {L::Arduino, "Arduino", "ARDUINO__", NoFlags},
    {L::TypeScript, "TypeScript", "", TopLevelDecisions},
}};

/// Extensions in the order they are tried.
struct ExtensionRow {
    std::string_view Extension;
    LanguageType Code;
};

// Only the path side is lower-cased during comparison, so every entry here must be lower case.
// Entries are distinct, so their order affects only how far the search runs, not the result.
constexpr std::array<ExtensionRow, 36> Extensions{{
    {"java", L::Java}, {"jav", L::Java}, {"j", L::Java},
    {"cpp", L::Cpp}, {"cxx", L::Cpp}, {"cc", L::Cpp},
    {"c", L::C},
    {"hpp", L::CHeader}, {"hxx", L::CHeader}, {"h", L::CHeader},
    {"cs", L::CSharp},
    {"jsl", L::JSharp},
    {"js", L::JavaScript}, {"jse", L::JavaScript},
    {"ts", L::TypeScript},
    {"d", L::D},
    {"m", L::ObjectiveC}, {"mm", L::ObjectiveC},
    {"uc", L::Unreal},
    {"as", L::ActionScript},
    {"mxml", L::ActionScriptXml},
    {"xhtml", L::Html}, {"html", L::Html}, {"htm", L::Html}, {"asp", L::Html}, {"aspx", L::Html},
    {"asmx", L::CSharp},
    {"hta", L::Html},
    {"php", L::Php}, {"php3", L::Php}, {"php4", L::Php}, {"phtml", L::Php},
    {"mq4", L::MetaTrader}, {"mq5", L::MetaTrader}, {"mqt", L::MetaTrader},
    {"ino", L::Arduino},
}};

/// The longest extension the lookup holds (the buffer is 100 units with its terminator).
constexpr std::size_t MaxExtensionLength = 99;

constexpr bool isLowerAscii(std::string_view text)
{
    for (char c : text) {
        if (c >= 'A' && c <= 'Z')
            return false;
    }
    return true;
}

// Checked at compile time over all pairs. An empty entry would otherwise match a path ending in
// ".".
constexpr bool extensionsAreLowerCaseAndDistinct()
{
    for (std::size_t i = 0; i < Extensions.size(); ++i) {
        if (Extensions[i].Extension.empty() || !isLowerAscii(Extensions[i].Extension))
            return false;
        for (std::size_t j = i + 1; j < Extensions.size(); ++j) {
            if (Extensions[i].Extension == Extensions[j].Extension)
                return false;
        }
    }
    return true;
}
static_assert(extensionsAreLowerCaseAndDistinct(), "extensions are lower case and listed once");

constexpr bool languagesHaveNames()
{
    for (const LanguageRow& row : Languages) {
        if (row.Name.empty() || row.Name.size() > 16)
            return false;
    }
    return true;
}
static_assert(languagesHaveNames(), "every language has a name of at most 16 characters");

// Linear search by numeric code. Unused codes such as 1 to 9, or anything above 26, give null.
const LanguageRow* findLanguage(unsigned code)
{
    for (const LanguageRow& row : Languages) {
        if (static_cast<unsigned>(row.Code) == code)
            return &row;
    }
    return nullptr;
}

// Codes without a row have no flags, so every query below answers as if no flag were set.
unsigned flagsOf(LanguageType language)
{
    const LanguageRow* row = findLanguage(static_cast<unsigned>(language));
    return row ? row->Flags : NoFlags;
}

// Only ASCII A to Z are folded. Other units, including non-ASCII letters, compare unchanged.
char32_t lowerAscii(char32_t c)
{
    return (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c;
}

// Shared by the char and char16_t overloads. Both sides are widened to char32_t so the char16_t
// path units and the char table entries compare as code values.
template <typename Char>
LanguageType languageOfExtension(std::basic_string_view<Char> path)
{
    // The last dot decides, so "lib.min.js" gives "js". A path ending in "." yields an empty
    // extension, which no entry matches.
    const std::size_t dot = path.rfind(Char('.'));
    if (dot == std::basic_string_view<Char>::npos)
        return L::Unknown;
    const std::basic_string_view<Char> extension = path.substr(dot + 1);
    // An over-long extension is rejected before any comparison. A length of 99 or less goes on to
    // the table.
    if (extension.size() > MaxExtensionLength)
        return L::Unknown;
    for (const ExtensionRow& row : Extensions) {
        if (row.Extension.size() != extension.size())
            continue;
        bool equal = true;
        // Example: "Main.CPP" gives "CPP". Only entries of length 3 are compared, "cpp" equals the
        // lowered text, and the result is Cpp. The length check keeps "c" from matching.
        for (std::size_t i = 0; i < extension.size() && equal; ++i)
            equal = lowerAscii(static_cast<char32_t>(extension[i]))
                == static_cast<char32_t>(row.Extension[i]);
        if (equal)
            return row.Code;
    }
    return L::Unknown;
}

} // namespace

LanguageType LanguageOfPath(std::string_view path)
{
    return languageOfExtension(path);
}

LanguageType LanguageOfPath(std::u16string_view path)
{
    return languageOfExtension(path);
}

std::string_view LanguageName(unsigned code)
{
    const LanguageRow* row = findLanguage(code);
    return row ? row->Name : Languages[0].Name;
}

std::string_view LanguageReportTag(unsigned code)
{
    const LanguageRow* row = findLanguage(code);
    return row ? row->ReportTag : Languages[0].ReportTag;
}

bool StartsOutsideCode(LanguageType language)
{
    return (flagsOf(language) & OutsideCode) != 0;
}

bool CountsTopLevelDecisions(LanguageType language)
{
    return (flagsOf(language) & TopLevelDecisions) != 0;
}

bool KeywordsIgnoreCase(LanguageType language)
{
    return (flagsOf(language) & IgnoreCase) != 0;
}

// The flag is inverted: every language counts words except those marked NoWords.
bool CountsWords(LanguageType language)
{
    return (flagsOf(language) & NoWords) == 0;
}

} // namespace qvx
