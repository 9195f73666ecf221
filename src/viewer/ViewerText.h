#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qvx {

/// The first maxChars characters of a UTF-8 text, never cutting a character in two.
std::string cutToCharacters(std::string_view text, std::size_t maxChars);

}  // namespace qvx
