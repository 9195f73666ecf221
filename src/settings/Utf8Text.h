#pragma once

#include <string>
#include <string_view>

namespace qvx {

/// UTF-8 bytes to UTF-16 units. A byte that does not start a valid sequence becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view bytes);

/// UTF-16 units to UTF-8 bytes. A lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view units);

} // namespace qvx
