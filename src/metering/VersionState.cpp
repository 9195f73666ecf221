/*
 * Turns what a version's scan found into its change state and records that state as a file count.
 * DecideVersionState reads the findings from the TOTAL_CHARS of the four class blocks and lets
 * DecideStateOf rank them. It then sets FILES to 1 in the block of the chosen state.
 */
#include "metering/VersionState.h"

#include "metering/FileMetrics.h"

namespace qvx {

ChangeState DecideStateOf(const VersionFindings& f)
{
    using enum ChangeState;
    bool hasModified = f.HasModified;
    // Two or more label runs count as a modification unless refactored text is present.
    if (f.UnchangedRuns + f.ChangedRuns > 1 && !f.HasRefactored)
        hasModified = true;
    // An unloaded version is Deleted whatever else was found, since this test comes before all
    // others.
    if (!f.ThisLoaded)
        return Deleted;
    if (hasModified)
        return Modified;
    // New text stays New only alone and with no other version loaded: new text beside same text
    // gives Modified.
    if (f.HasNew)
        return (f.HasSame || f.HasRefactored || f.OtherLoaded) ? Modified : New;
    if (f.HasRefactored)
        return Refactored;
    if (!f.OtherLoaded)
        return New;
    return Same;
}

ChangeState DecideVersionState(FileMetrics& metrics, bool thisLoaded, bool otherLoaded,
                               uint32_t unchangedRuns, uint32_t changedRuns)
{
    const auto hasChars = [&metrics](BlockIndex block) {
        return metrics.Blocks[block].Counts[CounterSlot::TOTAL_CHARS] > 0;
    };
    VersionFindings findings;
    findings.HasNew = hasChars(BlockIndex::NewBlock);
    findings.HasModified = hasChars(BlockIndex::ModifiedBlock);
    findings.HasRefactored = hasChars(BlockIndex::RefactoredBlock);
    findings.HasSame = hasChars(BlockIndex::SameBlock);
    findings.ThisLoaded = thisLoaded;
    findings.OtherLoaded = otherLoaded;
    findings.UnchangedRuns = unchangedRuns;
    findings.ChangedRuns = changedRuns;
    const ChangeState state = DecideStateOf(findings);
    if (const auto block = BlockOfClass(state))
        metrics.Blocks[*block].Counts[CounterSlot::FILES] = 1;
    return state;
}

} // namespace qvx
