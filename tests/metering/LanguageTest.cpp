/*
 * Tests language detection from a path's last extension and the names, report tags and scanning
 * properties tied to each language code. Each path case runs as both a narrow string and a UTF-16
 * string widened unit by unit, and both must agree. Matching ignores case and looks only past the
 * final dot of the last path component. Unrecognised, over-long or non-ASCII extensions give
 * Unknown.
 */
#include "metering/Language.h"

#include <gtest/gtest.h>

#include <string>

namespace qvx {
namespace {

// One parameter row: a path and the language expected for it.
struct PathCase {
    const char* Path;
    LanguageType Expected;
};

class LanguageOfPathTest : public ::testing::TestWithParam<PathCase> {};

// The UTF-16 copy widens each byte to one unit, so ASCII paths read the same in both forms.
TEST_P(LanguageOfPathTest, MapsExtension)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(LanguageOfPath(std::string(c.Path)), c.Expected) << c.Path;
    const std::string narrow = c.Path;
    const std::u16string wide(narrow.begin(), narrow.end());
    EXPECT_EQ(LanguageOfPath(wide), c.Expected) << c.Path << " as UTF-16";
}

using L = LanguageType;

// Lists every recognised extension. Several languages have more than one, such as asmx for C# and
// the php3 and php4 forms for PHP.
INSTANTIATE_TEST_SUITE_P(EveryExtension, LanguageOfPathTest, ::testing::Values(
    PathCase{"a.java", L::Java}, PathCase{"a.jav", L::Java}, PathCase{"a.j", L::Java},
    PathCase{"a.c", L::C},
    PathCase{"a.cpp", L::Cpp}, PathCase{"a.cxx", L::Cpp}, PathCase{"a.cc", L::Cpp},
    PathCase{"a.xhtml", L::Html}, PathCase{"a.html", L::Html}, PathCase{"a.htm", L::Html},
    PathCase{"a.asp", L::Html}, PathCase{"a.aspx", L::Html}, PathCase{"a.hta", L::Html},
    PathCase{"a.cs", L::CSharp}, PathCase{"a.asmx", L::CSharp},
    PathCase{"a.jsl", L::JSharp},
    PathCase{"a.js", L::JavaScript}, PathCase{"a.jse", L::JavaScript},
    PathCase{"a.d", L::D},
    PathCase{"a.m", L::ObjectiveC}, PathCase{"a.mm", L::ObjectiveC},
    PathCase{"a.as", L::ActionScript},
    PathCase{"a.mxml", L::ActionScriptXml},
    PathCase{"a.php", L::Php}, PathCase{"a.php3", L::Php}, PathCase{"a.php4", L::Php},
    PathCase{"a.phtml", L::Php},
    PathCase{"a.uc", L::Unreal},
    PathCase{"a.hpp", L::CHeader}, PathCase{"a.hxx", L::CHeader}, PathCase{"a.h", L::CHeader},
    PathCase{"a.mq4", L::MetaTrader}, PathCase{"a.mq5", L::MetaTrader},
    PathCase{"a.mqt", L::MetaTrader},
    PathCase{"a.ino", L::Arduino},
    PathCase{"a.ts", L::TypeScript}));

// Extensions match regardless of case, and only the final extension counts ("archive.tar.c" is C).
// A dot inside a folder name, a trailing dot, an unlisted extension such as php5 or cppx, and a
// trailing slash all give Unknown.
INSTANTIATE_TEST_SUITE_P(CaseAndShape, LanguageOfPathTest, ::testing::Values(
    PathCase{"/src/Main.JAVA", L::Java},
    PathCase{"main.Jav", L::Java},
    PathCase{"x.CPP", L::Cpp},
    PathCase{"page.ASPX", L::Html},
    PathCase{"service.asmx", L::CSharp},
    PathCase{"archive.tar.c", L::C},
    PathCase{"/proj.old/Makefile", L::Unknown},
    PathCase{"Makefile", L::Unknown},
    PathCase{"", L::Unknown},
    PathCase{"trailing.", L::Unknown},
    PathCase{"file.php5", L::Unknown},
    PathCase{"file.cppx", L::Unknown},
    PathCase{"/home/dave/x.c/", L::Unknown}));

// The folder string is "/p." plus 98 'c' plus "/", so after appending "x" the text past the last
// dot is 100 units long. These long extensions must yield Unknown rather than any match.
TEST(LanguageOfPath, ExtensionOfHundredUnitsIsUnknown)
{
    const std::string folder = "/p." + std::string(98, 'c') + "/";
    ASSERT_EQ(folder.size() - 3, 99u);
    EXPECT_EQ(LanguageOfPath(folder + "x"), L::Unknown) << "a 100-unit extension holds nothing";
    EXPECT_EQ(LanguageOfPath("/p." + std::string(100, 'c')), L::Unknown);
    EXPECT_EQ(LanguageOfPath("/p." + std::string(99, 'c')), L::Unknown);
}

// Extensions containing units above 127, either as narrow bytes or as one UTF-16 unit, are not
// recognised.
TEST(LanguageOfPath, NonAsciiExtensionIsUnknown)
{
    EXPECT_EQ(LanguageOfPath(std::string("a.\xC3\xA7")), L::Unknown);
    EXPECT_EQ(LanguageOfPath(std::u16string(u"a.\u0107")), L::Unknown);
}

// Codes with no language (0, 5, 27 and 255) name and tag as Unknown. TypeScript (26) has a name
// but an empty report tag.
TEST(LanguageName, NamesAndTagsOfCodes)
{
    struct Case {
        unsigned Code;
        const char* Name;
        const char* Tag;
    };
    const Case cases[] = {
        {0, "Unknown", "UNKNOWN__"},      {5, "Unknown", "UNKNOWN__"},
        {10, "Java", "JAVA__"},           {11, "C", "C__"},
        {12, "C++", "CPP__"},             {13, "HTML", "HTML__"},
        {14, "C#", "CSHARP__"},           {15, "J#", "JSHARP__"},
        {16, "JavaScript", "JAVASCRIPT__"}, {17, "D", "D__"},
        {18, "Objective-C", "OBJECTIVEC__"}, {19, "ActionScript", "ACTIONSCRIPT__"},
        {20, "ActionScript-XML", "ACTIONSCRIPTXML__"}, {21, "PHP", "PHP__"},
        {22, "Unreal", "UNREAL__"},       {23, "C/C++ Header", "CHEADER__"},
        {24, "MetaTrader", "METATRADER__"}, {25, "Arduino", "ARDUINO__"},
        {26, "TypeScript", ""},           {27, "Unknown", "UNKNOWN__"},
        {255, "Unknown", "UNKNOWN__"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageName(c.Code), c.Name) << c.Code;
        EXPECT_EQ(LanguageReportTag(c.Code), c.Tag) << c.Code;
    }
}

// Every code from 0 to 255 is checked against each property. Markup-first scanning, top-level
// decision counting and case-insensitive keywords each apply only to the languages listed. Word
// counting applies to every code except CHeader, including codes with no language.
TEST(LanguageProperties, OnlyTheListedLanguagesCarryEachProperty)
{
    for (unsigned code = 0; code < 256; ++code) {
        const auto language = static_cast<LanguageType>(code);
        const bool markup = language == L::Html || language == L::ActionScriptXml || language == L::Php;
        const bool topLevel = language == L::JavaScript || language == L::Php || language == L::TypeScript;
        const bool ignoreCase = language == L::Php || language == L::Unreal;
        EXPECT_EQ(StartsOutsideCode(language), markup) << code;
        EXPECT_EQ(CountsTopLevelDecisions(language), topLevel) << code;
        EXPECT_EQ(KeywordsIgnoreCase(language), ignoreCase) << code;
        EXPECT_EQ(CountsWords(language), language != L::CHeader) << code;
    }
}

} // namespace
} // namespace qvx
