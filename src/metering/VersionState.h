#pragma once

#include "metering/ChangeState.h"

#include <cstdint>

namespace qvx {

struct FileMetrics;

/// What the scan of one version found, as the change state of the version needs it.
struct VersionFindings {
    bool HasNew = false;         ///< the new block has characters
    bool HasModified = false;    ///< the modified block has characters
    bool HasRefactored = false;  ///< the refactored block has characters
    bool HasSame = false;        ///< the same block has characters
    bool ThisLoaded = false;     ///< this version's text was loaded
    bool OtherLoaded = false;    ///< the other version's text was loaded
    uint32_t UnchangedRuns = 0;  ///< unchanged label runs met by the scan
    uint32_t ChangedRuns = 0;    ///< changed label runs met by the scan
};

/// Change state of one version from what its scan found. More than one label run means that
/// something changed, so such a version is at least modified unless its changes include repeated
/// edits; new text beside any other text, or beside an existing other version, is a modification.
ChangeState DecideStateOf(const VersionFindings& findings);

/// The last step of a scan: decides the version's change state from the TOTAL_CHARS of its class
/// blocks and the label runs, and sets FILES to 1 in the block of that class (none for Deleted).
ChangeState DecideVersionState(FileMetrics& metrics, bool thisLoaded, bool otherLoaded,
                               uint32_t unchangedRuns, uint32_t changedRuns);

} // namespace qvx
