/*
 * Checks how chart pictures are described and drawn: edge colours derived from a fill colour, the
 * convert command text for an eight-bar labour chart, the split of that text into argument words
 * with no shell, and real runs of convert and the spreadsheet program. writeLabourChartPicture
 * builds the command and runs it, and DesktopReportOpener opens a spreadsheet, so the hostile-path
 * test checks word by word what those two programs receive. Tests that need ImageMagick skip
 * themselves when convert -version cannot run. Each test that writes files works in its own
 * temporary folder named with the process id.
 */
#include "reports/ChartCommand.h"
#include "reports/ReportSet.h"

#include "hostile/ArgvRecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace qvx {
namespace {

TEST(ChartCommand, EdgeColours) {
  // The first byte is kept and the other three each move by 0x1E, capped at FF: F6+1E passes FF,
  // BD+1E = DB, 40+1E = 5E; darkColour subtracts instead, F6-1E = D8, BD-1E = 9F, 40-1E = 22.
  EXPECT_EQ(colourText(lightColour(0x0FF6BD40)), "#0FFFDB5E");
  EXPECT_EQ(colourText(darkColour(0x0FF6BD40)), "#0FD89F22");
  // Subtracting below zero stops at 00: 10, 1E and 1D all become 00, while the leading FF is kept.
  EXPECT_EQ(colourText(darkColour(0xFF101E1D)), "#FF000000");
}

TEST(ChartCommand, LabourChartGeometryAndText) {
  const ChartCommand command =
      labourChartCommand("out/charts_total.png", "res/graphbk.png", {60, 20, 0, 0, 0, 0, 0, 0},
                         "fonts/Tuffy.ttf");
  // The text starts with the quoted background, the picture type and the quoted font, and each
  // value then adds its own group of fill, edge and label options.
  const std::string head = " \"res/graphbk.png\" -type TrueColor -font \"fonts/Tuffy.ttf\"";
  // Bar 1: x 22..47, full height 88 standing on y = 108.
  const std::string bar1 =
      " -fill #0FF6BD40 -stroke none -draw \" rectangle 22,20 47,108\""
      " -strokewidth 1 -stroke #0FFFDB5E -draw \" line 22,20 22,108 line 22,20 47,20\""
      " -stroke #0FD89F22 -draw \" line 47,20 47,108 line 22,108 47,108\""
      " -stroke none -fill #90909000 -pointsize 10 -draw \" text 22,18 '60'\"";
  // Bar 2: 35 further right, 88 / (60 / 20) = 29 high.
  const std::string bar2 =
      " -fill #FFBC6F40 -stroke none -draw \" rectangle 57,79 82,108\""
      " -strokewidth 1 -stroke #FFDA8D5E -draw \" line 57,79 57,108 line 57,79 82,79\""
      " -stroke #FF9E5122 -draw \" line 82,79 82,108 line 57,108 82,108\""
      " -stroke none -fill #90909000 -pointsize 10 -draw \" text 57,77 '0'\"";
  const std::string& text = command.text();
  ASSERT_EQ(text.substr(0, head.size() + bar1.size()), head + bar1);
  // The last 14 characters of bar2 hold its label, written there as '0'; the comparison stops
  // before them and the next check finds the real label '20'.
  EXPECT_EQ(text.substr(head.size() + bar1.size(), bar2.size() - 14),
            bar2.substr(0, bar2.size() - 14));
  EXPECT_NE(text.find("text 57,77 '20'\""), std::string::npos);
  // A value of 0 is a flat bar on the base line; the last bar starts at 22 + 7 * 35.
  EXPECT_NE(text.find(" rectangle 267,108 292,108\""), std::string::npos);
  // A label sits 2 above the bar top, here 108 - 2 = 106, and the last label is followed directly
  // by the quoted output name.
  EXPECT_NE(text.find(" text 267,106 '0'\" \"out/charts_total.png\""), std::string::npos);
  // 24 characters: the closing quote of the last draw, a space and the 22-character quoted output
  // name.
  EXPECT_EQ(text.substr(text.size() - 24), "\" \"out/charts_total.png\"");
  // The arguments convert receives are the words of the text.
  EXPECT_EQ(command.arguments(), splitCommandText(text));
}

// With no values no bar groups are written, so only the head and the output name remain.
TEST(ChartCommand, NoBarsForNoValues) {
  ChartCommand command("f.ttf");
  command.beginChart("b.png");
  command.drawBarChart(12, 10, 307, 119, 10, 0, 10, {}, {});
  command.finish("o.png");
  EXPECT_EQ(command.text(), " \"b.png\" -type TrueColor -font \"f.ttf\" \"o.png\"");
}

TEST(ChartCommand, SplitsIntoArgumentsWithoutAShell) {
  const std::vector<std::string> expected = {"/a b/graph.png", "-type", "TrueColor", "-draw",
                                             " text 1,2 '$(rm x)'", "/out dir/c.png"};
  // Double quotes group words and are dropped, the leading space inside a quoted draw stays, and
  // single quotes and $(...) pass through as plain characters because nothing is expanded.
  EXPECT_EQ(splitCommandText(" \"/a b/graph.png\" -type TrueColor -draw \" text 1,2 '$(rm x)'\" "
                             "\"/out dir/c.png\""),
            expected);
}

TEST(ChartCommand, ConvertAndTheSpreadsheetProgramGetHostilePathsWhole) {
  namespace fs = std::filesystem;
  // The process id keeps folders of parallel test runs apart; the folder is removed first so
  // records left by an earlier run do not count.
  const fs::path folder = fs::temp_directory_path() / ("qvx_chart_argv_" + std::to_string(getpid()));
  fs::remove_all(folder);
  const std::vector<std::string> paths = hostile::hostilePaths(folder / "files");
  {
    hostile::RecorderOnPath recorder(folder / "bin", {"convert", "localc"});
    DesktopReportOpener opener;
    for (const std::string& path : paths) {
      // The background and the picture in folders of hostile names; the spreadsheet likewise.
      ASSERT_TRUE(writeLabourChartPicture(path + ".png", path, {60, 20, 0, 0, 0, 0, 0, 0}));
      opener.openInSpreadsheet(path);
    }
    // Two records are expected per path: one convert run and one spreadsheet opening.
    const std::vector<hostile::ArgvRecord> records = recorder.records(2 * paths.size());
    ASSERT_EQ(records.size(), 2 * paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
      // Both programs run at once (the spreadsheet program on its own): find each one's record.
      const hostile::ArgvRecord* chart = nullptr;
      const hostile::ArgvRecord* sheet = nullptr;
      for (const hostile::ArgvRecord& record : records) {
        // A convert record carries the background path whole as its second word; a spreadsheet
        // record is exactly the program and the file.
        if (record.size() > 2 && record[1] == paths[i]) chart = &record;
        if (record.size() == 2 && record.back() == paths[i]) sheet = &record;
      }
      ASSERT_NE(chart, nullptr) << paths[i];
      EXPECT_EQ((*chart)[0], "convert");
      // The picture is drawn under a plain name in a private folder and then moved into place.
      EXPECT_EQ(fs::path(chart->back()).filename(), "chart.png");
      // The drawn name holds none of the listed percent, bracket, quote, space or shell
      // characters, whatever the report folder is called.
      EXPECT_EQ(chart->back().find_first_of("%[]'\" $`;"), std::string::npos) << chart->back();
      ASSERT_NE(sheet, nullptr) << paths[i];
      // The spreadsheet program is recorded by its full path inside the recorder's bin folder.
      EXPECT_EQ((*sheet)[0], (folder / "bin" / "localc").string());
    }
  }
  // No command hidden in a path ran, so no pwned file appeared under the folder.
  EXPECT_FALSE(hostile::pwnedFileExists(folder));
  fs::remove_all(folder);
}

TEST(ChartCommandRegression, APercentSignInTheReportFolderDoesNotSendThePictureElsewhere) {
  // convert reads "%d" in an output name as a frame number: "a%db/x.png" became "a0b/x.png".
  if (!runProgram("convert", {"-version"}, 20000)) GTEST_SKIP() << "ImageMagick is not installed";
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("qvx_chart_percent_" + std::to_string(getpid()));
  fs::remove_all(folder);
  // a0b is where the picture would land if %d were read as a frame number, so it must stay empty.
  fs::create_directories(folder / "a0b");
  const fs::path out = folder / "a%db" / "charts_total.png";
  ASSERT_TRUE(writeLabourChartPicture(out.string(), QVX_SOURCE_DIR "/data/Resources/graphbk.png",
                                      {120, 40, 30, 20, 10, 5, 15, 0}));
  // The picture exists at the literal path that holds the percent sign.
  EXPECT_TRUE(fs::is_regular_file(out));
  EXPECT_TRUE(fs::is_empty(folder / "a0b"));
  fs::remove_all(folder);
}

TEST(ChartCommand, MissingProgramFailsToStart) {
  // A program that cannot be started gives false.
  EXPECT_FALSE(runProgram("qvx-no-such-program-here", {"x"}, 1000));
}

TEST(ChartCommand, WritesAPictureWhenConvertIsInstalled) {
  if (!runProgram("convert", {"-version"}, 20000)) GTEST_SKIP() << "ImageMagick is not installed";
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("qvx_chart_" + std::to_string(getpid()));
  const fs::path out = folder / "charts" / "charts_total.png";
  ASSERT_TRUE(writeLabourChartPicture(out.string(),
                                      QVX_SOURCE_DIR "/data/Resources/graphbk.png",
                                      {120, 40, 30, 20, 10, 5, 15, 0}));
  std::ifstream file(out, std::ios::binary);
  char signature[8] = {};
  file.read(signature, 8);
  // A PNG file starts with one byte followed by the letters PNG, read here from bytes 1 to 3.
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  fs::remove_all(folder);
}

}  // namespace
}  // namespace qvx

namespace qvx {
namespace {

TEST(ChartCommandRegression, OpacityBytesReachConvertAsAlpha) {
  std::vector<std::string> arguments{"-fill", "#0FF6BD40", "-stroke", "#90909000", "#FFFFFFFF",
                                     "#12345",    "-draw", " rectangle 22,20 47,108", "#GG0000000"};
  // Only a # with eight hex digits changes: its last byte becomes FF minus itself, 40 to BF, 00 to
  // FF, FF to 00, while #12345 and #GG0000000 are left as they are.
  colourBytesAsAlpha(arguments);
  EXPECT_EQ(arguments, (std::vector<std::string>{"-fill", "#0FF6BDBF", "-stroke", "#909090FF", "#FFFFFF00",
                                                 "#12345", "-draw", " rectangle 22,20 47,108", "#GG0000000"}));
}

}  // namespace
}  // namespace qvx
