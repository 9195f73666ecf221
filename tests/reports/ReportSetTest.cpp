// GCC 12 warns falsely about std::string concatenation at -O3 (its bug 105651).
#pragma GCC diagnostic ignored "-Wrestrict"

#include "reports/ReportSet.h"

#include "ReportFixture.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qvx {
namespace {

using testing::readBytes;
using testing::runSettings;
using testing::sampleRecord;
using testing::TempFolder;
using testing::writeBytes;

// Collects what the report set sends to its observer: status lines joined into one narrow string,
// each UTF-16 unit cut to a char so only ASCII survives intact, and every progress percentage in
// order.
class Recorder : public ReportSetObserver {
 public:
  void status(std::u16string_view line) override { lines += std::string(line.begin(), line.end()); }
  void progress(int percent) override { percents.push_back(percent); }
  std::string lines;
  std::vector<int> percents;
};

// Builds a template tree under t and runs a report set into r. Each of the four kinds gets an
// Overwritten template holding __STATE__; Common also gets a nested CSV with an all-files block
// and Cumulative an appended report, so the tests see which kinds a run type writes and how each
// template is filled. inputs and list hold pointers to members, so a SetRun must not be copied or
// moved.
struct SetRun {
  explicit SetRun(AnalysisType type, const std::string& name) : folder(name), run(runSettings(type)) {
    totals.Project = sampleRecord();
    file = sampleRecord();
    list = {&file};
    inputs.Totals = &totals;
    inputs.Run = &run;
    inputs.CostPattern = u"$%d";
    for (const char* kind : {"Common", "Normal", "Differential", "Cumulative"}) {
      writeBytes(folder.path(std::string("t/") + kind + "/Overwritten/" + kind + ".txt"),
                 std::string(kind) + " __STATE__\n");
    }
    writeBytes(folder.path("t/Common/Overwritten/sub/deep.csv"), "__ALLFILES_BEGIN__[__F_STATE__]__ALLFILES_END__");
    writeBytes(folder.path("t/Cumulative/Appended/h.xls"), "<h>__APPEND_START__<r/>__APPEND_END__</h>");
  }

  bool generate(StopRequest stop = {}, int threads = 0) {
    // The engine gets a fixed date so output does not depend on the clock; the same stop request
    // goes to both engine and set.
    ReportEngine engine(inputs, stop, DateTime{2026, 12, 16, 9, 0, 0});
    ReportSet set(engine, folder.path("t"), folder.path("r"), &recorder, stop);
    set.setThreads(threads);
    // Returns what generateReportSet reports; the tests read false as either a stop or a failed
    // report.
    return set.generateReportSet(run.AnalysisType, list);
  }
  bool exists(const std::string& relative) const { return std::filesystem::exists(folder.path("r/" + relative)); }

