// A stop of an unattended run at the start of each of its phases: the run counts as aborted,
// the reports in the report folder are those of the last complete run, byte for byte (none
// half-written, none unfilled), and the automatic backup is still the one of that run.
#include "app/RunController.h"
#include "app/RunView.h"
#include "platform/Messages.h"
#include "reports/ReportEngine.h"
#include "reports/ReportSet.h"
#include "run/AnalysisRun.h"
#include "settings/AppFolders.h"
#include "settings/Profiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace qvx {
namespace {

namespace fs = std::filesystem;

/// The summary pane as text; every question takes the answer that lets the run go on.
class RecordingView : public RunView {
 public:
  void appendSummary(std::u16string_view text) override { summary += text; }
  void setSummary(std::u16string_view text) override { summary = text; }
  void clearRows() override {}
  void addRow(int) override {}
  void fillRow(int) override {}
  void markRowUnreadable(int) override {}
  void setOverallProgress(int) override {}
  void setFileProgress(int) override {}
  Answer ask(std::u16string_view, std::u16string_view, Buttons) override { return Answer::Yes; }
  void showNote(std::u16string_view text) override { summary += text; }
  void refresh(const WindowState&) override {}
  void close() override {}

  std::u16string summary;
};

class NoOpener : public ReportOpener {
 public:
  void openWithDesktop(const std::string&) override {}
  void openInSpreadsheet(const std::string&) override {}
  void requestClose() override {}
};

/// Every file below a folder by its relative path, with its bytes.
std::map<std::string, std::string> filesBelow(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    files[fs::relative(entry.path(), folder).string()] = bytes.str();
  }
  return files;
}

/// The reports of the report folder: everything but the log, and the chart pictures, which a
/// stop during the charts may leave new (a picture is made whole by the converter or not at all).
std::map<std::string, std::string> reportsBelow(const fs::path& folder) {
  std::map<std::string, std::string> files = filesBelow(folder);
  std::erase_if(files, [](const auto& file) {
    return file.first == "quorvex_log.txt" || fs::path(file.first).extension() == ".png";
  });
  return files;
}

/// A placeholder name of the report templates ("__PROJECT_FOLDER__"): a complete report has none.
const std::regex kPlaceholder("__[A-Z][A-Z0-9_]*__");

class StoppedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() / ("quorvex-stop-" + std::to_string(getpid()));
    fs::remove_all(m_root);
    fs::create_directories(m_root / "docs");
    m_project = m_root / "project";
    fs::copy(fs::path(QVX_FIXTURES_DIR) / "app" / "project", m_project, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(m_root); }

  struct Outcome {
    int status = -1;
    std::u16string summary;
    bool stopped = false;  ///< the stop line was seen and the stop requested
  };

  /// One unattended differential run against the automatic backup, as "quorvex /H /D" runs it;
  /// when `stopAt` is given the run is interrupted as that status line is posted, before the
  /// worker that posted it goes on.
  Outcome run(std::u16string_view stopAt = {}) {
    EstimationSettings settings;
    const AppFolders folders = InitAppFolders(settings, std::string(QVX_BIN_DIR) + "/", (m_root / "docs").string());
    RecordingView view;
    NoOpener opener;
    RunController controller(view, folders, opener);
    controller.settings() = settings;
    controller.setUnattended(true);
    controller.setHiddenRun(true);
    controller.setExitWhenDone(true);
    controller.run().PauseForRows = false;
    controller.loadProfile(std::string(DefaultProfileName));
    controller.settings().ProjectFolder = m_project.string() + "/";
    controller.settings().DifferentialMode = true;
    controller.postCommand(kCommandStartOrStop);

    Outcome outcome;
    while (!controller.closed()) {
      if (std::optional<Message> message = controller.queue().waitNext(std::chrono::milliseconds(300))) {
        if (message->message == UM_STATUS_TEXT && !stopAt.empty() && !outcome.stopped &&
            controller.run().Status.peek() == stopAt) {
          controller.interrupt();
          outcome.stopped = true;
        }
        controller.handle(*message);
      }
      if (!controller.closed() && !controller.busy() && controller.queue().pending() == 0)
        controller.command(kCommandExit);
    }
    outcome.status = controller.exitStatus();
    outcome.summary = view.summary;
    return outcome;
  }

  fs::path reports() const { return m_project / ".QVXReports"; }
  fs::path backup() const { return m_project / ".Previous"; }

  fs::path m_root;
  fs::path m_project;
};

TEST_F(StoppedRun, StopAtTheStartOfEachPhaseLeavesTheLastCompleteReportsAndBackup) {
  const Outcome complete = run();
  ASSERT_EQ(complete.status, 0) << std::string(complete.summary.begin(), complete.summary.end());
  const std::map<std::string, std::string> lastReports = reportsBelow(reports());
  const std::map<std::string, std::string> lastBackup = filesBelow(backup());
  ASSERT_FALSE(lastReports.empty());
  ASSERT_EQ(lastBackup.count("src/main.c"), 1u);

  struct Phase {
    const char* name;
    std::u16string_view startLine;
    bool reportsWritten;  ///< the phase comes after the reports: they are this run's
  };
  const Phase phases[] = {
      {"file listing", u"Gathering file list, Please wait..\r\n", false},
      {"per-file analysis", u"Analyzing, Please wait..\r\n", false},
      {"chart images", u"Generating reports...\r\n", false},
      {"report set", u"  Common\r\n", false},
      {"automatic backup refresh", u"Creating project cumulative auto-backup...\r\n", true},
  };
  int changes = 0;
  for (const Phase& phase : phases) {
    SCOPED_TRACE(phase.name);
    // Every run has something new to report and to back up.
    std::ofstream(m_project / "src" / "main.c", std::ios::app) << "int added" << ++changes << "(void) { return 1; }\n";

    const Outcome stopped = run(phase.startLine);
    ASSERT_TRUE(stopped.stopped) << "the phase never started";
    EXPECT_EQ(stopped.status, 1);
    EXPECT_NE(stopped.summary.find(u"Aborted.\r\n"), std::u16string::npos);
    EXPECT_EQ(stopped.summary.find(u"  OK\r\n") != std::u16string::npos, phase.reportsWritten);

    // The same reports as after the last complete run, each one whole: the last run's bytes
    // unless this run wrote all of them, and no name left unfilled in any.
    const std::map<std::string, std::string> now = reportsBelow(reports());
    ASSERT_EQ(now.size(), lastReports.size());
    for (const auto& [name, bytes] : now) {
      ASSERT_EQ(lastReports.count(name), 1u) << name;
      if (!phase.reportsWritten) {
        EXPECT_TRUE(bytes == lastReports.at(name)) << name << " was rewritten";
      }
      EXPECT_FALSE(std::regex_search(bytes, kPlaceholder)) << name << " holds an unfilled name";
    }
    for (const auto& file : filesBelow(reports())) EXPECT_FALSE(isPartialReportName(file.first)) << file.first;

    // The backup is still the last complete run's.
    const std::map<std::string, std::string> backedUp = filesBelow(backup());
    EXPECT_EQ(backedUp.size(), lastBackup.size());
    for (const auto& [name, bytes] : lastBackup)
      EXPECT_TRUE(backedUp.count(name) == 1 && backedUp.at(name) == bytes) << name << " changed in the backup";
    EXPECT_FALSE(fs::exists(autoBackupStagingFolder(backup().string())));
  }
}

}  // namespace
}  // namespace qvx
