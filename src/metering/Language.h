#pragma once

#include <cstdint>
#include <string_view>

namespace qvx {

/// Language family of a source file, chosen from its extension. Codes 1 to 9 are never used.
enum class LanguageType : std::uint8_t {
    Unknown = 0,
    Java = 10,
    C = 11,
    Cpp = 12,
    Html = 13,
    CSharp = 14,
    JSharp = 15,
    JavaScript = 16,
    D = 17,
    ObjectiveC = 18,
    ActionScript = 19,
    ActionScriptXml = 20,
    Php = 21,
    Unreal = 22,
    CHeader = 23,
    MetaTrader = 24,
    Arduino = 25,
    TypeScript = 26,
};

/// The language of a path, from the text after its last "." (compared without regard to
/// ASCII case). No ".", an unlisted extension or one of 100 bytes or more give Unknown.
LanguageType LanguageOfPath(std::string_view path);
/// The same for a UTF-16 path.
LanguageType LanguageOfPath(std::u16string_view path);

/// Display name of a language code ("C++", "TypeScript" ...); codes outside the table give
/// "Unknown".
std::string_view LanguageName(unsigned code);
inline std::string_view LanguageName(LanguageType language)
{
    return LanguageName(static_cast<unsigned>(language));
}

/// Suffix of the per-language file-count placeholder ("JAVA__", "CPP__" ...); "" for
/// TypeScript, which has none, and "UNKNOWN__" for codes outside the table.
std::string_view LanguageReportTag(unsigned code);

/// True for HTML, ActionScript-XML and PHP: the text starts in markup, outside code.
bool StartsOutsideCode(LanguageType language);
/// True for JavaScript, PHP and TypeScript: decisions count at any scope depth, not only
/// inside an open scope.
bool CountsTopLevelDecisions(LanguageType language);
/// True for PHP and Unreal: keywords are compared without regard to case.
bool KeywordsIgnoreCase(LanguageType language);
/// False for the C/C++ Header language: its code words are not counted.
bool CountsWords(LanguageType language);

} // namespace qvx
