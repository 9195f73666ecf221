/*
 * Finds programs, runs one to turn its output lines into choice texts, reads the machine's mount
 * table into drive choices, and picks the choice nearest a typed value. locateProgram and
 * splitArguments prepare the path and argument vector that programOutputChoices spawns without a
 * shell. machineMounts reads /proc/self/mounts and hands parseMounts two lambdas that probe
 * /sys/class/block and /dev/disk/by-label, so parseMounts itself only classifies text.
 * driveChoices then turns the mount points into display texts. Both choice builders cap their
 * lists at kMaxChoices entries of at most kMaxChoiceLength UTF-16 units.
 */
#include "editor/SystemChoices.h"

#include "editor/EditorText.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Declared so that posix_spawn hands the editor's own environment to the child.
extern char** environ;

namespace qvx {

namespace {

// True only for an existing regular file this process may execute; a folder with execute
// permission fails the S_ISREG test.
bool isProgramFile(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)
        && ::access(path.c_str(), X_OK) == 0;
}

// Returns the text after the last slash, or the whole path when it has none: "/usr/bin/ls" gives
// "ls", and "/a/" gives "".
std::string baseName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// Mount options as text, decoding the octal escapes of the mount table ("\040").
std::string unescapeMountField(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs three characters after the backslash. "/media/My\040Disk" decodes to "/media/My
        // Disk". A backslash not followed by three octal digits is copied unchanged.
        if (text[i] == '\\' && i + 3 < text.size()) {
            const char a = text[i + 1], b = text[i + 2], c = text[i + 3];
            if (a >= '0' && a <= '7' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out.push_back(static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0')));
                i += 3;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// An exact, case-sensitive match against any of the listed names.
bool oneOf(std::string_view value, std::initializer_list<std::string_view> names)
{
    for (const auto name : names)
        if (value == name)
            return true;
    return false;
}

} // namespace

std::string locateProgram(const std::string& program, const std::string& programFolder)
{
    if (program.empty())
        return {};
    // A name containing a slash is taken as a path as it stands, relative to the current folder
    // when not absolute, and is never searched for.
    if (program.find('/') != std::string::npos)
        return isProgramFile(program) ? program : std::string();
    // The program folder is tried before PATH, so a program placed there shadows one with the same
    // name on PATH.
    if (!programFolder.empty()) {
        const std::string local = programFolder + "/" + program;
        if (isProgramFile(local))
            return local;
    }
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    std::string_view folders(path);
    while (!folders.empty()) {
        const auto colon = folders.find(':');
        // Example: "/usr/bin::/bin" yields "/usr/bin", then an empty entry that is skipped rather
        // than read as the current folder, then "/bin". The first hit wins.
        const std::string folder(folders.substr(0, colon));
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty())
            continue;
        const std::string candidate = folder + "/" + program;
        if (isProgramFile(candidate))
            return candidate;
    }
    return {};
}

std::vector<std::string> splitArguments(std::string_view text)
{
    std::vector<std::string> arguments;
    std::string current;
    bool inQuotes = false, any = false;
    for (const char c : text) {
        // A quote only toggles grouping and is dropped, but it marks the argument as present. So
        // `""` yields one empty argument, and `a"b c"d` yields "ab cd". There is no escape for a
        // literal quote.
        if (c == '"') {
            inQuotes = !inQuotes;
            any = true;
        } else if (!inQuotes && (c == ' ' || c == '\t')) {
            // Runs of blanks add no empty arguments, because any stays false until a character or
            // quote is seen.
            if (any)
                arguments.push_back(current);
            current.clear();
            any = false;
        } else {
            current.push_back(c);
            any = true;
        }
    }
    if (any)
        arguments.push_back(current);
    return arguments;
}

std::vector<std::u16string> programOutputChoices(const std::string& programPath,
                                                 const std::vector<std::string>& arguments)
{
    int output[2];
    // Close-on-exec keeps both pipe ends out of the child. The dup2 copies onto descriptors 1 and
    // 2 lose that flag, so the child keeps only its output and error, both writing into this one
    // pipe.
    if (::pipe2(output, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, output[1], 2);

    std::vector<std::string> argvText;
    // argv[0] is the program's base name, not the full path that is executed.
    argvText.push_back(baseName(programPath));
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : argvText)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, programPath.c_str(), &actions, nullptr, argv.data(), environ);
    // After spawning, this process closes its copy of the write end. Otherwise read would never
    // see end of file once the child exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        return {};
    }

    // Read while the program runs, so a program writing more than a pipe holds never stalls.
    std::string bytes;
    char block[1024];
    for (;;) {
        pollfd wait{output[0], POLLIN, 0};
        // Waits at most 10 seconds for each block. Silence that long, or a poll error other than
        // EINTR, ends reading, and a child still running is killed below.
        const int ready = ::poll(&wait, 1, 10000);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break; // silent for too long
        const ssize_t n = ::read(output[0], block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(block, static_cast<std::size_t>(n));
        // Output is cut at exactly kProgramOutputLimit bytes, possibly mid-line. The partial last
        // line still becomes a choice.
        if (bytes.size() >= kProgramOutputLimit) {
            bytes.resize(kProgramOutputLimit);
            break;
        }
    }
    ::close(output[0]);
    int status = 0;
    // WNOHANG reaps a child that has already exited. A child still running is killed and then
    // waited for, retrying on EINTR, so it is always reaped.
    if (::waitpid(child, &status, WNOHANG) == 0) {
        ::kill(child, SIGKILL);
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }

    std::vector<std::u16string> choices;
    std::size_t start = 0;
    // Example: "a\r\n\nb" gives "a", "" and "b". A final "\n" adds no empty choice, because start
    // then equals the size.
    while (start < bytes.size() && choices.size() < kMaxChoices) {
        auto end = bytes.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = bytes.size();
        std::size_t lineEnd = end;
        if (lineEnd > start && bytes[lineEnd - 1] == '\r')
            --lineEnd;
        choices.push_back(editorUtf16(std::string_view(bytes).substr(start, lineEnd - start)).substr(0, kMaxChoiceLength));
        start = end + 1;
    }
    return choices;
}

std::vector<MountPoint> parseMounts(std::string_view mountsText,
                                    const std::function<bool(const std::string&)>& removable,
                                    const std::function<std::string(const std::string&)>& labelOf)
{
    std::vector<MountPoint> mounts;
    std::istringstream lines{std::string(mountsText)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string device, path, type;
        // Lines with fewer than three fields are skipped; only device, mount path and type are
        // read, and the options are ignored.
        if (!(words >> device >> path >> type))
            continue;
        MountPoint mount;
        mount.path = unescapeMountField(path);
        // The order of tests matters. A network type wins first, then a CD by type or by a
        // "/dev/sr" device, then the RAM types, and only then a "/dev/" block device. So "/dev/sr0
        // /media/cd iso9660" becomes CdromDrive without asking removable.
        if (oneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "afs", "ceph", "glusterfs", "fuse.sshfs",
                         "fuse.rclone", "davfs"})) {
            mount.kind = RowType::RemoteDrive;
        } else if (oneOf(type, {"iso9660", "udf"}) || device.rfind("/dev/sr", 0) == 0) {
            mount.kind = RowType::CdromDrive;
        } else if (oneOf(type, {"tmpfs", "ramfs"})) {
            mount.kind = RowType::RamDrive;
        } else if (device.rfind("/dev/", 0) == 0 && device.rfind("/dev/loop", 0) != 0) {
            mount.kind = removable(device) ? RowType::RemovableDrive : RowType::FixedDrive;
            if (mount.kind == RowType::FixedDrive)
                mount.label = labelOf(device);
        } else {
            continue; // proc, sysfs, cgroups, overlays and the like are not drives
        }
        mounts.push_back(std::move(mount));
    }
    return mounts;
}

