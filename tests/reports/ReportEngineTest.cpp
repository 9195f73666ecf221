// GCC 12 warns falsely about std::string concatenation at -O3 (its bug 105651).
#pragma GCC diagnostic ignored "-Wrestrict"

#include "reports/ReportEngine.h"

#include "ReportFixture.h"
#include "TestFiles.h"
#include "reports/ReportNames.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

using testing::readBytes;
using testing::runSettings;
using testing::sampleRecord;
using testing::TempFolder;
using testing::utf16Bytes;
using testing::writeBytes;

// Each byte becomes one char16_t and narrow cuts each unit back to one char, so only ASCII text
// round-trips unchanged.
std::u16string wide(std::string_view text) { return std::u16string(text.begin(), text.end()); }
std::string narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// A fixed clock, so date and time names print known values such as 12/16/2026 and 9:05:07.
const DateTime kNow{2026, 12, 16, 9, 5, 7};

// A project of three files; the project record is the sample record.
struct Project {
  explicit Project(AnalysisType type) : run(runSettings(type)) {
    totals.Project = sampleRecord();
    totals.CurrentFilesByLanguage[12] = 3;
    for (int i = 0; i < 3; ++i) {
      FileRecord file = sampleRecord();
      file.Current.Path = "/home/dave/stock/src/file" + std::to_string(i + 1) + ".cpp";
      // Net line counts of 10, 20 and 30, which the all-files block prints in list order.
      file.Current.Blocks[BlockIndex::NetBlock].Counts[CounterSlot::LINES] = 10 * (i + 1);
      files.push_back(file);
    }
    // The list is filled only after every push_back, so growth of files cannot leave its pointers
    // dangling.
    for (const FileRecord& file : files) list.push_back(&file);
    inputs.Totals = &totals;
    inputs.Run = &run;
    inputs.CostPattern = u"$%d";
  }

  // The stop request defaults to empty; tests pass one that returns true to check early endings.
  ReportEngine engine(StopRequest stop = {}) const { return ReportEngine(inputs, std::move(stop), kNow); }

  // Fills the project names in a widened copy, expects success, and narrows the result for
  // comparison.
  std::string project(const std::string& text, bool utf16 = false) const {
    std::u16string t = wide(text);
    const ReportEngine e = engine();
    EXPECT_TRUE(e.substituteProject(t, e.estimatesFor(totals.Project), utf16));
    return narrow(t);
  }

  RunSettings run;
  ProjectTotals totals;
  std::vector<FileRecord> files;
  ReportFileList list;
  ReportInputs inputs;
};

