/*
 * Tests parseViewerCommandLine, which turns the viewer's argument words into a page, a quit flag,
 * an optional notify number and an optional background colour. It also tests parseSettingsInteger,
 * the number reader used for settings values. Most line forms are checked in one parameterised
 * table, one row per case, named after the row. Separate tests cover colour-prefix equivalence,
 * cutting a long page, and settings numbers.
 */
#include "viewer/ViewerCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvx {
namespace {

// One table row: the test name, the argument words, and the page, quit flag, notify number and
// colour expected back. Empty optionals mean no value is expected.
struct CommandCase {
  const char* name;
  std::vector<std::string> args;
  std::string page;
  bool quit;
  std::optional<std::uint32_t> notify;
  std::optional<std::uint32_t> bkColor;
};

class ViewerCommandLineCases : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ViewerCommandLineCases, ReadsTheLine) {
  const CommandCase& c = GetParam();
  // The words are joined with single blanks before reading, as the PageWithBlanks and
  // BarePageWithBlanks rows show.
  const ViewerCommand command = parseViewerCommandLine(c.args);
  EXPECT_EQ(command.page, c.page);
  EXPECT_EQ(command.quit, c.quit);
  EXPECT_EQ(command.notify, c.notify);
  EXPECT_EQ(command.bkColor, c.bkColor);
}

// The numeric rows follow these rules. /NOTIFY: accepts only plain digits up to 4294967295, and
// one more overflows and is dropped. A colour reads at most 8 hex digits, so 123456789 keeps
// 12345678. Once any switch such as /BKCOLOR: is present, a following bare word is no longer a
// page.
const CommandCase kCommandCases[] = {
    {"Empty", {}, "", false, {}, {}},
    // "/U:" takes the rest of the line, blanks and would-be switches included.
    {"PageWithBlanks", {"/U:/home/dave/My", "Help", "Pages/index.htm"}, "/home/dave/My Help Pages/index.htm", false, {}, {}},
    {"PageSwallowsLaterSwitches", {"/U:a b.htm", "/Q", "/NOTIFY:5"}, "a b.htm /Q /NOTIFY:5", false, {}, {}},
    {"SwitchesBeforePage", {"/NOTIFY:42", "/BKCOLOR:#102030", "/U:x.htm"}, "x.htm", false, 42u, 0x102030u},
    {"EmptyPageAfterU", {"/U:"}, "", false, {}, {}},
    // A bare page only when no switch is present.
    {"BarePage", {"/home/dave/help/UI_list.htm"}, "/home/dave/help/UI_list.htm", false, {}, {}},
    {"BarePageWithBlanks", {"my", "page.htm"}, "my page.htm", false, {}, {}},
    {"BkColorStopsBarePage", {"/BKCOLOR:0x405060", "page.htm"}, "", false, {}, 0x405060u},
    // A path that merely begins like a switch is a page.
    {"PathStartingWithQ", {"/Qt/help/index.htm"}, "/Qt/help/index.htm", false, {}, {}},
    {"Quit", {"/Q"}, "", true, {}, {}},
    // Invalid notify numbers are ignored, but still count as a switch.
    {"NotifySigned", {"/NOTIFY:-12"}, "", false, {}, {}},
    {"NotifyPlus", {"/NOTIFY:+12"}, "", false, {}, {}},
    {"NotifyTrailing", {"/NOTIFY:12ab"}, "", false, {}, {}},
    {"NotifyEmpty", {"/NOTIFY:"}, "", false, {}, {}},
    {"NotifyTooLarge", {"/NOTIFY:4294967296"}, "", false, {}, {}},
    {"NotifyLargest", {"/NOTIFY:4294967295"}, "", false, 4294967295u, {}},
    // Colours: "#", "0x" and nothing in front read the same digits; at most 8 digits.
    {"ColorHash", {"/BKCOLOR:#A0B1C2"}, "", false, {}, 0xA0B1C2u},
    {"ColorZeroX", {"/BKCOLOR:0xa0b1c2"}, "", false, {}, 0xA0B1C2u},
    {"ColorBare", {"/BKCOLOR:A0B1C2"}, "", false, {}, 0xA0B1C2u},
    {"ColorNineDigits", {"/BKCOLOR:123456789"}, "", false, {}, 0x12345678u},
    {"ColorNoDigits", {"/BKCOLOR:#zz"}, "", false, {}, {}},
};

// Each instance is named from the row's name field, so the names must be unique and usable as test
// names.
INSTANTIATE_TEST_SUITE_P(Lines, ViewerCommandLineCases, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewerCommandLine, HashAndZeroXGiveTheSameColour) {
  // Mixed-case digits are included, so case handling must agree for both prefixes.
  for (const char* digits : {"000000", "FFFFFF", "707070", "1a2B3c"}) {
    EXPECT_EQ(parseViewerCommandLine({std::string("/BKCOLOR:#") + digits}).bkColor,
              parseViewerCommandLine({std::string("/BKCOLOR:0x") + digits}).bkColor)
        << digits;
  }
}

TEST(ViewerCommandLine, LongPageIsCutWithoutSplittingACharacter) {
  std::string page(4999, 'a');
  // The page holds 4999 a's plus one é, which is 5000 characters or 5001 bytes. The second é,
  // character 5001, is dropped whole rather than cut in half.
  page += "\xC3\xA9\xC3\xA9";  // two two-byte characters: the second one is past the limit
  const ViewerCommand command = parseViewerCommandLine({"/U:" + page});
  EXPECT_EQ(command.page, std::string(4999, 'a') + "\xC3\xA9");
}

TEST(SettingsInteger, ReadsDecimalAndBothHexForms) {
  // 7368816 in decimal equals 0x707070.
  EXPECT_EQ(parseSettingsInteger("7368816"), 0x707070u);
  EXPECT_EQ(parseSettingsInteger("0x707070"), 0x707070u);
  EXPECT_EQ(parseSettingsInteger("#707070"), 0x707070u);
  // Leading blanks are skipped and trailing text is ignored, unlike /NOTIFY:, which rejects 12ab.
  EXPECT_EQ(parseSettingsInteger("  12 px"), 12u);
  EXPECT_EQ(parseSettingsInteger("0x"), std::nullopt);
  EXPECT_EQ(parseSettingsInteger("abc"), std::nullopt);
  // This value is larger than 4294967295, so it does not fit 32 bits and gives no value.
  EXPECT_EQ(parseSettingsInteger("99999999999"), std::nullopt);
}

}  // namespace
}  // namespace qvx
