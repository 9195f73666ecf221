#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qvx {

/// UTF-8 bytes of UTF-16 text (unpaired surrogates become U+FFFD).
std::string editorUtf8(std::u16string_view text);
/// UTF-16 text of UTF-8 bytes (invalid bytes become U+FFFD).
std::u16string editorUtf16(std::string_view text);
/// Plain ASCII text widened to UTF-16.
std::u16string editorWiden(std::string_view ascii);

/// Splits text at every separator; an empty text gives one empty field.
std::vector<std::u16string> splitFields(std::u16string_view text, char16_t separator);

/// Every "_" turned into a blank.
std::u16string underscoresToBlanks(std::u16string_view text);
/// Every two-character sequence "\n" turned into a line break.
std::u16string expandLineBreaks(std::u16string_view text);

/// Equal ignoring ASCII letter case.
bool equalsNoCase(std::u16string_view a, std::u16string_view b);
bool endsWithNoCase(std::string_view text, std::string_view tail);

/// The path with the text after its last "." replaced by extension (given without
/// the dot); a path already ending in ".extension" (any letter case) is kept.
std::string replaceExtension(const std::string& path, std::string_view extension);

} // namespace qvx