TEST(ReportEngine, ProjectNames) {
  Project p(AnalysisType::Normal);
  p.totals.Project.Current.Blocks[BlockIndex::NetBlock].Counts[CounterSlot::LINES] = 345;
  struct Case {
    const char* text;
    const char* expected;
  };
  // Names are case sensitive, file names stay as text outside an all-files block, an unknown old
  // form stays as written, and extra underscores around a name are kept.
  const Case cases[] = {
      {"__NTOTAL_COUNT_LINES__", "345"},
      {"__F_NTOTAL_COUNT_LINES__", "__F_NTOTAL_COUNT_LINES__"},  // a file name outside a block
      {"[__OLD_FOLDER__]", "[]"},                                // empty in a normal run
      {"__Project_Folder__ __PROJECT_FOLDER__", "__Project_Folder__ /home/dave/stock/"},
      {"__SOFTWARE_VERSION__|__COST_MODEL_DETAILS__|__ANALYSIS_TYPE__|__ANALYSIS_TYPE_VALUE__",
       "Pro v2.10|HXT + DQL|Normal|0"},
      {"__PRICE_PER_HOUR__ __PRICE_PER_HOUR_FORMATTED__ __COST_UNITS__ __WORKTIME_DAYS_PER_WEEK__",
       "50 $50 $ 5.0"},
      {"__CURRENT_DATE_MMDDYYYY__ __CURRENT_DATE_YYYYMMDD__ [__CURRENT_TIME_HHMMSS__] [__CURRENT_TIME_HHMM__]",
       "12/16/2026 2026-12-16 [ 9:05:07] [ 9:05]"},
      {"__NCHANGE_TIME_MINUTES__ __NCHANGE_TIME_HOURS__ __NCHANGE_TIME_DAYS__ __NCHANGE_TIME_HHMM__",
       "900 15.0 1.9 15:00"},
      {"__NCHANGE_COST__ __NCHANGE_COST_FORMATTED__ __NCHANGE_CODING_COST__ __NCHANGE_CODING_PERCENT__",
       "750 $750 500 67"},
      {"__NCHANGE_TIME_RAW_MINUTES__ __NCHANGE_TIME_RAW_DAYS__", "1860 1.3"},
      {"__DELTA_STORAGE_SIZE__ __DELTA_STORAGE_SIZE_FORMATTED__ __OLD_DELTA_STORAGE_SIZE__",
       "-2048 -2KB __OLD_DELTA_STORAGE_SIZE__"},  // a record name has no old form
      {"__NTOTAL_STORAGE_SIZE__ __NTOTAL_STORAGE_SIZE_FORMATTED__ __OLD_NTOTAL_STORAGE_SIZE_FORMATTED__",
       "3000 2KB 4KB"},
      {"__FILETIME_DATE_YYYYMMDD__ __FILETIME_DATE_MMDDYYYY__ __FILETIME_TIME_HHMM__",
       "2026-03-03 03/03/2026 09:05"},
      {"__STATE__ __TYPE_NAME__ __NTOTAL_COUNT_FILES_CPP__ __OLD_NTOTAL_COUNT_FILES_CPP__",
       "Modified C++ 3 0"},
      {"__GTOTAL_CCR__ __GTOTAL_COUNT_CCR__ __GTOTAL_MAX_SCOPE_DEPTH__ __OLD_GTOTAL_MAX_SCOPE_DEPTH__",
       "12 12 4 5"},
      {"__DELTA_MAX_SCOPE_DEPTH__ __DELTA_PERCENT_OV__ __DELTA_COUNT_LINES__", "-1 -3 10"},
      {"__NCHANGE_PERCENT__ __GROWTH_PERCENT__ __DELETED_PERCENT__ __DELETED_TIME_MINUTES__",
       "60 25 10 120"},
      {"__FILETIME_DIFF_RAW_MINUTES__ __FILETIME_DIFF_HOURS__ __ACTUAL_TIME_OR_FILETIME_MINUTES__",
       "5705 32.0 1920"},
      {"__QUALITY_GUARANTEE__|__DEBUGGING_TOOLS_VALUE__",
       "Alpha POC (v0.1) 1-Sigma|0"},
      {"__COCOMO81BASIC_MODEL__|__COCOMO81_MODEL__|__REVIC92_MODEL__", "|COCOMO 81|REVIC 9.2"},
      {"___NTOTAL_COUNT_LINES___", "_345_"},
  };
  // The text of each failing case is printed with its failure.
  for (const Case& c : cases) EXPECT_EQ(p.project(c.text), c.expected) << c.text;
}

TEST(ReportEngine, DifferentialRunPrintsTheOldFolder) {
  Project p(AnalysisType::Differential);
  EXPECT_EQ(p.project("__OLD_FOLDER__ __ANALYSIS_TYPE_NAME__"),
            "/home/dave/stock-1.0/ Differential");
}

TEST(ReportEngine, TimesOfNinetyMinutes) {
  Project p(AnalysisType::Normal);
  MetricsBlock& net = p.totals.Project.Current.Blocks[BlockIndex::NetBlock];
  // 540 prints as 90 minutes, as 6 * run prints run minutes in the append test; 90 minutes are 1.5
  // hours and 1:30.
  net.TotalTime = 540;
  const std::string text = "__NTOTAL_TIME_MINUTES__ __NTOTAL_TIME_HOURS__ __NTOTAL_TIME_DAYS__ __NTOTAL_TIME_HHMM__";
  EXPECT_EQ(p.project(text), "90 1.5 0.2 1:30");
  // A workday of zero minutes prints zero days rather than dividing by zero.
  p.run.Work_minutes_per_day = 0;  // days of no length print 0.0
  EXPECT_EQ(p.project(text), "90 1.5 0.0 1:30");
  EXPECT_EQ(p.project("__NTOTAL_TIME_RAW_DAYS__ __WORKTIME_PER_DAY_DAYS__"), "0.0 0.0");
}

TEST(ReportEngine, PathsIntoUtf16ReportsAreDecoded) {
  Project p(AnalysisType::Normal);
  // The folder name is UTF-8 bytes.
  p.run.ProjectFolder = "/home/d\xC3\xA9p\xC3\xB4t/";
  std::u16string text = u"__PROJECT_FOLDER__";
  const ReportEngine e = p.engine();
  e.substituteProject(text, e.estimatesFor(p.totals.Project), true);
  // In a UTF-16 report the UTF-8 bytes are decoded to single characters.
  EXPECT_EQ(text, u"/home/d\u00E9p\u00F4t/");
  text = u"__PROJECT_FOLDER__";
  e.substituteProject(text, e.estimatesFor(p.totals.Project), false);
  EXPECT_EQ(text, u"/home/d\u00C3\u00A9p\u00C3\u00B4t/");  // bytes unchanged in an 8-bit report
}

