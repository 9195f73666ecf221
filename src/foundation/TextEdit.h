#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qvx {

/// Replaces `oldLength` units at `index` (both clamped to the text) with `newText`.
void replaceAtInPlace(std::u16string& text, std::size_t index, std::size_t oldLength, std::u16string_view newText);
/// Replaces every occurrence of the token, resuming after each replacement; returns the count.
/// An empty token replaces nothing.
int replaceAllInPlace(std::u16string& text, std::u16string_view token, std::u16string_view replacement);
/// Case-sensitive prefix test.
bool startsWith(std::u16string_view text, std::u16string_view prefix);
/// Removes `count` units at `index` (clamped).
void deleteChars(std::u16string& text, std::size_t index, std::size_t count);
/// Inserts `count` copies of the unit at `index` (clamped to the length).
void insertFill(std::u16string& text, char16_t unit, std::size_t index, std::size_t count);
void prependText(std::u16string& text, std::u16string_view prefix);
void appendUnit(std::u16string& text, char16_t unit);

/// Finds the switch text in a command line. When the unit after it is `quote`, the value runs
/// to the next quote unit (or the end); otherwise to the next space or tab (or the end). The
/// value goes to `out`; returns its length, 0 when the switch is absent (out is then cleared).
std::size_t switchValue(std::u16string_view commandLine, std::u16string_view switchText, char16_t quote,
                        std::u16string& out);

/// Turns an amount text such as "$1,250 per hour" into a format with "%d" for the amount:
/// removes every comma; finds the first run of "-0123456789" characters (false when there is
/// none, the text then stays without commas); doubles every "%"; replaces every occurrence of
/// the run with "%d"; sets `number` when the run is a valid decimal integer. The result here is
/// "$%d per hour" and 1250.
bool parseAmountFormat(std::u16string& text, std::int64_t& number);

}  // namespace qvx
