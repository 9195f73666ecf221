#pragma once

#include "metering/ChangeState.h"

#include <string>
#include <string_view>

namespace qvx {

struct FileRecord;

/// The states of both versions after a version judged Same has been checked against the
/// other version's changed text.
struct VersionStates {
    ChangeState Current = ChangeState::Unknown;
    ChangeState Old = ChangeState::Unknown;
};

/// A version judged Same whose other version has changed text (new, modified or refactored
/// characters) is Modified after all: its file mark moves from the Same block to the Modified
/// block and its state becomes Modified. Returns the corrected states.
VersionStates CorrectAcrossVersions(FileRecord& record, VersionStates states);

/// Folds one file's state into the project's state, starting from Unknown: only New files give
/// New, New mixed with anything else gives Modified, Modified wins, then Refactored, Same and
/// Deleted in that order.
ChangeState CombineState(ChangeState projectState, ChangeState fileState);

/// "New", "Same", "Refactored", "Modified" or "Deleted"; "Unknown" for any other code.
std::u16string_view ChangeStateText(unsigned code);
inline std::u16string_view ChangeStateText(ChangeState state)
{
    return ChangeStateText(static_cast<unsigned>(state));
}

/// Copies ChangeStateText(code) into `out`; a null `out` is a no-op.
void ChangeStateName(unsigned code, std::u16string* out);

} // namespace qvx