TEST(ReportEngine, AllFilesBlock) {
  Project p(AnalysisType::Normal);
  const ReportEngine e = p.engine();
  struct Case {
    const char* text;
    const char* expected;
  };
  // A block is repeated once per file, with project names already filled; an empty block, a block
  // with no end and an end before its begin are left as they are.
  const Case cases[] = {
      {"<t>__ALLFILES_BEGIN__<r>__F_FULL_FILENAME__ __F_NTOTAL_COUNT_LINES__ __PROJECT_FOLDER__</r>\n__ALLFILES_END__</t>",
       "<t><r>/home/dave/stock/src/file1.cpp 10 /home/dave/stock/</r>\n"
       "<r>/home/dave/stock/src/file2.cpp 20 /home/dave/stock/</r>\n"
       "<r>/home/dave/stock/src/file3.cpp 30 /home/dave/stock/</r>\n</t>"},
      {"a__ALLFILES_BEGIN____ALLFILES_END__b", "a__ALLFILES_BEGIN____ALLFILES_END__b"},
      {"a__ALLFILES_BEGIN__ __F_STATE__ and no end", "a__ALLFILES_BEGIN__ __F_STATE__ and no end"},
      {"a__ALLFILES_END__ __ALLFILES_BEGIN__", "a__ALLFILES_END__ __ALLFILES_BEGIN__"},
  };
  for (const Case& c : cases) {
    std::u16string text = wide(c.text);
    // Project names are filled first, so __PROJECT_FOLDER__ inside the block is already text when
    // the block is expanded.
    e.substituteProject(text, e.estimatesFor(p.totals.Project), false);
    e.expandAllFiles(text, p.list, false);
    EXPECT_EQ(narrow(text), c.expected) << c.text;
  }
}

TEST(ReportEngine, StopRequestEndsTheAllFilesBlock) {
  Project p(AnalysisType::Normal);
  const ReportEngine e = p.engine([] { return true; });
  std::u16string text = u"__ALLFILES_BEGIN__x__ALLFILES_END__";
  // A stop request that is always true makes both steps report failure.
  EXPECT_FALSE(e.expandAllFiles(text, p.list, false));
  EXPECT_FALSE(e.substituteProject(text, e.estimatesFor(p.totals.Project), false));
}

// The fast replacement gives what a replace-all per name, in name order, gives.
TEST(ReportEngine, SubstitutionMatchesThePlainForm) {
  Project p(AnalysisType::Differential);
  p.run.ProjectFolder = "/home/__NTOTAL_COUNT_LINES__/__";  // a value that spells a later name
  const ReportEngine e = p.engine();
  const ReportEstimates estimates = e.estimatesFor(p.totals.Project);
  for (const PlaceholderTable* table : {&projectPlaceholders(), &filePlaceholders()}) {
    std::u16string text;
    // Every 13th name, with separators alternating "_" and " " since the index parity alternates,
    // so some names share underscores with their neighbours.
    for (size_t i = 0; i < table->size(); i += 13) {
      text += table->name(i);
      text += i % 2 ? u" " : u"_";
    }
    std::u16string fast = text;
    std::u16string plain = text;
    if (table == &projectPlaceholders()) {
      e.substituteProject(fast, estimates, false);
      e.substituteProjectPlain(plain, estimates, false);
    } else {
      e.substituteRecord(fast, p.files[1], estimates, false);
      e.substituteRecordPlain(plain, p.files[1], estimates, false);
    }
    EXPECT_EQ(fast, plain);
    // At least one name was replaced, so the match is not two untouched copies.
    EXPECT_NE(fast, text);
  }
}

TEST(ReportEngine, GenerateInPlaceKeepsTheEncoding) {
  Project p(AnalysisType::Normal);
  ReportEngine e = p.engine();
  TempFolder folder("inplace");
  const std::string eight = folder.path("a.html");
  // An 8-bit template with a UTF-8 byte order mark and CRLF line ends.
  writeBytes(eight, "\xEF\xBB\xBF<p>__STATE__\r\n__ALLFILES_BEGIN__[__F_NTOTAL_COUNT_LINES__]__ALLFILES_END__</p>\r\n");
  ASSERT_TRUE(e.generateInPlace(eight, &p.list));
  // The byte order mark is dropped and CRLF becomes LF in the written report.
  EXPECT_EQ(readBytes(eight), "<p>Modified\n[10][20][30]</p>\n");

  const std::string sixteen = folder.path("b.csv");
  writeBytes(sixteen, utf16Bytes("__TYPE_NAME__;__NTOTAL_COUNT_FILES_CPP__\r\n"));
  ASSERT_TRUE(e.generateInPlace(sixteen, nullptr));
  // A UTF-16 template stays UTF-16, with CRLF also turned into LF.
  EXPECT_EQ(readBytes(sixteen), utf16Bytes("C++;3\n"));

  // A template that does not exist gives false.
  EXPECT_FALSE(e.generateInPlace(folder.path("missing.html"), &p.list));
}

