#pragma once
/// The two workers of an analysis run and the checks between them. The file-list worker builds
/// the inventory and announces every pair; the main window then runs the pre-analysis checks and
/// starts the analysis worker, which analyses every pair, completes the totals, writes the chart
/// images and the reports and refreshes the automatic backup. Both report to the window through
/// the RunContext's message queue and mailboxes.

#include "platform/MemoryStatus.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qvx {

class WorkerJob;
struct RunContext;

/// Shown when the project has no source files.
inline constexpr std::u16string_view NoSourceFilesMessage =
    u"No Source files exist in the project folder.\r\nPlease select a folder that contains source code "
    u"files.\r\nSupported source code languages are:\r\n C, C++, C#, Java, ObjectiveC, DigitalMars D, "
    u"Javascript, JScript, Flash ActionScript, Metatrader, UnrealEngine, ASP, PHP.";
/// Shown when the project is 1 GiB or larger.
inline constexpr std::u16string_view ProjectTooBigMessage =
    u"Project size too big.\r\nPlease split project to several folders and scan each individually.\r\n";

/// The file-list worker: builds the inventory of the run's folders under the results lock,
/// posts the file counts and sizes, one UM_LIST_UPDATE row per pair and, at the end,
/// UM_FILE_LIST_DONE. Marks the job done when every pair was announced.
void listFiles(WorkerJob& job, RunContext& run);

/// Asked before a low-memory analysis: true goes on.
using ContinueQuestion = std::function<bool(std::u16string_view text, std::u16string_view title)>;

/// The checks the window runs when the file list is done: source files present, enough memory
/// (`memory` is the machine's status; none skips the memory check), project size below 1 GiB.
/// Unattended runs log the problems and take the default answers. True: the analysis may start.
bool checkBeforeAnalysis(RunContext& run, const std::optional<MemoryStatus>& memory,
                         const ContinueQuestion& askContinue);

/// The analysis worker: every pair of the inventory through the analyser (or, for a quick
/// analysis, every stored record recomputed with the current ratings), the project totals and
/// the reference estimates, the chart images and the report set, and the refresh of the
/// automatic backup. Posts UM_ANALYSIS_DONE at the end, whatever happened.
void analyzeFiles(WorkerJob& job, RunContext& run);

/// Replaces the automatic backup with the current files of the inventory: they are copied into
/// the staging folder inside the backup first, and only when every copy succeeded are the
/// backup's files deleted and the copies renamed into their place. False (with the report of
/// the failure made, unless the run was stopped) when some file could not be copied; the
/// previous backup then stays as it was.
bool refreshAutoBackup(RunContext& run);

/// The staging folder's name inside the backup folder. Its leading dot keeps it out of every
/// inventory walk and out of the backup's own listing.
inline constexpr std::string_view AutoBackupStagingName = ".qvx-staging";
/// The staging folder of a backup folder, ending with "/".
std::string autoBackupStagingFolder(const std::string& backupFolder);

}  // namespace qvx
