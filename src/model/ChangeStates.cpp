/*
 * Adjusts and combines change states after each version has been judged on its own.
 * CorrectAcrossVersions moves a Same version to Modified when the other version has changed text,
 * keeping the FILES marks in step with the returned states. CombineState folds file states into a
 * project state, and the text functions map state codes to display names.
 */
#include "model/ChangeStates.h"

#include "metering/FileMetrics.h"

#include <array>

namespace qvx {
namespace {

using B = BlockIndex;
using S = CounterSlot;

bool hasChangedText(const FileMetrics& m)
{
    for (BlockIndex b : {B::NewBlock, B::ModifiedBlock, B::RefactoredBlock})
        if (m.Blocks[b].Counts[S::TOTAL_CHARS] > 0)
            return true;
    return false;
}

/// Moves a Same version to Modified when the other version changed; true when it moved.
bool correctVersion(FileMetrics& version, const FileMetrics& other)
{
    // A FILES mark in the Same block marks a version judged Same. Changed text is read from
    // TOTAL_CHARS, which a correction leaves as it is.
    if (version.Blocks[B::SameBlock].Counts[S::FILES] == 0 || !hasChangedText(other))
        return false;
    version.Blocks[B::SameBlock].Counts[S::FILES] = 0;
    version.Blocks[B::ModifiedBlock].Counts[S::FILES] = 1;
    return true;
}

constexpr std::array<std::u16string_view, 6> StateNames{
    u"Unknown", u"New", u"Same", u"Refactored", u"Modified", u"Deleted",
};

} // namespace

VersionStates CorrectAcrossVersions(FileRecord& record, VersionStates states)
{
    // Each call reads only the other version's TOTAL_CHARS, which the first correction does not
    // touch, so both calls give the same result in either order.
    if (correctVersion(record.Current, record.Old))
        states.Current = ChangeState::Modified;
    if (correctVersion(record.Old, record.Current))
        states.Old = ChangeState::Modified;
    return states;
}

ChangeState CombineState(ChangeState p, ChangeState f)
{
    using CS = ChangeState;
    if (p == CS::Unknown)
        return f;
    if (p == CS::Modified || f == CS::Modified)
        return CS::Modified;
    if (p == CS::New)
        return f == CS::New ? CS::New : CS::Modified;
    if (f == CS::New)
        return CS::Modified;
    // Once Modified and New are settled, the first state of this list that either side holds wins:
    // Same with Refactored gives Refactored, and Deleted with Same gives Same.
    for (CS rank : {CS::Refactored, CS::Same, CS::Deleted})
        if (p == rank || f == rank)
            return rank;
    return CS::Unknown;
}

std::u16string_view ChangeStateText(unsigned code)
{
    // Codes past the table fall back to "Unknown".
    return code < StateNames.size() ? StateNames[code] : StateNames[0];
}

void ChangeStateName(unsigned code, std::u16string* out)
{
    if (out != nullptr)
        *out = ChangeStateText(code);
}

} // namespace qvx
