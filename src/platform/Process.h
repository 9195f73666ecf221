#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

/// How to start a process.
struct ProcessOptions {
    /// The child's working folder; empty keeps the caller's.
    std::string workingFolder;
    /// Collect the child's standard output (read it with readOutput or wait).
    bool captureOutput = false;
};

/// A started child process: wait for it, read its output or kill it.
///
/// Every program is started from an argument vector, never through a shell, so no argument can
/// change what runs. The child's standard input is /dev/null.
class Process {
public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    /// Closes the output pipe; a child that was neither waited for nor killed keeps running.
    ~Process();

    /// True when the process was started (and not yet waited for).
    bool valid() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    /// Reads the captured output to its end (the child closing it) and returns all of it.
    const std::string& readOutput();
    /// Reads captured output until it holds `text`, the child closes its output or
    /// `timeoutMs` milliseconds pass. True when the text has arrived.
    bool readUntil(std::string_view text, int timeoutMs);
    /// Reads any captured output to its end, then waits for the child to exit. Returns its exit
    /// status, or 128 + the signal number when a signal ended it; nothing when not started.
    std::optional<int> wait();
    /// The exit status when the child has already ended (reaping it), else nothing.
    std::optional<int> tryWait();
    /// Sends a signal (SIGKILL by default) to the child; false when it is not running.
    bool kill(int signal = 9);
    /// The output captured so far.
    const std::string& output() const { return m_output; }

private:
    friend Process startProcess(const std::vector<std::string>&, const ProcessOptions&);
    void closePipe();
    /// Reads what the pipe holds now (waiting for it) onto the output; false, with the pipe
    /// closed, at its end or on an error.
    bool readChunk();

    pid_t m_pid = -1;
    int m_outputFd = -1;
    std::string m_output;
};

/// Starts a program with its arguments (argv[0] is the program: a path, or a name looked up on
/// the PATH). Returns an invalid Process when it cannot be started.
Process startProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

/// Starts a program that runs on its own: never waited for, in its own session, standard
/// input and output on /dev/null. True when the program was found and started.
bool startDetached(const std::vector<std::string>& argv, const std::string& workingFolder = {});

/// Opens a file, folder or address with the desktop's program for it (xdg-open, detached).
bool openWithDesktop(const std::string& path);

/// The full path of an executable program: a name containing "/" is checked as it stands,
/// another is looked up in the PATH folders (empty entries, meaning the current folder, are
/// skipped). Empty when not found.
std::string findOnPath(std::string_view program);

}  // namespace qvx
