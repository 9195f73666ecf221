#pragma once

#include "editor/RowTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace qvx {

/// Most bytes of a program's output that are kept for its choice list.
inline constexpr std::size_t kProgramOutputLimit = 4096;

/// Full path of a program: the path given when it names a program file, else the
/// same name in the program folder, else along PATH; empty when none is found.
std::string locateProgram(const std::string& program, const std::string& programFolder);

/// Runs a program from an argument vector (no shell), with an empty standard
/// input and its standard output and error read while it runs. At most
/// kProgramOutputLimit bytes are kept; once that much has arrived, or the output
/// ends, the program is ended if it still runs. Each line of the output is one
/// choice ("\r\n" and "\n" end lines). Fails with an empty list when the program
/// cannot be started.
std::vector<std::u16string> programOutputChoices(const std::string& programPath,
                                                 const std::vector<std::string>& arguments);

/// Splits an argument text at blanks and tabs; double quotes group blanks.
std::vector<std::string> splitArguments(std::string_view text);

/// One mount point of the machine and its kind.
struct MountPoint {
    std::string path;
    RowType kind = RowType::FixedDrive; ///< RemovableDrive, FixedDrive, RemoteDrive, CdromDrive or RamDrive
    std::string label;                  ///< volume label of a fixed drive, when it has one
};

/// Reads the mount table text ("/proc/self/mounts" lines) into mount points.
/// removable tells whether a block device (e.g. "/dev/sdb1") is removable;
/// labelOf gives the volume label of a device. Pseudo file systems are left out.
std::vector<MountPoint> parseMounts(std::string_view mountsText,
                                    const std::function<bool(const std::string&)>& removable,
                                    const std::function<std::string(const std::string&)>& labelOf);

/// The choice texts of the mount points matching a drive row type (any for Drive):
/// the path followed by " (Removable)", " [label]", " (Network)", " (CD)" or " (RAM-Disk)".
std::vector<std::u16string> driveChoices(const std::vector<MountPoint>& mounts, RowType type);

/// The mount points of this machine.
std::vector<MountPoint> machineMounts();

/// The choice sharing the longest beginning with the value (the first on ties), or -1.
int closestChoice(const std::vector<std::u16string>& choices, std::u16string_view value);

} // namespace qvx
