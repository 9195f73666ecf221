/*
 * Tests two things: the argument lists built for outside programs, and the cells and widths of the
 * result table. The compare tool, help viewer and configuration editor each get their arguments
 * from a pure builder. The launchers that run these programs are then tested with hostile file
 * names, and a recorder captures each program's argv. That recorded argv is compared with what the
 * builders produce. The table tests check column widths, time and percentage cells, category and
 * count cells, row images, and the folder and replacement helpers used when opening a compare.
 */
#include "ui/OutsideTools.h"
#include "ui/ResultColumns.h"

#include "hostile/ArgvRecords.h"
#include "metering/FileMetrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace qvx {
namespace {

using Words = std::vector<std::string>;

// The tool setting is split into words, with double quotes keeping a path with blanks as one word.
// Each %1, even inside a word such as --L1=%1, becomes the current file, and the old file is
// always appended as the last word. An empty setting gives no words at all.
TEST(CompareToolArguments, MarkersTakeTheCurrentFileAndTheOldFileComesLast) {
  struct Case {
    const char* tool;
    Words expected;
  };
  const Case cases[] = {
      {"", {}},
      {"meld", {"meld", "/p/a b.c", "/o/a b.c"}},
      {"tool %1 %1", {"tool", "/p/a b.c", "/p/a b.c", "/o/a b.c"}},
      {"kdiff3 --L1=%1", {"kdiff3", "--L1=/p/a b.c", "/o/a b.c"}},
      {"\"/opt/My Tools/diff\" -x", {"/opt/My Tools/diff", "-x", "/p/a b.c", "/o/a b.c"}},
  };
  // The tool string is streamed into the failure message so the failing row can be found.
  for (const Case& c : cases) EXPECT_EQ(compareToolArguments(c.tool, "/p/a b.c", "/o/a b.c"), c.expected) << c.tool;
}

TEST(CompareToolArguments, MarkersInsideFileNamesAreNotReplaced) {
  // A file named with "%1" must reach the tool unchanged, as one argument each.
  EXPECT_EQ(compareToolArguments("tool %1", "/p/x%1.c", "/o/x%1.c"), (Words{"tool", "/p/x%1.c", "/o/x%1.c"}));
  // A path with a semicolon, blanks and a tilde still arrives as one word, exactly as given.
  EXPECT_EQ(compareToolArguments("tool", "/p/a; rm -rf ~", "/o/a"), (Words{"tool", "/p/a; rm -rf ~", "/o/a"}));
}

TEST(OutsideTools, HelpViewerAndConfigurationEditorArguments) {
  // The program folder already ends in a slash and is used as is: it is followed by vistrel for
  // the program, and by Help/ plus the page after the /U: switch.
  EXPECT_EQ(helpViewerArguments("/opt/q/", "UI_list.htm"), (Words{"/opt/q/vistrel", "/U:/opt/q/Help/UI_list.htm"}));
  // The config editor is setwright from the program folder. /INI: points at Default.ini inside the
  // settings folder, /ITP: at settings.itp in the program folder, and the number goes after
  // /NOTIFY:.
  EXPECT_EQ(configEditorArguments("/opt/q/", "/home/d/Documents/Quorvex/Settings/", 4242),
            (Words{"/opt/q/setwright", "/HIDEUNTEMPLATED", "/INI:/home/d/Documents/Quorvex/Settings/Default.ini",
                   "/ITP:/opt/q/settings.itp", "/NOTIFY:4242"}));
}

// Each launcher is run once for every hostile path. The recorded argv of the programs they start
// must equal what the argument builders give.
TEST(OutsideTools, EveryLauncherPassesHostilePathsWhole) {
  namespace fs = std::filesystem;
  // The folder name includes the process id, so runs in parallel do not share files, and it is
  // cleared first in case a previous run left anything behind.
  const fs::path root = fs::temp_directory_path() / ("qvx_ui_argv_" + std::to_string(getpid()));
  fs::remove_all(root);
  const std::vector<std::string> paths = hostile::hostilePaths(root / "files");
  {
    hostile::RecorderOnPath recorder(root / "bin", {"xdg-open"});
    // The compare tool setting names a program in a folder with blanks; the help viewer and the
    // configuration editor sit in a program folder of hostile names.
    hostile::RecorderOnPath::link(root / "My Tools" / "diff");
    // The program folder ends in a slash because the argument builders append program and file
    // names straight after it.
    const std::string programFolder = (root / "files" / hostile::kHostileNames[5]).string() + "/";
    hostile::RecorderOnPath::link(programFolder + "vistrel");
    hostile::RecorderOnPath::link(programFolder + "setwright");
    // The program path is quoted because its folder name has a blank. %1 is used twice, once
    // inside a word, so both kinds of replacement are checked against hostile names.
    const std::string tool = "\"" + (root / "My Tools" / "diff").string() + "\" --L1=%1 %1";

    std::vector<hostile::ArgvRecord> expected;
    for (const std::string& path : paths) {
      const std::string old = path + ".old";
      ASSERT_TRUE(openPath(path));
      ASSERT_TRUE(openInTextEditor(path));
      runCompareTool(tool, path, old);
      showHelpPage(programFolder, fs::path(path).filename().string());
      ASSERT_TRUE(startConfigEditor(programFolder, path + "/", 7));
      // Both openPath and openInTextEditor are expected to reach xdg-open, with the path as its
      // only argument.
      expected.push_back({"xdg-open", path});
      expected.push_back({"xdg-open", path});
      // For the compare tool, the quotes are removed from the program path, both markers become
      // the path, and the old file comes last.
      expected.push_back({(root / "My Tools" / "diff").string(), "--L1=" + path, path, old});
      // The expected lists come from the same builders that the unit tests above check. This test
      // therefore only proves that the launchers pass those lists on unchanged.
      expected.push_back(helpViewerArguments(programFolder, fs::path(path).filename().string()));
      expected.push_back(configEditorArguments(programFolder, path + "/", 7));
    }
    // The programs run on their own and record in their own time.
    std::vector<hostile::ArgvRecord> records = recorder.records(expected.size());
    // Both lists are sorted because the started programs finish and record in no fixed order.
    std::sort(records.begin(), records.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(records, expected);
  }
  // This check sits outside the recorder's block, so the recorder has already been destroyed. No
  // file that pwnedFileExists looks for may exist under the root.
  EXPECT_FALSE(hostile::pwnedFileExists(root));
  fs::remove_all(root);
}

TEST(ResultColumns, DefaultWidths) {
  // The first and last columns are 300 and the second is 105. The remaining columns get the even
  // share, which may not drop below 75.
  const auto narrow = defaultColumnWidths(600);  // (600 - 30) / 24 = 23: at least 75
  EXPECT_EQ(narrow[0], 300);
  EXPECT_EQ(narrow[1], 105);
  EXPECT_EQ(narrow[2], 75);
  EXPECT_EQ(narrow[23], 300);
  const auto wide = defaultColumnWidths(2430);  // (2430 - 30) / 24 = 100
  EXPECT_EQ(wide[2], 100);
  EXPECT_EQ(wide[22], 100);
  EXPECT_EQ(wide[0], 300);
}

// Only the change block's four times are set; every other field keeps its default.
FileRecord recordWithTimes(std::uint32_t total, std::int32_t coding, std::int32_t debugging, std::int32_t testing) {
  FileRecord record;
  MetricsBlock& change = record.Current.Blocks[BlockIndex::ChangeBlock];
  change.TotalTime = total;
  change.CodingTime = coding;
  change.DebuggingTime = debugging;
  change.TestingTime = testing;
  return record;
}

// Each cell's value is the time divided by 6 and truncated: 42 gives 7, and 21 gives 3. The hours
// are that value divided by 60 and truncated: 90 gives 1. Percentages are of the total and
// rounded: 14 of 42 gives 33, 7 of 42 gives 17. A total of 0 shows 0% everywhere.
TEST(ResultColumns, TimeCells) {
  struct Case {
    std::uint32_t total;
    std::int32_t coding, debugging, testing;
    const char16_t* cells[4];
  };
  const Case cases[] = {
      {0, 0, 0, 0, {u"0  [0 hours]", u"0  [0%]", u"0  [0%]", u"0  [0%]"}},
      {42, 21, 14, 7, {u"7  [0 hours]", u"3  [50%]", u"2  [33%]", u"1  [17%]"}},
      {540, 270, 180, 90, {u"90  [1 hours]", u"45  [50%]", u"30  [33%]", u"15  [17%]"}},
  };
  for (const Case& c : cases) {
    const auto cells = resultCells(recordWithTimes(c.total, c.coding, c.debugging, c.testing));
    // The column is reported from 1 to match the numbers used in the next test.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cells[static_cast<std::size_t>(i)], c.cells[i]) << c.total << " column " << i + 1;
  }
}

TEST(ResultColumns, CategoryQualityAndCountCells) {
  FileRecord record;
  MetricsBlock& change = record.Current.Blocks[BlockIndex::ChangeBlock];
  MetricsBlock& whole = record.Current.Blocks[BlockIndex::WholeBlock];
  // Category times are divided by 6 like the other times: 60 gives 10, 13 gives 2. The percentage
  // shown is the stored CategoryPercents value, not a computed one.
  change.CategoryTimes[CategorySlot::CM] = 60;
  change.CategoryPercents[CategorySlot::CM] = 12;
  change.CategoryTimes[CategorySlot::CS] = 13;
  change.CategoryPercents[CategorySlot::CS] = 3;
  whole.CategoryCounts[CategorySlot::CCR] = 41;
  whole.CategoryCounts[CategorySlot::OCF] = 7;
  change.CategoryCounts[CategorySlot::CCR] = 999;  // the quality values come from the whole file
  change.Counts[CounterSlot::SLOC] = 120;
  change.Counts[CounterSlot::NUMERIC_CONSTANTS] = 9;
  const auto cells = resultCells(record);
  // The lambda takes a column number counted from 1.
  auto column = [&](int c) { return cells[static_cast<std::size_t>(c - 1)]; };
  EXPECT_EQ(column(10), u"10  [12%]");
  EXPECT_EQ(column(11), u"2  [3%]");
  EXPECT_EQ(column(12), u"41");
  EXPECT_EQ(column(18), u"7");
  EXPECT_EQ(column(19), u"120");
  EXPECT_EQ(column(22), u"9");
  // Column 23 comes out empty for this record.
  EXPECT_EQ(column(23), u"");
}

TEST(ResultColumns, RowImages) {
  // Unknown and Same share one image, as do Refactored and Modified.
  EXPECT_EQ(rowImageOf(ChangeState::Unknown), RowImage::Listed);
  EXPECT_EQ(rowImageOf(ChangeState::Same), RowImage::Listed);
  EXPECT_EQ(rowImageOf(ChangeState::Deleted), RowImage::OldOnly);
  EXPECT_EQ(rowImageOf(ChangeState::Refactored), RowImage::Changed);
  EXPECT_EQ(rowImageOf(ChangeState::Modified), RowImage::Changed);
  EXPECT_EQ(rowImageOf(ChangeState::New), RowImage::New);
}

TEST(ResultColumns, FolderOfAPathAndTheOldFileOfACompare) {
  // The folder is everything before the last slash, and a name without a slash gives an empty
  // folder. If the path opens with a quote, the folder is closed with a quote too.
  EXPECT_EQ(folderOfPath("/home/d/p/src/a.c"), "/home/d/p/src");
  EXPECT_EQ(folderOfPath("\"/home/d/a.c"), "\"/home/d\"");
  EXPECT_EQ(folderOfPath("a.c"), "");
  // Every match is replaced, and matching is case-sensitive. An empty search text leaves the text
  // unchanged.
  EXPECT_EQ(replacedAll("/p/src/p/a.c", "/p/", "/old/"), "/old/src/old/a.c");
  EXPECT_EQ(replacedAll("/P/a.c", "/p/", "/old/"), "/P/a.c");  // case-sensitive
  EXPECT_EQ(replacedAll("/p/a.c", "", "/old/"), "/p/a.c");
}

}  // namespace
}  // namespace qvx
