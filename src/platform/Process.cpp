/*
 * Starts child programs on POSIX without a shell. findOnPath resolves argv[0], and startProcess
 * spawns a child owned by a Process. The child's standard output can go to a pipe, which
 * readChunk, readOutput and readUntil collect into m_output, and wait or tryWait reap the child.
 * startDetached forks twice, so the program never stays a child of this process, and it learns of
 * a failed exec through a close-on-exec pipe; openWithDesktop builds on it. A moved-from Process
 * holds pid and descriptor -1, so its destructor does nothing.
 */
#include "platform/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <utility>

extern char** environ;

namespace qvx {

namespace {

// A path counts only when it names a regular file the caller may execute, so folders with the
// execute bit set are skipped.
bool isExecutableFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The exec functions need a null-terminated array of char*. These pointers borrow from argv, which
// must outlive the spawn or exec call.
std::vector<char*> argumentPointers(const std::vector<std::string>& argv)
{
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// Maps a waitpid status to one number: the exit code, 128 plus the signal number for a killed
// child (SIGKILL gives 137), and -1 otherwise.
int exitStatus(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// Writes the whole value, retrying on interruption; used between fork and exec.
void writeErrno(int fd, int value)
{
    const char* p = reinterpret_cast<const char*>(&value);
    std::size_t left = sizeof value;
    while (left > 0) {
        // Partial writes advance the pointer. Any other failure gives up, because the grandchild
        // exits with 127 right after.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace

std::string findOnPath(std::string_view program)
{
    if (program.empty())
        return {};
    if (program.find('/') != std::string_view::npos) {
        std::string path(program);
        return isExecutableFile(path) ? path : std::string();
    }
    const char* env = std::getenv("PATH");
    // An unset PATH falls back to a fixed list of system folders, while a PATH set to the empty
    // string searches nothing.
    std::string_view paths = env != nullptr ? env : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t colon = paths.find(':');
        const std::string_view folder = paths.substr(0, colon);
        if (!folder.empty()) {
            std::string candidate(folder);
            // Ensures exactly one slash joins the folder and the program name.
            if (candidate.back() != '/')
                candidate.push_back('/');
            candidate.append(program);
            if (isExecutableFile(candidate))
                return candidate;
        }
        if (colon == std::string_view::npos)
            break;
        paths.remove_prefix(colon + 1);
    }
    return {};
}

Process::Process(Process&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_outputFd(std::exchange(other.m_outputFd, -1)),
      m_output(std::move(other.m_output))
{
}

Process& Process::operator=(Process&& other) noexcept
{
    if (this != &other) {
        // The current pipe is closed before another object's descriptor is taken over, so that
        // descriptor does not leak.
        closePipe();
        m_pid = std::exchange(other.m_pid, -1);
        m_outputFd = std::exchange(other.m_outputFd, -1);
        m_output = std::move(other.m_output);
    }
    return *this;
}

Process::~Process()
{
    closePipe();
    // WNOHANG keeps the destructor from blocking; a child that is still running is left alone.
    if (m_pid > 0)
        ::waitpid(m_pid, nullptr, WNOHANG);  // reap it when it has already ended
}

void Process::closePipe()
{
    if (m_outputFd >= 0)
        ::close(m_outputFd);
    m_outputFd = -1;
}

bool Process::readChunk()
{
    char chunk[4096];
    for (;;) {
        // The read blocks until data, end of file or an error arrives. EINTR retries, and both 0
        // and an error end the capture by closing the pipe.
        const ssize_t n = ::read(m_outputFd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            closePipe();
            return false;
        }
        m_output.append(chunk, static_cast<std::size_t>(n));
        return true;
    }
}

const std::string& Process::readOutput()
{
    // Loops until readChunk closes the pipe, that is, until every writer of the pipe has closed
    // its end.
    while (m_outputFd >= 0 && readChunk()) {
    }
    return m_output;
}

bool Process::readUntil(std::string_view text, int timeoutMs)
{
    // A fixed deadline bounds the total time across several chunks; each poll waits only for the
    // time that is left.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_output.find(text) == std::string::npos && m_outputFd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd ready{m_outputFd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        // A poll timeout (0) or error ends the loop, and so does a closed pipe. The final find
        // then decides the result.
        if (polled <= 0 || !readChunk())
            break;
    }
    return m_output.find(text) != std::string::npos;
}

std::optional<int> Process::wait()
{
    if (m_pid <= 0)
        return std::nullopt;
    // Output is drained first, because a child blocked writing to a full pipe would never exit and
    // waitpid would wait forever.
    readOutput();
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(m_pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    // The pid is cleared even on failure, so valid() turns false and a second wait returns
    // nothing.
    m_pid = -1;
    if (r < 0)
        return std::nullopt;
    return exitStatus(status);
}

std::optional<int> Process::tryWait()
{
    if (m_pid <= 0)
        return std::nullopt;
    int status = 0;
    const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
    // A result of 0 means the child is still running; it stays valid for a later call.
    if (r == 0)
        return std::nullopt;
    m_pid = -1;
    if (r < 0)
        return std::nullopt;
    return exitStatus(status);
}

bool Process::kill(int signal)
{
    // This is also false once the child has been reaped, since m_pid is then -1.
    return m_pid > 0 && ::kill(m_pid, signal) == 0;
}

Process startProcess(const std::vector<std::string>& argv, const ProcessOptions& options)
{
    Process process;
    if (argv.empty())
        return process;
    // Resolving here lets a missing program fail before anything is spawned. posix_spawn does not
    // search PATH, so it needs the resolved path.
    const std::string program = findOnPath(argv[0]);
    if (program.empty())
        return process;
    std::vector<char*> args = argumentPointers(argv);

    int pipeFds[2] = {-1, -1};
    // O_CLOEXEC keeps both pipe ends out of the child. The dup2 action gives the child a
    // standard-output copy that survives exec.
    if (options.captureOutput && ::pipe2(pipeFds, O_CLOEXEC) != 0)
        return process;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (options.captureOutput)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    if (!options.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
    // The child starts with no blocked signals and default SIGPIPE handling, whatever the caller
    // set. It therefore ends normally when its reader goes away.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent's write end is closed at once, so the read end sees end of file when the child
    // exits.
    if (options.captureOutput)
        ::close(pipeFds[1]);
    if (error != 0) {
        if (options.captureOutput)
            ::close(pipeFds[0]);
        return process;
    }
    process.m_pid = pid;
    // Without capture the descriptor stays -1, so readOutput returns the empty buffer and wait
    // only reaps the child.
    process.m_outputFd = options.captureOutput ? pipeFds[0] : -1;
    return process;
}

bool startDetached(const std::vector<std::string>& argv, const std::string& workingFolder)
{
    if (argv.empty())
        return false;
    const std::string program = findOnPath(argv[0]);
    if (program.empty())
        return false;
    std::vector<char*> args = argumentPointers(argv);
    const char* folder = workingFolder.empty() ? nullptr : workingFolder.c_str();

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;

    // The intermediate child starts a new session and forks again, then exits at once so this
    // process reaps it right away. The grandchild that runs the program is never a child of this
    // process.
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        ::close(report[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        // The intermediate child exits with 0 after a successful fork and with 1 when the fork
        // failed; the parent turns 1 into false.
        if (grandchild != 0)
            ::_exit(grandchild > 0 ? 0 : 1);
        // Standard input and output go to /dev/null; standard error stays as inherited.
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            // When open returned 0 or 1, that descriptor is now a standard stream and must stay
            // open.
            if (null > STDERR_FILENO)
                ::close(null);
        }
        sigset_t noSignals;
        sigemptyset(&noSignals);
        sigprocmask(SIG_SETMASK, &noSignals, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        if (folder != nullptr && ::chdir(folder) != 0) {
            writeErrno(report[1], errno);
            ::_exit(127);
        }
        ::execve(program.c_str(), args.data(), environ);
        writeErrno(report[1], errno);
        ::_exit(127);
    }

    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The read returns 0 when exec closed the write end, or the errno bytes when chdir or exec
    // failed. It blocks until one of these happens.
    int childError = 0;
    ssize_t n;
    do {
        n = ::read(report[0], &childError, sizeof childError);
    } while (n < 0 && errno == EINTR);
    ::close(report[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    return n == 0;  // closed by the exec: the program runs
}

bool openWithDesktop(const std::string& path)
{
    if (path.empty())
        return false;
    // A relative path that starts with a dash would read as an option of the opener.
    const std::string target = path.front() == '-' ? "./" + path : path;
    // False only when xdg-open is missing or could not be started; the result says nothing about
    // whether the target was opened.
    return startDetached({"xdg-open", target});
}

}  // namespace qvx