TEST(ReportEngine, AppendedRunsGiveHeadSectionsAndTail) {
  for (const bool utf16 : {false, true}) {
    Project p(AnalysisType::DifferentialCumulative);
    TempFolder folder(utf16 ? "append16" : "append8");
    const std::string templatePath = folder.path("t.xls");
    const std::string report = folder.path("Cumulative/Appended/sub/t.xls");
    // Head, one section between the append markers, and tail; __STATE__ in the tail is expected to
    // stay unfilled.
    const std::string text = "<head>__APPEND_START__<run __NCHANGE_TIME_MINUTES__/>\n__APPEND_END__</tail __STATE__>\n";
    writeBytes(templatePath, utf16 ? utf16Bytes(text) : text);
    for (uint32_t run = 1; run <= 3; ++run) {
      // 6 * run prints as run minutes, so the three runs append sections 1, 2 and 3.
      p.totals.Project.Current.Blocks[BlockIndex::ChangeBlock].TotalTime = 6 * run;
      ReportEngine e = p.engine();
      // The report's folders do not exist yet; the first append creates them.
      ASSERT_TRUE(e.appendReport(templatePath, report));
    }
    // The head and tail appear once, and each run's section goes after the previous one.
    const std::string expected = "<head><run 1/>\n<run 2/>\n<run 3/>\n</tail __STATE__>\n";
    EXPECT_EQ(readBytes(report), utf16 ? utf16Bytes(expected) : expected) << utf16;
  }
}

TEST(ReportEngine, AppendKeepsAReportWhoseEndWasEdited) {
  Project p(AnalysisType::DifferentialCumulative);
  TempFolder folder("appendedit");
  const std::string templatePath = folder.path("t.csv");
  const std::string report = folder.path("out/t.csv");
  writeBytes(templatePath, "h\n__APPEND_START__row\n__APPEND_END__end\n");
  ReportEngine e = p.engine();
  ASSERT_TRUE(e.appendReport(templatePath, report));
  // Text added by hand after the tail.
  writeBytes(report, readBytes(report) + "note by hand\n");
  ASSERT_TRUE(e.appendReport(templatePath, report));
  // The hand-written note is kept, and the new section and tail follow the whole edited report.
  EXPECT_EQ(readBytes(report), "h\nrow\nend\nnote by hand\nrow\nend\n");
  // A template that does not exist gives false.
  EXPECT_FALSE(e.appendReport(folder.path("no-template.csv"), report));
}

}  // namespace
}  // namespace qvx

namespace qvx {
namespace {

// A file name is outside input: in a markup or JSON report it must stay text, whatever it holds.
TEST(ReportEngineRegression, FileNamesCannotAddMarkupOrBreakJson) {
  Project p(AnalysisType::Normal);
  // A file name holding markup and quote characters.
  p.files[0].Current.Path = "/home/dave/stock/<script>alert(\"x\")</script>&'.cpp";
  ReportEngine e = p.engine();
  TempFolder folder("escape");
  const std::string block = "__ALLFILES_BEGIN__[__F_FULL_FILENAME__]__ALLFILES_END__";
  struct Case {
    const char* name;
    const char* first;
  } cases[] = {
      {"r.html", "[/home/dave/stock/&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;&amp;&#39;.cpp]"},
      {"r.xls", "[/home/dave/stock/&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;&amp;&#39;.cpp]"},
      {"r.jsonl", "[/home/dave/stock/<script>alert(\\\"x\\\")</script>&'.cpp]"},
      {"r.csv", "[/home/dave/stock/<script>alert(\"x\")</script>&'.cpp]"},
  };
  for (const Case& c : cases) {
    const std::string path = folder.path(c.name);
    writeBytes(path, block);
    ASSERT_TRUE(e.generateInPlace(path, &p.list)) << c.name;
    // Markup reports get entity escapes, JSON lines get backslash escapes, and CSV is left as
    // written; only the text up to the first file's closing bracket is compared.
    EXPECT_EQ(readBytes(path).substr(0, std::string(c.first).size()), c.first) << c.name;
  }
  // The text forms used outside reports are not escaped.
  EXPECT_EQ(TextEscapeFor("/x/Report.HTM"), TextEscape::Markup);
  EXPECT_EQ(TextEscapeFor("/x/files.json"), TextEscape::Json);
  EXPECT_EQ(TextEscapeFor("/x/time.csv"), TextEscape::None);
  std::u16string json;
  appendEscaped(json, u"a\\b\n", TextEscape::Json);
  EXPECT_EQ(json, u"a\\\\b\\u000a");
}

}  // namespace
}  // namespace qvx
