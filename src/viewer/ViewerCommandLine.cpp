/*
 * Turns the viewer's arguments into a ViewerCommand, and reads the integers and colours that the
 * arguments and the settings file use. parseViewerCommandLine walks the arguments once. It hands
 * "/NOTIFY:" values to the strict decimal reader and "/BKCOLOR:" values to parseHexColor.
 * parseSettingsInteger serves the settings reader and chooses its own base. All three readers
 * build their values digit by digit through hexDigit and share the "#" and "0x" prefix test.
 */
#include "viewer/ViewerCommandLine.h"

#include "viewer/ViewerText.h"

namespace qvx {
namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
  // substr clamps to the text's length, so a text shorter than the prefix simply compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool hasHexPrefix(std::string_view text) {
  return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// Appends each argument from index first on to head, with a blank before each; when first is past
// the end, head comes back unchanged.
std::string joinFrom(const std::vector<std::string>& args, std::size_t first, std::string head) {
  for (std::size_t i = first; i < args.size(); ++i) {
    head += ' ';
    head += args[i];
  }
  return head;
}

/// The "/NOTIFY:" value: decimal digits only, at least one, and nothing else.
std::optional<std::uint32_t> parseNotifyNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Checked after every digit, so "4294967296" fails at its last digit before the 64-bit value
    // can grow further.
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<std::uint32_t> parseHexColor(std::string_view text) {
  if (!text.empty() && text[0] == '#') {
    text.remove_prefix(1);
  } else if (hasHexPrefix(text)) {
    text.remove_prefix(2);
  }
  std::uint32_t value = 0;
  std::size_t digits = 0;
  // At most 8 digits are read and anything after them is ignored: "#FF8800zz" gives 0xFF8800, and
  // "123456789" gives 0x12345678.
  while (digits < text.size() && digits < 8) {
    const int d = hexDigit(text[digits]);
    if (d < 0) break;
    value = value * 16 + static_cast<std::uint32_t>(d);
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return value;
}

std::optional<std::uint32_t> parseSettingsInteger(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  std::uint64_t base = 10;
  if (!text.empty() && text[0] == '#') {
    base = 16;
    text.remove_prefix(1);
  } else if (hasHexPrefix(text)) {
    base = 16;
    text.remove_prefix(2);
  }
  std::uint64_t value = 0;
  std::size_t digits = 0;
  for (char c : text) {
    const int d = hexDigit(c);
    // A hex letter ends a decimal number: "12ab" reads as 12, while "0x12ab" reads as 0x12AB.
    if (d < 0 || static_cast<std::uint64_t>(d) >= base) break;
    value = value * base + static_cast<std::uint64_t>(d);
    if (value > UINT32_MAX) return std::nullopt;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

ViewerCommand parseViewerCommandLine(const std::vector<std::string>& args) {
  ViewerCommand command;
  bool anySwitch = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (startsWith(arg, "/U:")) {
      // Switches before "/U:" have already been applied; returning here keeps everything after it
      // as page text.
      command.page = cutToCharacters(joinFrom(args, i + 1, std::string(arg.substr(3))), kViewerPageMax);
      return command;
    }
    if (arg == "/Q") {
      command.quit = true;
      anySwitch = true;
    } else if (startsWith(arg, "/NOTIFY:")) {
      anySwitch = true;
      if (auto number = parseNotifyNumber(arg.substr(8))) command.notify = number;
    } else if (startsWith(arg, "/BKCOLOR:")) {
      anySwitch = true;
      if (auto color = parseHexColor(arg.substr(9))) command.bkColor = color;
    }
  }
  if (!anySwitch && !args.empty()) {
    command.page = cutToCharacters(joinFrom(args, 1, args[0]), kViewerPageMax);
  }
  return command;
}

}  // namespace qvx