  TempFolder folder;
  RunSettings run;
  ProjectTotals totals;
  FileRecord file;
  ReportFileList list;
  ReportInputs inputs;
  Recorder recorder;
};

TEST(ReportSet, KindsPerAnalysisType) {
  struct Case {
    AnalysisType type;
    const char* status;
    bool normal, differential, cumulative;
  };
  const Case cases[] = {
      {AnalysisType::Normal, "  Common\r\n  Normal\r\n  OK\r\n", true, false, false},
      {AnalysisType::Differential, "  Common\r\n  Differential\r\n  OK\r\n", false, true, false},
      {AnalysisType::DifferentialCumulative, "  Common\r\n  Differential\r\n  Cumulative\r\n  OK\r\n", false, true, true},
  };
  for (const Case& c : cases) {
    // Each case gets its own folder named after the numeric analysis type, so leftovers of one
    // case cannot satisfy another.
    SetRun s(c.type, "kinds" + std::to_string(int(c.type)));
    ASSERT_TRUE(s.generate());
    EXPECT_EQ(s.recorder.lines, c.status);
    // __STATE__ becomes the record's Modified state, and the all-files block in the nested CSV is
    // written once for the single listed file, with its markers removed.
    EXPECT_EQ(readBytes(s.folder.path("r/Common/Overwritten/Common.txt")), "Common Modified\n");
    EXPECT_EQ(readBytes(s.folder.path("r/Common/Overwritten/sub/deep.csv")), "[Modified]");
    // Only the kinds the run type selects are created under r; Common is written for every type.
    EXPECT_EQ(s.exists("Normal"), c.normal);
    EXPECT_EQ(s.exists("Differential"), c.differential);
    EXPECT_EQ(s.exists("Cumulative"), c.cumulative);
  }
}

TEST(ReportSet, ProgressAndReportsLeftByEarlierRuns) {
  // Written one after the other or by several threads, the reports and the progress are the same.
  for (const int threads : {1, 4}) {
    SetRun s(AnalysisType::DifferentialCumulative, "progress" + std::to_string(threads));
    // A file already in an output kind folder with no template behind it is still filled in place
    // as a report.
    writeBytes(s.folder.path("r/Differential/Overwritten/old.txt"), "kept __STATE__");
    ASSERT_TRUE(s.generate({}, threads));
    EXPECT_EQ(readBytes(s.folder.path("r/Differential/Overwritten/old.txt")), "kept Modified");
    EXPECT_EQ(readBytes(s.folder.path("r/Common/Overwritten/sub/deep.csv")), "[Modified]");
    // The row between the append markers is added once and the markers themselves are dropped.
    EXPECT_EQ(readBytes(s.folder.path("r/Cumulative/Appended/h.xls")), "<h><r/></h>");
    // Common: 2 reports of 3 parts; Differential: 2 (one left over) of 2; Cumulative: 1 and 1 appended of 3.
    EXPECT_EQ(s.recorder.percents, (std::vector<int>{0, 33, 0, 50, 0, 33})) << threads << " threads";
  }
}

TEST(ReportSet, EmptyKindSucceedsAndAFailedReportIsCounted) {
  SetRun s(AnalysisType::Normal, "failed");
  // Without a Normal template folder, the Normal kind still reports its status line and the set
  // succeeds.
  std::filesystem::remove_all(s.folder.path("t/Normal"));
  ASSERT_TRUE(s.generate());
  EXPECT_EQ(s.recorder.lines, "  Common\r\n  Normal\r\n  OK\r\n");

  // An appended report whose folder cannot be made fails; the others are still made.
  SetRun f(AnalysisType::DifferentialCumulative, "failed2");
  // A plain file at the appended folder's path makes creating that folder fail.
  writeBytes(f.folder.path("r/Cumulative/Appended"), "a file where the folder should be");
  EXPECT_FALSE(f.generate());
  // One failure turns the final status into "Some failed!" and the result into false, after every
  // kind has still been tried.
  EXPECT_EQ(f.recorder.lines, "  Common\r\n  Differential\r\n  Cumulative\r\n  Some failed!\r\n");
  EXPECT_TRUE(f.exists("Differential/Overwritten/Differential.txt"));
}

TEST(ReportSet, StopEndsTheSetWithoutStatus) {
  SetRun s(AnalysisType::Normal, "stop");
  // A stop that is already requested ends the run before any status line is sent, not even a
  // failure line.
  EXPECT_FALSE(s.generate([] { return true; }));
  EXPECT_EQ(s.recorder.lines, "");
}

TEST(ReportSet, StopInsideAKindLeavesNoUnfilledOrPartialReport) {
  SetRun s(AnalysisType::Normal, "stopinside");
  // Left by an earlier run: a finished report, and a partial one of a program that ended while
  // writing it (no report of its own: never filled, never a report name).
  writeBytes(s.folder.path("r/Common/Overwritten/sub/deep.csv"), "[Same]");
  writeBytes(s.folder.path("r/Common/Overwritten/x.txt.qvx-partial-12"), "cut __STA");
  // Stops once the first report of the kind is in place; one thread, so that the next report
  // is certainly not begun (with several, each report is either the earlier one or complete).
  const std::string first = s.folder.path("r/Common/Overwritten/Common.txt");
  // The predicate turns true as soon as the first report exists, so the stop is seen between
  // reports.
  EXPECT_FALSE(s.generate([&] { return std::filesystem::exists(first); }, 1));
  EXPECT_EQ(readBytes(first), "Common Modified\n");
  // The earlier run's deep.csv keeps its content instead of being replaced by an unfilled or
  // half-written copy, and the partial file is left as it was.
  EXPECT_EQ(readBytes(s.folder.path("r/Common/Overwritten/sub/deep.csv")), "[Same]");
  EXPECT_EQ(readBytes(s.folder.path("r/Common/Overwritten/x.txt.qvx-partial-12")), "cut __STA");
  // Every regular file under r other than a partial one must contain no "__", meaning no
  // placeholder was left unreplaced.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(s.folder.path("r"))) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && !isPartialReportName(name)) {
      EXPECT_EQ(readBytes(entry.path().string()).find("__"), std::string::npos) << entry.path();
    }
  }
  // The stop also keeps the later Normal kind from being started.
  EXPECT_FALSE(s.exists("Normal"));
}

