/*
 * Tests reading viewer settings from an INI-style file, writing the window position back into it,
 * and choosing the folder that holds it. Each test gets its own empty temp folder, and write and
 * read work on the settings file inside it as raw bytes. Writing is checked against the exact file
 * text, so the lines around the position keys must stay as they were. readViewerSettings is then
 * called again to show that what was written reads back.
 */
#include "viewer/ViewerSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace qvx {
namespace {

class ViewerSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder name combines the process id and the test name, so no two tests or runs share a
    // file.
    m_folder = std::filesystem::temp_directory_path() /
               ("qvx_viewer_" + std::to_string(::getpid()) + "_" + info->name());
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    m_path = (m_folder / kViewerSettingsFile).string();
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  // Binary mode keeps \r\n line ends exactly as written.
  void write(const std::string& text) { std::ofstream(m_path, std::ios::binary) << text; }
  std::string read() const {
    std::ifstream in(m_path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path m_folder;
  std::string m_path;
};

TEST_F(ViewerSettingsFile, MissingFileGivesDefaults) {
  const ViewerSettings settings = readViewerSettings(m_path);
  EXPECT_EQ(settings.appTitle, "Vistrel");
  EXPECT_EQ(settings.homePage, "");
  EXPECT_EQ(settings.bkColor, 0x707070u);
  EXPECT_FALSE(settings.position);
}

TEST_F(ViewerSettingsFile, ReadsKeysOfItsSectionOnly) {
  // Only keys under [ApplicationSettings] are read. Blanks around = are trimmed, and \r\n line
  // ends are accepted.
  write("[Other]\nAppTitle=Wrong\n\n[ApplicationSettings]\r\nAppTitle = Quorvex Help\r\n"
        "HomePage=/opt/quorvex/Help/index.htm\r\nBkColor=#FFFFFF\r\n");
  const ViewerSettings settings = readViewerSettings(m_path);
  EXPECT_EQ(settings.appTitle, "Quorvex Help");
  EXPECT_EQ(settings.homePage, "/opt/quorvex/Help/index.htm");
  EXPECT_EQ(settings.bkColor, 0xFFFFFFu);
}

TEST_F(ViewerSettingsFile, ColourFormsReadAlike) {
  // 1056816 in decimal equals 0x102030.
  for (const char* value : {"1056816", "0x102030", "#102030"}) {
    write(std::string("[ApplicationSettings]\nBkColor=") + value + "\n");
    EXPECT_EQ(readViewerSettings(m_path).bkColor, 0x102030u) << value;
  }
}

TEST_F(ViewerSettingsFile, PositionNeedsAllFiveKeys) {
  // Four of the five keys are not enough: without Main_WinShow there is no position at all.
  write("[ApplicationSettings]\nMain_WinX=10\nMain_WinY=20\nMain_WinW=300\nMain_WinH=200\n");
  EXPECT_FALSE(readViewerSettings(m_path).position);
  // A negative X is read back as is; it is corrected only later, when the window is placed.
  write("[ApplicationSettings]\nMain_WinX=-20\nMain_WinY=20\nMain_WinW=300\nMain_WinH=200\nMain_WinShow=1\n");
  EXPECT_EQ(readViewerSettings(m_path).position, (WindowPosition{-20, 20, 300, 200, 1}));
}

TEST_F(ViewerSettingsFile, WritingPositionKeepsOtherLinesAndReadsBack) {
  write("; viewer settings\n[ApplicationSettings]\nAppTitle=Help\nMain_WinX=1\n\n[Other]\nKey=Value\n");
  ASSERT_TRUE(writeWindowPosition(m_path, windowPositionToSave({-8, 30, 640, 480, kShowNormal})));
  // Main_WinX is replaced where it stands, and the other four keys follow it inside the same
  // section. The comment, the blank line and [Other] stay untouched.
  EXPECT_EQ(read(),
            "; viewer settings\n[ApplicationSettings]\nAppTitle=Help\nMain_WinX=-8\nMain_WinY=30\n"
            "Main_WinW=640\nMain_WinH=480\nMain_WinShow=1\n\n[Other]\nKey=Value\n");
  const ViewerSettings settings = readViewerSettings(m_path);
  EXPECT_EQ(settings.appTitle, "Help");
  EXPECT_EQ(settings.position, (WindowPosition{-8, 30, 640, 480, kShowNormal}));
}

TEST_F(ViewerSettingsFile, MaximisedWindowKeepsItsLastNormalPlace) {
  ASSERT_TRUE(writeWindowPosition(m_path, windowPositionToSave({100, 50, 800, 600, kShowNormal})));
  // Saving a maximised window writes no rectangle, so the earlier normal rectangle stays and only
  // the show value changes.
  ASSERT_TRUE(writeWindowPosition(m_path, windowPositionToSave({0, 0, 1280, 900, kShowMaximized})));
  EXPECT_EQ(readViewerSettings(m_path).position, (WindowPosition{100, 50, 800, 600, kShowMaximized}));
}

TEST_F(ViewerSettingsFile, UnwritableFolderFails) {
  // When the folder is missing, writing fails and the folder is not created.
  EXPECT_FALSE(writeWindowPosition((m_folder / "missing" / kViewerSettingsFile).string(),
                                   windowPositionToSave({1, 2, 3, 4, kShowNormal})));
}

TEST(ViewerSettingsFolder, BesideProgramOrInConfigFolder) {
  // With the flag set, the settings sit in the program folder. Otherwise they go in quorvex under
  // the config folder, falling back to .config under the home folder.
  EXPECT_EQ(viewerSettingsFolder("/opt/quorvex", true, "/x/config", "/home/dave"), "/opt/quorvex/");
  EXPECT_EQ(viewerSettingsFolder("/opt/quorvex", false, "/x/config", "/home/dave"), "/x/config/quorvex/");
  EXPECT_EQ(viewerSettingsFolder("/opt/quorvex", false, "", "/home/dave"), "/home/dave/.config/quorvex/");
  // A relative XDG_CONFIG_HOME does not count.
  EXPECT_EQ(viewerSettingsFolder("/opt/quorvex", false, "config", "/home/dave/"), "/home/dave/.config/quorvex/");
}

}  // namespace
}  // namespace qvx
