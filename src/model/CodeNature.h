#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qvx {

struct MetricsBlock;

/// What kind of code a measured block holds.
enum class CodeNature : std::uint8_t {
    None = 0,
    NonCode = 1,
    Normal = 2,
    DataIO = 3,
    DataManipulation = 4,
    Algorithm = 5,
    HardcodedData = 6,
    Skeleton = 7, ///< named for display; no rule produces it
    Document = 8,
};

/// The nature of a measured block, from its counts and its category shares of the time.
CodeNature CodeNatureOf(const MetricsBlock& block);

/// Display name of a code nature; "None" for any other code.
std::u16string_view CodeNatureText(unsigned code);
inline std::u16string_view CodeNatureText(CodeNature nature)
{
    return CodeNatureText(static_cast<unsigned>(nature));
}

/// Empties `out` and appends the name; a null `out` is a no-op.
void CodeNatureName(unsigned code, std::u16string* out);

} // namespace qvx