TEST(KnownReports, PathsPerRunKind) {
  // The report root is the project folder with the fixed reports folder appended and a trailing
  // slash.
  EXPECT_EQ(reportRoot("/p/x"), "/p/x/.QVXReports/");
  EXPECT_EQ(knownReportPath("/p/x/.QVXReports/", 0, AnalysisType::Normal),
            "/p/x/.QVXReports/Normal/Overwritten/Quorvex_Summary.htm");
  // A differential cumulative run points at the same Differential summary as a differential run,
  // and the root is joined with one slash whether or not it already ends in one.
  EXPECT_EQ(knownReportPath("/r", 0, AnalysisType::DifferentialCumulative),
            "/r/Differential/Overwritten/Quorvex_Differential_Summary.htm");
  EXPECT_EQ(knownReportPath("/r/", 10, AnalysisType::Differential),
            "/r/Differential/Overwritten/Quorvex_Differential_Metrics.csv");
  // Report code 3 lives in Common whatever the run type; code 11 has no path for a normal run and
  // yields the empty string.
  EXPECT_EQ(knownReportPath("/r/", 3, AnalysisType::Differential), "/r/Common/Overwritten/Development_Budget_Plan.xls");
  EXPECT_EQ(knownReportPath("/r/", 11, AnalysisType::Normal), "");
  // Every known report has a shipped template.
  for (int code = 0; code < KnownReportCount; ++code) {
    for (const AnalysisType type : {AnalysisType::Normal, AnalysisType::Differential}) {
      EXPECT_TRUE(std::filesystem::exists(QVX_SOURCE_DIR "/data/Templates/" +
                                          std::string(knownReportRelativePath(code, type))))
          << code;
    }
  }
}

// Records each request as a log line instead of opening anything, so a test can compare the exact
// sequence of actions.
class FakeOpener : public ReportOpener {
 public:
  void openWithDesktop(const std::string& path) override { log += "open " + path + "\n"; }
  void openInSpreadsheet(const std::string& path) override { log += "calc " + path + "\n"; }
  void requestClose() override { log += "close\n"; }
  std::string log;
};

TEST(WhenDoneAction, OpensTheNamedReport) {
  TempFolder folder("whendone");
  const std::string root = folder.path("proj/.QVXReports/");
  struct Case {
    int action;
    bool succeeded, backup, exitSwitch;
    const char* log;
  };
  // Fields are the action code, whether reports succeeded, whether the old version is an automatic
  // backup, the exit switch, and the expected log with {root} for the report root. Action 1 opens
  // the root even after a failure, 3 opens nothing after one, 16 acts only for an automatic
  // backup, and 12 with the exit switch opens the CSV and then requests close.
  const Case cases[] = {
      {0, true, false, false, ""},
      {1, false, false, false, "open {root}\n"},
      {2, true, false, false, "open {root}Normal/Overwritten/Quorvex_Summary.htm\n"},
      {3, true, false, false, "calc {root}Normal/Overwritten/Quorvex_Summary.htm\n"},
      {3, false, false, false, ""},
      {12, true, false, true, "calc {root}Common/Overwritten/Quorvex_Total_Metrics.csv\nclose\n"},
      {15, true, false, false, "open {root}Common/Overwritten/Quorvex_Reference.htm\n"},
      {16, true, false, false, ""},
      {16, true, true, false, "calc {root}Cumulative/Appended/Quorvex_Cumulative_Differential_History.xls\n"},
      {17, true, false, false, "close\n"},
  };
  for (const Case& c : cases) {
    FakeOpener opener;
    WhenDoneState state;
    state.HasResults = true;
    state.ReportsSucceeded = c.succeeded;
    state.OldIsAutoBackup = c.backup;
    state.ExitWhenDone = c.exitSwitch;
    state.ReportRoot = root;
    runWhenDoneAction(c.action, state, opener);
    std::string expected = c.log;
    // Replaces every {root} so expected paths carry the real temporary root; 6 is the length of
    // "{root}".
    for (size_t at = expected.find("{root}"); at != std::string::npos; at = expected.find("{root}")) {
      expected.replace(at, 6, root);
    }
    EXPECT_EQ(opener.log, expected) << c.action;
  }
  // The report root exists afterwards although no report set ran, so the actions themselves create
  // it.
  EXPECT_TRUE(std::filesystem::is_directory(root));
}

}  // namespace
}  // namespace qvx
