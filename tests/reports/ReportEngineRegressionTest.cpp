/*
 * Imitates a full disk with a file size limit and checks that the report engine then reports
 * failure, keeps an earlier appended report byte for byte and leaves no half-written new report.
 * FileSizeLimit holds the limit for this whole process only while its block runs, and the engine
 * calls made after each block show that the limit was undone.
 */
#include "reports/ReportEngine.h"

#include "ReportFixture.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace qvx {
namespace {

using testing::readBytes;
using testing::runSettings;
using testing::sampleRecord;
using testing::TempFolder;
using testing::writeBytes;

// Limits the size of files this process writes, as a full disk would: writes past
// the limit fail with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  // SIGXFSZ is ignored first so that a write past the limit fails instead of ending the test
  // process; only the soft limit changes and the hard one is kept.
  explicit FileSizeLimit(rlim_t bytes) {
    m_signal = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_saved);
    rlimit limit = m_saved;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Restores the saved limit and then the saved signal action.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_signal);
  }
  // Copies are deleted because each copy would restore the saved state again on destruction.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit m_saved{};
  void (*m_signal)(int) = SIG_DFL;
};

struct SmallProject {
  SmallProject() : run(runSettings(AnalysisType::DifferentialCumulative)) {
    totals.Project = sampleRecord();
    // inputs points at members of this object, so an engine built from it must not outlive it.
    inputs.Totals = &totals;
    inputs.Run = &run;
    inputs.CostPattern = u"$%d";
  }
  RunSettings run;
  ProjectTotals totals;
  ReportInputs inputs;
};

const DateTime kNow{2026, 12, 16, 9, 5, 7};

TEST(ReportEngineRegression, ReportCutShortByAFullDiskIsNotReportedAsWritten) {
  SmallProject p;
  TempFolder folder("fulldisk");
  const std::string report = folder.path("summary.html");
  // The names print longer than they are: the report outgrows the template.
  std::string text;
  for (int i = 0; i < 40; ++i) text += "<p>__TYPE_NAME__ __PROJECT_FOLDER__ __OLD_FOLDER__</p>\n";
  writeBytes(report, text);
  ReportEngine engine(p.inputs, {}, kNow);
  {
    // Half the template's size; the filled report is larger still, so its write is cut short.
    FileSizeLimit limit(text.size() / 2);
    EXPECT_FALSE(engine.generateInPlace(report, nullptr));
  }
  // With the limit lifted, the same file generates again.
  EXPECT_TRUE(engine.generateInPlace(report, nullptr));
}

TEST(ReportEngineRegression, AppendCutShortByAFullDiskLeavesThePreviousReport) {
  SmallProject p;
  TempFolder folder("appendfull");
  const std::string templatePath = folder.path("t.csv");
  const std::string report = folder.path("out/t.csv");
  std::string section;
  for (int i = 0; i < 40; ++i) section += "__PROJECT_FOLDER__;__OLD_FOLDER__\n";
  writeBytes(templatePath, "head\n__APPEND_START__" + section + "__APPEND_END__tail\n");
  ReportEngine engine(p.inputs, {}, kNow);
  ASSERT_TRUE(engine.appendReport(templatePath, report));
  const std::string before = readBytes(report);
  {
    // Room for the existing report plus 64 bytes, less than one section of 40 rows, so the second
    // append runs out of space.
    FileSizeLimit limit(before.size() + 64);
    EXPECT_FALSE(engine.appendReport(templatePath, report));
  }
  EXPECT_EQ(readBytes(report), before);

  // A new report that does not fit is not left half-written either.
  const std::string fresh = folder.path("out/fresh.csv");
  {
    FileSizeLimit limit(64);
    EXPECT_FALSE(engine.appendReport(templatePath, fresh));
  }
  // With only 64 bytes allowed, the new report is not created at all.
  EXPECT_FALSE(std::filesystem::exists(fresh));
}

}  // namespace
}  // namespace qvx
