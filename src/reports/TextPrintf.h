#pragma once
// A small printf for UTF-16 report lines: "%s", "%d", "%u", "%.1f", "%.2f" and
// "%%", independent of the process locale.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace qvx {

using PrintArg = std::variant<std::u16string_view, std::int64_t, double>;

/// Appends `format` with its conversions filled from `args` in order. A missing
/// argument prints nothing; an unknown conversion prints as it stands.
void appendPrintf(std::u16string& out, std::u16string_view format,
                  std::initializer_list<PrintArg> args);

}  // namespace qvx
