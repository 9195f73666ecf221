// End-to-end runs of the built program: "quorvex /H" on small projects, with the user's folders
// in a temporary folder, reading what it prints and the files it writes.
#include "platform/Process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qvx {
namespace {

namespace fs = std::filesystem;

struct RunOutput {
  int status = -1;
  std::string out;
};

class HiddenRun : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() /
             ("quorvex-e2e-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_root);
    fs::create_directories(m_root / "home");
    fs::create_directories(m_root / "docs");
    fs::permissions(m_root, fs::perms::all);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(m_root, fs::perms::all, ignored);
    fs::remove_all(m_root, ignored);
  }

  /// A copy of the fixture project (or an empty folder) under the temporary folder.
  fs::path project(const std::string& name, bool withFixture = true) {
    const fs::path dir = m_root / name;
    fs::create_directories(dir);
    if (withFixture)
      fs::copy(fs::path(QVX_FIXTURES_DIR) / "app" / "project", dir, fs::copy_options::recursive);
    return dir;
  }

  /// Runs quorvex with the given arguments; `asUser` drops root's rights first (setpriv), so
  /// that file permissions hold for the program.
  RunOutput quorvex(const std::vector<std::string>& args, bool asUser = false,
                    const std::vector<std::string>& environment = {}) {
    std::vector<std::string> argv;
    if (asUser) argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    argv.insert(argv.end(), {"env", "HOME=" + (m_root / "home").string(),
                             "XDG_DOCUMENTS_DIR=" + (m_root / "docs").string(), "XDG_CONFIG_HOME=" + (m_root / "home").string(),
                             std::string(QVX_BIN_DIR) + "/quorvex"});
    argv.insert(argv.end() - 1, environment.begin(), environment.end());
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessOptions options;
    options.captureOutput = true;
    Process process = startProcess(argv, options);
    RunOutput result;
    if (!process.valid()) return result;
    result.out = process.readOutput();
    result.status = process.wait().value_or(-1);
    return result;
  }

  static std::vector<std::string> filesBelow(const fs::path& dir) {
    std::vector<std::string> files;
    if (!fs::exists(dir)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), dir).string());
    std::sort(files.begin(), files.end());
    return files;
  }

  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path m_root;
};

TEST_F(HiddenRun, NormalRunWritesEveryCommonAndNormalReportAndTheLog) {
  const fs::path dir = project("normal");
  const RunOutput run = quorvex({"/H", "/P:" + dir.string()});
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("Gathering file list"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" source files: 2\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find('\r'), std::string::npos) << "standard output has plain line feeds";
  EXPECT_NE(run.out.find("Reports: " + (dir / ".QVXReports").string()), std::string::npos) << run.out;

  const fs::path templates = fs::path(QVX_SOURCE_DIR) / "data" / "Templates";
  for (const char* kind : {"Common", "Normal"}) {
    const std::vector<std::string> expected = filesBelow(templates / kind);
    ASSERT_FALSE(expected.empty()) << kind;
    for (const std::string& file : expected)
      EXPECT_TRUE(fs::exists(dir / ".QVXReports" / kind / file)) << kind << "/" << file;
  }
  EXPECT_FALSE(fs::exists(dir / ".QVXReports" / "Differential"));
  EXPECT_NE(read(dir / ".QVXReports" / "quorvex_log.txt").find("Analysis done, reports written to "), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / ".QVXReports" / "charts_total.png") || !fs::exists("/usr/bin/convert"));
  // Nothing but source files was analysed, and no backup is made in a normal run.
  EXPECT_FALSE(fs::exists(dir / ".Previous"));
}

TEST_F(HiddenRun, DifferentialRunsKeepTheBackupOfTheLastRun) {
  const fs::path dir = project("cumulative");
  // First run: no backup yet, so every file is new; afterwards the backup holds the sources.
  RunOutput run = quorvex({"/H", "/D", "/P:" + dir.string()});
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find(" previous source files: 0\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("   Files\n     New:\t\t2\n"), std::string::npos) << run.out;
  EXPECT_EQ(filesBelow(dir / ".Previous"), (std::vector<std::string>{"lib/util.js", "src/main.c"}));
  EXPECT_TRUE(fs::exists(dir / ".QVXReports" / "Cumulative"));

  // Second run compares with that backup. A file deleted since leaves the backup, its folder
  // stays; a text file put into the backup by hand is gone too.
  fs::remove(dir / "lib" / "util.js");
  std::ofstream(dir / ".Previous" / "readme.txt") << "put here by hand\n";
  run = quorvex({"/H", "/D", "/P:" + dir.string()});
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find(" previous source files: 2\n"), std::string::npos) << run.out;
  EXPECT_EQ(filesBelow(dir / ".Previous"), (std::vector<std::string>{"src/main.c"}));
  EXPECT_TRUE(fs::is_directory(dir / ".Previous" / "lib"));
}