std::vector<std::u16string> driveChoices(const std::vector<MountPoint>& mounts, RowType type)
{
    std::vector<std::u16string> choices;
    for (const auto& mount : mounts) {
        // Drive acts as a wildcard that lets every kind through.
        if (type != RowType::Drive && mount.kind != type)
            continue;
        std::string text = mount.path;
        switch (mount.kind) {
        case RowType::RemovableDrive: text += " (Removable)"; break;
        // A fixed drive without a label gets no suffix: "/home" stays "/home", while one labelled
        // "Data" gives "/home [Data]".
        case RowType::FixedDrive:
            if (!mount.label.empty())
                text += " [" + mount.label + "]";
            break;
        case RowType::RemoteDrive: text += " (Network)"; break;
        case RowType::CdromDrive: text += " (CD)"; break;
        case RowType::RamDrive: text += " (RAM-Disk)"; break;
        default: break;
        }
        choices.push_back(editorUtf16(text).substr(0, kMaxChoiceLength));
        if (choices.size() >= kMaxChoices)
            break;
    }
    return choices;
}

std::vector<MountPoint> machineMounts()
{
    std::ifstream file("/proc/self/mounts");
    std::stringstream text;
    text << file.rdbuf();

    // Resolves a link such as a by-uuid path to the device it points at and keeps that device's
    // base name, e.g. "sda1". When resolving fails, the given path's own base name is used.
    const auto deviceName = [](const std::string& device) {
        char resolved[4096];
        const std::string real = ::realpath(device.c_str(), resolved) ? std::string(resolved) : device;
        return baseName(real);
    };
    const auto removable = [&](const std::string& device) {
        // A partition's disk is the folder above it in /sys/class/block.
        const std::string name = deviceName(device);
        char resolved[4096];
        const std::string link = "/sys/class/block/" + name;
        if (!::realpath(link.c_str(), resolved))
            return false;
        std::string folder = resolved;
        // Tries the device's resolved sysfs folder first, then the folder above it. Only a
        // readable value of 1 counts as removable; no readable flag at either level means fixed.
        for (int up = 0; up < 2; ++up) {
            std::ifstream flag(folder + "/removable");
            int value = 0;
            if (flag >> value)
                return value == 1;
            folder = folder.substr(0, folder.find_last_of('/'));
        }
        return false;
    };
    // Scans /dev/disk/by-label for a link that resolves to the same device name. The link's name,
    // after octal escapes are decoded, is the label; with no such link the label is empty.
    const auto labelOf = [&](const std::string& device) {
        const std::string name = deviceName(device);
        const std::string folder = "/dev/disk/by-label";
        std::string label;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (dirent* entry = ::readdir(dir)) {
                if (entry->d_name[0] == '.')
                    continue;
                char resolved[4096];
                const std::string link = folder + "/" + entry->d_name;
                if (::realpath(link.c_str(), resolved) && baseName(resolved) == name) {
                    label = unescapeMountField(entry->d_name);
                    break;
                }
            }
            ::closedir(dir);
        }
        return label;
    };
    return parseMounts(text.str(), removable, labelOf);
}

int closestChoice(const std::vector<std::u16string>& choices, std::u16string_view value)
{
    int best = -1;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        std::size_t common = 0;
        while (common < choices[i].size() && common < value.size() && choices[i][common] == value[common])
            ++common;
        // Strict greater-than keeps the earliest choice on ties, and best < 0 makes the first
        // choice the answer even when nothing matches. Example: "apple", "apricot" and "banana"
        // against "apx" share 2, 2 and 0 characters, so 0 is returned. An empty list gives -1.
        if (best < 0 || common > bestLength) {
            best = static_cast<int>(i);
            bestLength = common;
        }
    }
    return best;
}

} // namespace qvx
