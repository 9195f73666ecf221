/*
 * Turns a stored choice index into its display text, each of the four lists going through the one
 * bounds-checked lookup in nameAt.
 */
#include "settings/ChoiceLists.h"

namespace qvx {

namespace {

template <std::size_t N>
std::u16string_view nameAt(const std::array<std::u16string_view, N>& names, std::int32_t index)
{
    // A negative or past-end index gives an empty view: index 6 is the last of the seven debugging
    // tools names, and 7 gives empty.
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        return {};
    return names[static_cast<std::size_t>(index)];
}

} // namespace

std::u16string_view QualityGuaranteeName(std::int32_t index) { return nameAt(QualityGuaranteeNames, index); }
std::u16string_view PlatformMaturityName(std::int32_t index) { return nameAt(PlatformMaturityNames, index); }
std::u16string_view DebuggingToolsName(std::int32_t index) { return nameAt(DebuggingToolsNames, index); }
std::u16string_view ActionWhenDoneName(std::int32_t index) { return nameAt(ActionWhenDoneNames, index); }

} // namespace qvx
