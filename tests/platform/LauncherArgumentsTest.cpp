// The desktop opener and the process starters hand every path to the program as one argument,
// byte for byte: the argument recorder stands in for xdg-open and for a program on the PATH.
#include "platform/Process.h"

#include "TempFolder.h"
#include "hostile/ArgvRecords.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qvx {
namespace {

using hostile::ArgvRecord;
using hostile::RecorderOnPath;

TEST(LauncherArguments, DesktopOpenerAndStartersPassHostilePathsWhole)
{
    TempFolder temp;
    const std::vector<std::string> paths = hostile::hostilePaths(temp / "files");
    RecorderOnPath recorder(temp / "bin", {"xdg-open", "tool"});

    std::vector<ArgvRecord> expected;
    for (const std::string& path : paths) {
        ASSERT_TRUE(openWithDesktop(path)) << path;
        expected.push_back({"xdg-open", path});
    }
    // A relative path that starts with a dash reaches the opener as a path, not as an option.
    ASSERT_TRUE(openWithDesktop("-rf.c"));
    expected.push_back({"xdg-open", "./-rf.c"});
    // Detached programs run on their own and record in their own order.
    const auto sorted = [](std::vector<ArgvRecord> records) {
        std::sort(records.begin(), records.end());
        return records;
    };
    ASSERT_EQ(sorted(recorder.records(expected.size())), sorted(expected));

    std::vector<std::string> argv{"tool"};
    argv.insert(argv.end(), paths.begin(), paths.end());
    Process process = startProcess(argv);
    ASSERT_TRUE(process.valid());
    EXPECT_EQ(process.wait(), 0);
    ASSERT_TRUE(startDetached(argv, temp / "files"));
    expected.push_back(argv);
    expected.push_back(argv);
    EXPECT_EQ(sorted(recorder.records(expected.size())), sorted(expected));
    EXPECT_FALSE(hostile::pwnedFileExists(temp.path()));
}

}  // namespace
}  // namespace qvx
