/*
 * Tests the process helpers. startProcess runs a program from an argument vector with an optional
 * working folder and captured output. wait and tryWait report the exit status, and kill ends the
 * child. startDetached runs a program on its own, and findOnPath locates programs. Shell-sensitive
 * arguments check that every argument reaches the program unchanged.
 */
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "TempFolder.h"

namespace qvx {
namespace {

using namespace std::chrono_literals;

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits until the file holds a complete line (a detached program writes it on its own time).
std::string waitForLine(const std::string& path)
{
    // 6000 tries of 5 ms give up after 30 seconds and return an empty string.
    for (int i = 0; i < 6000; ++i) {
        const std::string text = readFile(path);
        // A trailing newline marks the write as complete. The script below writes to a .tmp file
        // and renames it, so the line never appears half written.
        if (!text.empty() && text.back() == '\n')
            return text;
        std::this_thread::sleep_for(5ms);
    }
    return {};
}

TEST(Process, ArgumentsArriveUnchangedWithoutAShell)
{
    // The empty last string must arrive as an empty argument, printed as [].
    const std::vector<std::string> tricky = {
        "two words", "it's \"quoted\"", "$(touch /tmp/qvx_should_not_exist)", "-n", "`id`", "a;b|c&d", "*", "",
    };
    // printf repeats its format for each remaining argument, wrapping each one in brackets on its
    // own line.
    std::vector<std::string> argv = {"printf", "[%s]\\n"};
    argv.insert(argv.end(), tricky.begin(), tricky.end());
    Process process = startProcess(argv, {.workingFolder = {}, .captureOutput = true});
    ASSERT_TRUE(process.valid());
    EXPECT_EQ(process.wait(), 0);
    std::string expected;
    for (const std::string& arg : tricky)
        expected += "[" + arg + "]\n";
    EXPECT_EQ(process.output(), expected);
    // The command substitution was printed, never run.
    EXPECT_FALSE(std::filesystem::exists("/tmp/qvx_should_not_exist"));
}

TEST(Process, WorkingFolderExitStatusAndMissingPrograms)
{
    TempFolder temp;
    // pwd -P prints the physical folder, and TempFolder stores a canonical path, so the two match.
    Process pwd = startProcess({"pwd", "-P"}, {.workingFolder = temp.path(), .captureOutput = true});
    ASSERT_TRUE(pwd.valid());
    EXPECT_EQ(pwd.wait(), 0);
    EXPECT_EQ(pwd.output(), temp.path() + "\n");

    Process failing = startProcess({"sh", "-c", "exit 3"});
    EXPECT_EQ(failing.wait(), 3);
    // Once wait has returned the status, the process is no longer valid and a second wait yields
    // nothing.
    EXPECT_FALSE(failing.valid());
    EXPECT_FALSE(failing.wait().has_value());

    EXPECT_FALSE(startProcess({"qvx-no-such-program"}).valid());
    EXPECT_FALSE(startProcess({}).valid());
    // A missing working folder means the program does not succeed, whether wait reports a failure
    // or no status.
    EXPECT_FALSE(startProcess({"true"}, {.workingFolder = temp / "missing", .captureOutput = false}).wait() == 0);
}

TEST(Process, ChildStandardInputIsEmpty)
{
    // cat ends at once only because its standard input is empty.
    Process cat = startProcess({"cat"}, {.workingFolder = {}, .captureOutput = true});
    ASSERT_TRUE(cat.valid());
    EXPECT_EQ(cat.wait(), 0);
    EXPECT_EQ(cat.output(), "");
}

TEST(Process, KillEndsAChild)
{
    Process sleeper = startProcess({"sleep", "600"});
    ASSERT_TRUE(sleeper.valid());
    EXPECT_FALSE(sleeper.tryWait().has_value());
    EXPECT_TRUE(sleeper.kill());
    // A child killed by signal 9 is reported as 128 + 9 = 137.
    EXPECT_EQ(sleeper.wait(), 128 + 9);
    // A child already waited for cannot be killed again.
    EXPECT_FALSE(sleeper.kill());
}

TEST(Process, DetachedStartRunsOnItsOwnWithNullInput)
{
    TempFolder temp;
    const std::string out = temp / "detached.txt";
    // sh -c takes "sh" as $0 and the output path as $1. The script records where file descriptor 0
    // points, then the working folder.
    ASSERT_TRUE(startDetached({"sh", "-c", "{ readlink /proc/self/fd/0; pwd -P; } > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"",
                               "sh", out},
                              temp.path()));
    EXPECT_EQ(waitForLine(out), "/dev/null\n" + temp.path() + "\n");
    EXPECT_FALSE(startDetached({"qvx-no-such-program"}));
    EXPECT_FALSE(startDetached({"true"}, temp / "missing"));
}

TEST(Process, FindOnPath)
{
    const std::string sh = findOnPath("sh");
    ASSERT_FALSE(sh.empty());
    EXPECT_EQ(sh.front(), '/');
    // An absolute path to an existing program comes back unchanged. A missing absolute path, an
    // unknown name or an empty name gives an empty string.
    EXPECT_EQ(findOnPath(sh), sh);
    EXPECT_EQ(findOnPath("qvx-no-such-program"), "");
    EXPECT_EQ(findOnPath("/etc/hostname-not-there"), "");
    EXPECT_EQ(findOnPath(""), "");
}

}  // namespace
}  // namespace qvx
