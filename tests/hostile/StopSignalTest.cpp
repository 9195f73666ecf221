// SIGINT to a hidden run in the middle of its analysis: the run stops, says so, exits 1 and
// leaves no report behind.
#include "HiddenRunHarness.h"

#include <csignal>

namespace qvx::hostile {
namespace {

using StopSignal = HiddenRunTest;

TEST_F(StopSignal, InterruptedRunStopsCleanlyWithoutReports) {
  // A differential run in which every line of every file changed: the comparison takes
  // seconds, so the analysis is still running when the signal comes.
  const fs::path dir = project("stopped");
  const fs::path old = m_root / "old";
  for (int i = 0; i < 24; ++i) {
    std::string current, previous;
    for (int j = 0; j < 600; ++j) {
      const std::string line = "int f" + std::to_string(i) + "_" + std::to_string(j) + "(int a) { if (a > " +
                               std::to_string(j) + ") return a * 3; return a ";
      current += line + "+ 1; }\n";
      previous += line + "- 1; }\n";
    }
    const std::string name = "f" + std::to_string(i) + ".c";
    write(dir / "many" / name, current);
    write(old / "many" / name, previous);
  }

  Process process = startQuorvex({}, {"/H", "/P:" + dir.string(), "/D:" + old.string()});
  ASSERT_TRUE(process.valid());
  const bool analysing = process.readUntil("Analyzing, Please wait..", 120000);
  if (!analysing) process.kill();
  ASSERT_TRUE(analysing) << process.output();
  ASSERT_TRUE(process.kill(SIGINT));
  // The guard only keeps a hung program from hanging the test.
  if (!process.readUntil("Stopped by SIGINT", 60000)) process.kill();
  const int status = process.wait().value_or(-1);
  const std::string out = process.output();

  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("Aborted."), std::string::npos) << out;
  EXPECT_NE(out.find("Stopped by SIGINT before the run was complete."), std::string::npos) << out;
  EXPECT_EQ(out.find("Reports:"), std::string::npos) << out;
  EXPECT_NE(read(dir / ".QVXReports" / "quorvex_log.txt").find("Stopped by SIGINT"), std::string::npos);
  // Nothing but the log in the report folder: no report and no chart, whole or partial.
  for (const auto& entry : fs::recursive_directory_iterator(dir / ".QVXReports"))
    EXPECT_TRUE(entry.is_directory() || entry.path().filename() == "quorvex_log.txt") << entry.path();
}

}  // namespace
}  // namespace qvx::hostile
