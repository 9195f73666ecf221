/*
 * Checks how the change classes of one unit merge and how a version's state is decided. MergeClass
 * combines an accumulated class with the next one. MergeClassAtEdit applies the rule at an edit
 * point. DecideStateOf maps loaded flags, class flags and run counts to a state.
 * DecideVersionState takes a FileMetrics with those flags and run counts, returns the state and
 * sets FILES in the block of that state.
 */
#include "metering/ClassMerge.h"
#include "metering/FileMetrics.h"
#include "metering/VersionState.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

using enum ChangeState;

struct MergeCase {
    ChangeState acc;
    ChangeState c;
    ChangeState merged;
};

// Unknown yields the other class. New with Same becomes Modified. Refactored wins over New and
// Same but gives way to Modified in either order.
TEST(ClassMerge, CombinesClassesOfOneUnit)
{
    const MergeCase cases[] = {
        {Unknown, Same, Same},        {Same, Unknown, Same},          {New, New, New},
        {New, Same, Modified},        {New, Modified, Modified},      {New, Refactored, Refactored},
        {Same, Same, Same},           {Same, New, Modified},          {Same, Modified, Modified},
        {Same, Refactored, Refactored}, {Refactored, Modified, Modified}, {Refactored, New, Refactored},
        {Refactored, Same, Refactored}, {Modified, New, Modified},     {Modified, Refactored, Modified},
    };
    for (const MergeCase& m : cases)
        EXPECT_EQ(MergeClass(m.acc, m.c), m.merged)
            << static_cast<int>(m.acc) << " with " << static_cast<int>(m.c);
}

// At an edit point only an accumulated Refactored survives; Same or Unknown becomes Modified.
// Without an edit point the plain merge applies.
TEST(ClassMerge, EditPointForcesModifiedButKeepsRepeatedEdits)
{
    EXPECT_EQ(MergeClassAtEdit(Same, Same, true), Modified);
    EXPECT_EQ(MergeClassAtEdit(Unknown, Same, true), Modified);
    EXPECT_EQ(MergeClassAtEdit(Refactored, Same, true), Refactored);
    EXPECT_EQ(MergeClassAtEdit(Same, Same, false), Same);
}

struct StateCase {
    const char* what;
    VersionFindings findings;
    ChangeState state;
};

TEST(VersionState, DecidesFromClassBlocksAndRuns)
{
    // HasNew, HasModified, HasRefactored, HasSame, ThisLoaded, OtherLoaded, UnchangedRuns, ChangedRuns
    const StateCase cases[] = {
        {"missing version", {true, true, false, false, false, true, 0, 0}, Deleted},
        {"only new, no other version", {true, false, false, false, true, false, 0, 0}, New},
        {"only new beside an existing other version", {true, false, false, false, true, true, 0, 1}, Modified},
        {"new after unchanged text", {true, false, false, true, true, true, 1, 1}, Modified},
        {"one unchanged run", {false, false, false, true, true, true, 1, 0}, Same},
        {"two unchanged runs: something was removed", {false, false, false, true, true, true, 2, 0}, Modified},
        {"repeated edits only", {false, false, true, true, true, true, 3, 2}, Refactored},
        {"modified text", {false, true, false, true, true, true, 1, 0}, Modified},
        {"empty text, no other version", {false, false, false, false, true, false, 0, 0}, New},
        {"empty text beside another version", {false, false, false, false, true, true, 0, 0}, Same},
    };
    // Run counts decide some cases. Two unchanged runs with nothing else mean text was removed
    // between them, so Modified. A missing version is Deleted even with HasNew set. Empty text is
    // New when alone and Same beside another version.
    for (const StateCase& c : cases)
        EXPECT_EQ(DecideStateOf(c.findings), c.state) << c.what;
}

TEST(VersionState, CountsTheFileInTheBlockOfItsState)
{
    FileMetrics metrics;
    metrics.Blocks[BlockIndex::SameBlock].Counts[CounterSlot::TOTAL_CHARS] = 5;
    metrics.Blocks[BlockIndex::RefactoredBlock].Counts[CounterSlot::TOTAL_CHARS] = 2;
    // TOTAL_CHARS in SameBlock and RefactoredBlock, with two unchanged and one changed run, give
    // Refactored.
    EXPECT_EQ(DecideVersionState(metrics, true, true, 2, 1), Refactored);
    EXPECT_EQ(metrics.Blocks[BlockIndex::RefactoredBlock].Counts[CounterSlot::FILES], 1u);
    EXPECT_EQ(metrics.Blocks[BlockIndex::SameBlock].Counts[CounterSlot::FILES], 0u);

    FileMetrics missing;
    // A version that is not loaded is Deleted, and its FILES is set in none of the blocks.
    EXPECT_EQ(DecideVersionState(missing, false, true, 0, 0), Deleted);
    for (const MetricsBlock& block : missing.Blocks)
        EXPECT_EQ(block.Counts[CounterSlot::FILES], 0u);
}

} // namespace
} // namespace qvx
