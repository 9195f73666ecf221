#pragma once

#include <cstdint>

namespace qvx {

/// The class of a character, line or statement, and the change state of a whole file.
/// A zero value means "not classified" (text) or "not analysed" (file).
enum class ChangeState : std::uint8_t {
    Unknown = 0,    ///< not classified / not analysed
    New = 1,        ///< no counterpart in the other version (or no other version)
    Same = 2,       ///< unchanged
    Refactored = 3, ///< a change repeated identically elsewhere in the file
    Modified = 4,   ///< changed text with a counterpart, or touched by a change point
    Deleted = 5,    ///< file only: exists in the old version only
};

} // namespace qvx
