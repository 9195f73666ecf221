#pragma once

#include "metering/ChangeState.h"

namespace qvx {

/// Combines the class `c` of one more character into the class `acc` of a group, line, statement,
/// comment or literal. Unknown on either side leaves the other; new text mixed with unchanged or
/// modified text is modified; a repeated edit (refactored) wins over new and unchanged text but
/// not over modified text.
constexpr ChangeState MergeClass(ChangeState acc, ChangeState c)
{
    using enum ChangeState;
    if (c == Unknown)
        return acc;
    if (acc == Unknown)
        return c;
    switch (acc) {
    case New:
    case Same:
        if (c == Refactored)
            return Refactored;
        return c == acc ? acc : Modified;
    case Refactored:
        return c == Modified ? Modified : Refactored;
    default:
        return acc;
    }
}

/// MergeClass followed by the edit rule: when `atEdit` holds (the character sits at a change
/// point inside the unit), the result becomes modified unless it is refactored.
constexpr ChangeState MergeClassAtEdit(ChangeState acc, ChangeState c, bool atEdit)
{
    const ChangeState merged = MergeClass(acc, c);
    if (atEdit && merged != ChangeState::Refactored)
        return ChangeState::Modified;
    return merged;
}

} // namespace qvx
