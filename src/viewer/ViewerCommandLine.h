#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

/// Longest page text the viewer keeps; a longer one is cut.
inline constexpr std::size_t kViewerPageMax = 5000;

/// What one command line of the viewer asks for. The same line is handled at start and when a
/// second start forwards it to the running viewer.
struct ViewerCommand {
  std::string page;                      ///< page to show; empty when the line names none
  bool quit = false;                     ///< "/Q": the viewer closes
  std::optional<std::uint32_t> notify;   ///< "/NOTIFY:" number, when valid
  std::optional<std::uint32_t> bkColor;  ///< "/BKCOLOR:" as 0xRRGGBB, when valid
};

/// Reads the arguments after the program name. A switch counts only at the start of an argument:
/// - "/U:" names the page: the rest of that argument and every later argument, joined with single
///   blanks, so a path with blanks stays whole and nothing after "/U:" is read as a switch;
/// - "/Q" (the whole argument) closes the viewer; a path such as "/Qt/help.htm" is not a switch;
/// - "/NOTIFY:" digits (no sign, nothing after them) names the caller to notify; otherwise ignored;
/// - "/BKCOLOR:" RRGGBB in hexadecimal, optionally after "#" or "0x", at most 8 digits;
/// - when no switch is present at all, the arguments joined with single blanks are the page.
ViewerCommand parseViewerCommandLine(const std::vector<std::string>& args);

/// Reads an integer as the settings file writes it: hexadecimal after a leading "0x" or "#",
/// decimal otherwise. Leading blanks are skipped; reading stops at the first character that is
/// not a digit. Returns nothing when there is no digit at all or the value does not fit 32 bits.
std::optional<std::uint32_t> parseSettingsInteger(std::string_view text);

/// Reads up to 8 hexadecimal digits after an optional "#" or "0x"; nothing when there is no digit.
std::optional<std::uint32_t> parseHexColor(std::string_view text);

}  // namespace qvx
