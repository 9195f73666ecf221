// GCC 12 warns falsely about std::string concatenation at -O3 (its bug 105651).
#pragma GCC diagnostic ignored "-Wrestrict"

#include "reports/SummaryText.h"

#include "foundation/TextFormat.h"
#include "ReportFixture.h"

#include <gtest/gtest.h>


namespace qvx {
namespace {

using testing::runSettings;
using testing::sampleEstimates;
using testing::sampleRecord;

// Cuts each UTF-16 unit to one char; the expected texts are ASCII, so the comparison stays exact.
std::string narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

const std::string kReferences =
    "\r\nReference COCOMO estimates\r\n"
    "   Work (basic model):\t20.0 Hours\r\n"
    "   Work (intermediate model):\t25.0 Hours\r\n"
    "   Cost (basic model):\t$1000\r\n"
    "   Cost (intermediate model):\t$1250\r\n"
    "   Intermediate Parameters\r\n"
    "   Effective KDSI:\t\t0.1\r\n"
    "   Model Type:\t\tOrganic\r\n"
    "   Required reliability (RELY):\tNormal\r\n"
    "   Product complexity (CPLX):\tHigh\r\n"
    "   Use of tools (TOOL):\tLow\r\n"
    "\r\nReference COCOMO II 2000 estimates\r\n"
    "   Work (nominal):\t\t10.0 Hours\r\n"
    "   Work (intermediate model):\t15.0 Hours\r\n"
    "   Cost (nominal):\t\t$500\r\n"
    "   Cost (intermediate model):\t$750\r\n"
    "   Intermediate Parameters\r\n"
    "   Effective KDSI:\t\t0.1\r\n"
    "   Required reliability (RELY):\tNormal\r\n"
    "   Product complexity (CPLX):\tNormal\r\n"
    "   Use of tools (TOOL):\tNormal\r\n"
    "   Platform Volatility (PVOL):\tLow\r\n"
    "\r\nReference REVIC 9.2 Nominal estimates\r\n"
    "   Basic Effort:\t\t16.7 Hours\r\n"
    "   Requirements Review:\t2.0 Hours\r\n"
    "   Test and Evaluation:\t3.7 Hours\r\n"
    "   Total Effort:\t\t22.3 Hours\r\n"
    "   Total Cost:\t\t$1117\r\n"
    "\r\nReference REVIC 9.2 estimates\r\n"
    "   Basic Effort:\t\t0.0 Hours\r\n"
    "   Requirements Review:\t0.0 Hours\r\n"
    "   Test and Evaluation:\t0.0 Hours\r\n"
    "   Total Effort:\t\t0.0 Hours\r\n"
    "   Total Cost:\t\t$0\r\n"
    "   Parameters\r\n"
    "   Effective KDSI:\t\t0.0\r\n"
    "   Model Type:\t\tEmbedded\r\n"
    "   Required reliability (RELY):\tNormal\r\n"
    "   Product complexity (CPLX):\tNormal\r\n"
    "   Use of tools (TOOL):\tNormal\r\n";

// Labour lines shared by the layouts; `scope` is "File" or "Project".
std::string labour(const std::string& scope) {
  // For the sample record, coding is 600 of 900 minutes, which is 67%, 10 hrs and $500; debugging
  // is 180 minutes, 20%, 3 hrs and $150; testing is 120 minutes, 13%, 2 hrs and $100. Flow
  // complexity 1800 / 6 = 300 and object vocabulary 720 / 6 = 120 minutes carry the record's
  // stored 33% and 13%, and unset categories print 0 (0%).
  return "\r\n" + scope + " Labor Distribution\r\n"
         "   Coding:\t\t67%, 10 hrs, $500\r\n"
         "   Debugging:\t20%, 3 hrs, $150\r\n"
         "   Testing:\t\t13%, 2 hrs, $100\r\n"
         "\r\n" + scope + " Statistical Labor Metrics (in minutes)\r\n"
         "Total Programmer Time:\t900 (100%)\r\n"
         "   Flow Complexity:\t\t300 (33%)\r\n"
         "   Object Vocabulary:\t120 (13%)\r\n"
         "   Object Conjuration:\t0 (0%)\r\n"
         "   Arithmetic Intricacy:\t0 (0%)\r\n"
         "   Data Transfer:\t\t0 (0%)\r\n"
         "   Inline Data:\t\t0 (0%)\r\n"
         "   Code Structure:\t\t0 (0%)\r\n"
         "   Comments:\t\t0 (0%)\r\n";
}

// Values come straight from the whole block's category counts; the notes total is 0 because that
// block has no file count.
const std::string kQuality =
    "\r\nCode Quality Metrics\r\n"
    "   Code Quality Notes Total:\t\t0\r\n"
    "   Code to Comment Ratio (CCR%):\t12\r\n"
    "   Essential Comment Factor (ECF+):\t40\r\n"
    "   Code Structure Modularity (CSM%):\t95\r\n"
    "   Logic Density (LD):\t\t30\r\n"
    "   Source Divergence Entropy (SDE):\t50\r\n"
    "   Information Diversity Factor (IDF):\t70\r\n"
    "   Object Convolution Factor (OCF):\t5\r\n"
    "+ means more is better\r\n"
    "- means less is better\r\n"
    "% means optimal is 100\r\n";

// v holds New, Modified, Refactored, Deleted, Same, Total and Previous Total in that order. delta
// is passed on its own because the printed delta is not always Total minus Previous Total: the
// cyclomatic group prints 9 and 0 with a delta of 0.
std::string group(const std::string& heading, std::array<int, 7> v, int delta) {
  return "   " + heading + "\r\n" +
         "     New:\t\t" + std::to_string(v[0]) + "\r\n" +
         "     Modified:\t" + std::to_string(v[1]) + "\r\n" +
         "     Refactored:\t" + std::to_string(v[2]) + "\r\n" +
         "     Deleted:\t" + std::to_string(v[3]) + "\r\n" +
         "     Same:\t\t" + std::to_string(v[4]) + "\r\n" +
         "     Total:\t\t" + std::to_string(v[5]) + "\r\n" +
         "     Previous Total:\t" + std::to_string(v[6]) + "\r\n" +
         "     Delta:\t\t" + std::to_string(delta) + "\r\n";
}

// Pre-fills the sink, so each whole-text comparison also proves writeSummaryText replaces earlier
// content instead of appending to it. The estimates and the "$%d" cost pattern are the same for
// every test.
std::string summary(const FileRecord& record, bool isProject, const RunSettings& run,
                    const ProjectTotals* totals = nullptr) {
  StringSummarySink sink;
  sink.append(u"left over from the last run");
  const SummaryInputs inputs{&run, totals, u"$%d"};
  // EXPECT_TRUE inside a helper records a failure without ending the test, so the returned text is
  // still compared.
  EXPECT_TRUE(writeSummaryText(sink, &record, sampleEstimates(), isProject, inputs));
  return narrow(sink.text());
}

TEST(SummaryText, FileOfANormalRun) {
  const RunSettings run = runSettings(AnalysisType::Normal);
  const std::string expected =
      "File Labor Summary\r\n"
      "    Work Cost:\t$750\r\n"
      "    Work Hours:\t15.0 (2 days)\r\n"
      "    Raw Hours:\t31.0 (2 days)\r\n" +
      labour("File") + kQuality +
      "\r\nCode Traits\r\n"
      "   Code Nature:\tNone\r\n"
      "\r\nQuantitative File Metrics\r\n"
      "   Files:\t\t\t1\r\n"
      "   File Date:\t\t2026-03-03\r\n"
      "   File Size:\t\t3000 (2KB)\r\n"
      "   Lines Populated:\t\t120\r\n"
      "   SLOC:\t\t\t90\r\n"
      "   LLOC:\t\t\t70\r\n"
      "   LLOC Duplicates:\t\t4\r\n"
      "   Multi Line Comments:\t3\r\n"
      "   Single Line Comments:\t10\r\n"
      "   High Quality Comments:\t5\r\n"
      "   Strings:\t\t\t8\r\n"
      "   Numeric Constants:\t12\r\n"
      "   Cyclomatic Complexity-1:\t9\r\n"
      "   Max. Scope Depth:\t4\r\n"
      "   Max. Scope Cyclomatic:\t6\r\n"
      "\r\n   File Type:\t\tC++\r\n" +
      kReferences + "\r\nFile Quality Notes (0)\r\n";
  EXPECT_EQ(summary(sampleRecord(), false, run), expected);
}

TEST(SummaryText, ProjectOfADifferentialRun) {
  const RunSettings run = runSettings(AnalysisType::Differential);
  ProjectTotals totals;
  // Index 12 prints as C++ and 10 as Java, and Java (10) comes before C++ (12). Java still
  // appears, with a current total of 0, because its old count is nonzero.
  totals.CurrentFilesByLanguage[12] = 4;
  totals.OldFilesByLanguage[12] = 3;
  totals.OldFilesByLanguage[10] = 1;
  // Growth is 1800 / 6 = 300 minutes, which is 5.0 hours and $250; deleted is the old new block's
  // 120 minutes, 2.0 hours; total and previous are 20.0 and 16.0 hours. Span raw hours are 5705 /
  // 60 = 95.1, and 4 days at 8.0 hours give 32.0 span work hours. Size delta is 3000 − 5048 =
  // −2048 (−2KB). The Files total is 0 because the whole block has no file count, so the delta is
  // 0 − 6 = −6.
  const std::string expected =
      "Project Differential Labor Summary\r\n"
      "  Change\r\n"
      "    Work Cost:\t$750\r\n"
      "    Work Hours:\t15.0 (2 days)\r\n"
      "    Raw Hours:\t31.0 (2 days)\r\n"
      "    Percent:\t60%\r\n"
      "  Growth\r\n"
      "    Work Cost:\t$250\r\n"
      "    Work Hours:\t5.0\r\n"
      "    Percent:\t25%\r\n"
      "  Deleted\r\n"
      "    Work Hours:\t2.0\r\n"
      "    Percent:\t10%\r\n"
      " Total\r\n"
      "   Work Hours:\t20.0\r\n"
      " Previous Total\r\n"
      "   Work Hours:\t16.0\r\n" +
      labour("Project") +
      "\r\nProject Labor Deltas\r\n"
      "   Flow Complexity Delta:\t5%\r\n"
      "   Object Vocabulary Delta:\t-3%\r\n"
      "   Object Conjuration Delta:\t0%\r\n"
      "   Arithmetic Intricacy Delta:\t0%\r\n"
      "   Data Transfer Delta:\t0%\r\n"
      "   Inline Data Delta:\t\t0%\r\n"
      "   Code Structure Delta:\t0%\r\n"
      "   Comments Delta:\t\t0%\r\n"
      "\r\nProject Timestamp Measurements\r\n"
      "   Span from:\t2026-02-27\r\n"
      "   Span to:\t2026-03-03\r\n"
      "   Span Raw Hours:\t\t95.1 (4 days)\r\n"
      "   Span Work Hours:\t32.0 (4 days)\r\n"
      "   (based on net 8.0 hours a day, 5.00 days a week)\r\n" +
      kQuality +
      "\r\nCode Quality Deltas\r\n"
      "   CCR Delta:\t2\r\n"
      "   ECF Delta:\t-4\r\n"
      "   CSM Delta:\t0\r\n"
      "   LD Delta:\t0\r\n"
      "   SDE Delta:\t0\r\n"
      "   IDF Delta:\t0\r\n"
      "   OCF Delta:\t0\r\n"
      "\r\nCode Traits\r\n"
      "   Code Nature:\tNone\r\n"
      "   Change Nature:\tNone\r\n"
      "   Code State:\tModified\r\n"
      "\r\nQuantitative Project Metrics\r\n" +
      group("Files", {1, 2, 0, 1, 3, 0, 6}, -6) +
      "   Project Size\r\n"
      "     Total:\t\t3000 (2KB)\r\n"
      "     Previous Total:\t5048 (4KB)\r\n"
      "     Delta:\t\t-2048 (-2KB)\r\n" +
      group("Lines Populated", {20, 30, 0, 10, 100, 150, 140}, 10) +
      group("SLOC", {0, 0, 0, 0, 0, 110, 100}, 10) +
      group("LLOC", {0, 0, 0, 0, 0, 85, 80}, 5) +
      "   Duplicate LLOC\r\n"
      "     Change:\t1\r\n"
      "     Total:\t\t4\r\n"
      "     Previous Total:\t3\r\n"
      "     Delta:\t\t1\r\n" +
      group("Multi Line Comments", {0, 0, 0, 0, 0, 0, 0}, 0) +
      group("Single Line Comments", {0, 0, 0, 0, 0, 0, 0}, 0) +
      group("High Quality Comments", {0, 0, 0, 0, 0, 0, 0}, 0) +
      group("Strings", {0, 0, 0, 0, 0, 0, 0}, 0) +
      group("Numeric Constants", {0, 0, 0, 0, 0, 0, 0}, 0) +
      group("Cyclomatic Complexity-1", {0, 0, 0, 0, 0, 9, 0}, 0) +
      "   Max. Scope Depth\r\n"
      "     Total:\t\t4\r\n"
      "     Previous Total:\t5\r\n"
      "     Delta:\t\t-1\r\n"
      "   Max. Scope Cyclomatic\r\n"
      "     Total:\t\t6\r\n"
      "     Previous Total:\t6\r\n"
      "     Delta:\t\t0\r\n"
      "\r\nFile Type Distribution\r\n"
      "   Java\r\n"
      "     Total:\t\t0\r\n"
      "     Previous Total:\t1\r\n"
      "   C++\r\n"
      "     Total:\t\t4\r\n"
      "     Previous Total:\t3\r\n" +
      kReferences + "\r\nProject Quality Notes (0)\r\n";
  EXPECT_EQ(summary(sampleRecord(), true, run, &totals), expected);
}

TEST(SummaryText, ProjectOfANormalRunWithoutWorkMinutesOrCurrentTime) {
  RunSettings run = runSettings(AnalysisType::Normal);
  // With zero work minutes a day, the day counts print 0 and the net hours a day 0.0.
  run.Work_minutes_per_day = 0;
  FileRecord record = sampleRecord();
  // With no current file time, both span ends show the old version's date and the span hours print
  // 0.0. With TimeSpan also zero, raw hours in the labour summary print 0.0.
  record.Current.FileTime = 0;
  record.TimeSpan = 0;
  ProjectTotals totals;
  totals.CurrentFilesByLanguage[12] = 4;                // "   C++:" is 7 units: two tabs
  totals.CurrentFilesByLanguage[16] = 2;                // "   JavaScript:" is 14 units: one tab
  totals.CurrentFilesByLanguage[20] = 1;                // 20 units: no tab
  totals.OldFilesByLanguage[10] = 5;                    // old counts are not shown
  const std::string text = summary(record, true, run, &totals);

  // rfind at position 0 checks that the text starts with this header; a normal run prints no
  // Change, Growth or Deleted parts.
  EXPECT_EQ(text.rfind("Project Labor Summary\r\n"
                       "    Work Cost:\t$750\r\n"
                       "    Work Hours:\t15.0 (0 days)\r\n"
                       "    Raw Hours:\t0.0 (0 days)\r\n"
                       "\r\nProject Labor Distribution\r\n", 0),
            0u);
  const std::string oldDate = "2026-02-27";
  EXPECT_NE(text.find("\r\nProject Timestamp Measurements\r\n"
                      "   Span from:\t" + oldDate + "\r\n"
                      "   Span to:\t" + oldDate + "\r\n"
                      "   Span Raw Hours:\t\t0.0 (0 days)\r\n"
                      "   Span Work Hours:\t0.0 (0 days)\r\n"
                      "   (based on net 0.0 hours a day, 5.00 days a week)\r\n"
                      "\r\nCode Quality Metrics\r\n"),
            std::string::npos);
  // A normal run prints project size as one line, not as the Total / Previous Total / Delta group.
  EXPECT_NE(text.find("   Project Size:\t\t3000 (2KB)\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nFile Type Distribution\r\n"
                      "   C++:\t\t4\r\n"
                      "   JavaScript:\t2\r\n"
                      "   ActionScript-XML:1\r\n"
                      "\r\nReference COCOMO estimates\r\n"),
            std::string::npos);
  // None of the differential parts, nor the timestamp warning, may appear in a normal run.
  for (const char* absent : {"  Change\r\n", "  Growth\r\n", " Previous Total\r\n", "Labor Deltas",
                             "Code Quality Deltas", "Change Nature", "Code State", "WARNING"}) {
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  }
}

TEST(SummaryText, FileOfACumulativeRunWithAnOlderCurrentVersion) {
  const RunSettings run = runSettings(AnalysisType::DifferentialCumulative);
  FileRecord record = sampleRecord();
  // A current file time earlier than the old one makes the span run backwards, and the warning
  // line follows the net-hours note.
  record.Current.FileTime = stampFromDate(2026, 2, 1, 8, 0);
  record.TimeSpan = 0;
  const std::string text = summary(record, false, run);
  EXPECT_EQ(text.rfind("File Differential Cumulative Labor Summary\r\n  Change\r\n", 0), 0u);
  EXPECT_NE(text.find("   Span from:\t2026-02-27\r\n"
                      "   Span to:\t2026-02-01\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("   (based on net 8.0 hours a day, 5.00 days a week)\r\n"
                      "   WARNING: old version has newer timestamp\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("   File Size\r\n"
                      "     Total:\t\t3000 (2KB)\r\n"
                      "     Previous Total:\t5048 (4KB)\r\n"
                      "     Delta:\t\t-2048 (-2KB)\r\n"),
            std::string::npos);
  // A file summary ends its metrics with a single File Type line and never prints the
  // distribution.
  EXPECT_NE(text.find("\r\n   File Type:\t\tC++\r\n\r\nReference COCOMO estimates"), std::string::npos);
  EXPECT_EQ(text.find("File Type Distribution"), std::string::npos);
}

TEST(SummaryText, NoRecordLeavesTheSinkAlone) {
  const RunSettings run = runSettings(AnalysisType::Normal);
  StringSummarySink sink;
  sink.append(u"kept");
  // A null record returns false and leaves earlier sink text untouched, unlike a successful write,
  // which replaces it.
  EXPECT_FALSE(writeSummaryText(sink, nullptr, sampleEstimates(), true, {&run, nullptr, u""}));
  EXPECT_EQ(sink.text(), u"kept");
}

}  // namespace
}  // namespace qvx