TEST_F(HiddenRun, EmptyProjectIsRefused) {
  const fs::path dir = project("empty", false);
  const RunOutput run = quorvex({"/H", "/P:" + dir.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("No Source files exist in the project folder."), std::string::npos) << run.out;
  EXPECT_NE(read(dir / ".QVXReports" / "quorvex_log.txt").find("No Source files exist"), std::string::npos);
}

TEST_F(HiddenRun, MissingProjectFolderIsRefused) {
  const RunOutput run = quorvex({"/H", "/P:" + (m_root / "nowhere").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Please select a project folder that contains source code files."), std::string::npos)
      << run.out;
}

TEST_F(HiddenRun, UnreadableFileEndsTheRunWithoutReports) {
  const fs::path dir = project("unreadable");
  for (const auto& entry : fs::recursive_directory_iterator(m_root))
    fs::permissions(entry.path(), entry.is_directory() ? fs::perms::all : fs::perms::owner_all | fs::perms::others_all);
  fs::permissions(dir / "src" / "main.c", fs::perms::none);
  const RunOutput run = quorvex({"/H", "/P:" + dir.string()}, getuid() == 0);
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("Failed reading file \"" + (dir / "src" / "main.c").string() + "\""), std::string::npos)
      << run.out;
  EXPECT_FALSE(fs::exists(dir / ".QVXReports" / "Common"));
}

// A report's text with the date and time of the run taken out (UTF-16 reports are read as if
// their characters were bytes).
std::string withoutRunTime(std::string text) {
  static const std::regex stamp(R"(\d{1,2}:\d\d(:\d\d)?( ?[AP]M)?|\d{1,4}[-/.]\d{1,2}[-/.]\d{1,4})");
  std::erase(text, '\0');
  return std::regex_replace(text, stamp, "#");
}

TEST_F(HiddenRun, ParallelRunWritesTheSameReportsAsOneThread) {
  // The bundled two-version sample, analysed differentially in the same place, with one thread
  // and with four; the reports of each run are moved aside.
  const fs::path samples = fs::path(QVX_SOURCE_DIR) / "data" / "Samples";
  const fs::path dir = m_root / "sample";
  std::vector<fs::path> reports;
  for (const char* jobs : {"1", "4"}) {
    fs::remove_all(dir);
    fs::copy(samples, dir, fs::copy_options::recursive);
    const RunOutput run = quorvex({"/H", "--jobs", jobs, "/P:" + (dir / "Inventory-1.1").string(),
                                   "/D:" + (dir / "Inventory-1.0").string()});
    ASSERT_EQ(run.status, 0) << run.out;
    reports.push_back(m_root / (std::string("reports-") + jobs));
    fs::rename(dir / "Inventory-1.1" / ".QVXReports", reports.back());
  }
  const std::vector<std::string> files = filesBelow(reports[0]);
  ASSERT_EQ(files, filesBelow(reports[1]));
  int compared = 0;
  for (const std::string& file : files) {
    if (fs::path(file).extension() == ".png") continue;  // pictures carry their creation time
    EXPECT_TRUE(withoutRunTime(read(reports[0] / file)) == withoutRunTime(read(reports[1] / file))) << file;
    ++compared;
  }
  EXPECT_GT(compared, 10);
}

TEST_F(HiddenRun, AHiddenRunLoadsNoQtLibraryWhileTheWindowStillOpensFromItsModule) {
  const fs::path dir = project("libraries");
  RunOutput run = quorvex({"/H", "/P:" + dir.string()}, false,
                          {"LD_DEBUG=libs", "LD_DEBUG_OUTPUT=" + (m_root / "loaded").string()});
  ASSERT_EQ(run.status, 0) << run.out;
  std::string loaded;
  for (const auto& entry : fs::directory_iterator(m_root))
    if (entry.path().filename().string().starts_with("loaded")) loaded += read(entry.path());
  EXPECT_NE(loaded.find("libc.so"), std::string::npos) << "the loader's trace is missing";
  EXPECT_EQ(loaded.find("libQt6"), std::string::npos);

#ifdef QVX_WINDOW_MODULE
  // The window: an unattended run that analyses and leaves, drawn off screen.
  fs::remove_all(dir / ".QVXReports");
  run = quorvex({"/Q", "/A", "/X", "/P:" + dir.string()}, false, {"QT_QPA_PLATFORM=offscreen"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_FALSE(filesBelow(dir / ".QVXReports" / "Common").empty());
#endif
}

TEST_F(HiddenRun, BadCommandLine) {
  EXPECT_EQ(quorvex({"--frobnicate"}).status, 64);
  EXPECT_EQ(quorvex({"--version"}).out, "Quorvex Pro v2.10\n");
}

}  // namespace
}  // namespace qvx
