// The refresh of the automatic backup: the current files replace the backup only when all of
// them could be copied; otherwise the previous backup stays whole.
#include "run/AnalysisRun.h"
#include "run/ProjectInventory.h"
#include "run/RunContext.h"

#include "settings/Log.h"
#include "text/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace qvx {
namespace {

namespace fs = std::filesystem;
using testing::readBytesFrom;
using testing::TempFolder;
using testing::writeBytesTo;

/// A project with two sources, a text file and a backup of an older version of it.
class AutoBackup : public ::testing::Test {
 protected:
  void SetUp() override {
    m_project = m_dir / "project/";
    m_backup = m_project + ".Previous/";
    writeBytesTo(m_project + "src/main.c", "int main(void) { return 0; }\n");
    writeBytesTo(m_project + "lib/util.js", "var u = 1;\n");
    writeBytesTo(m_project + "notes.txt", "not a source\n");
    writeBytesTo(m_backup + "src/main.c", "int main(void) { return 1; }\n");
    writeBytesTo(m_backup + "retired/old.c", "int old;\n");
    writeBytesTo(m_backup + "by-hand.txt", "put here by hand\n");
    m_run.Unattended = true;
    m_run.Settings.ProjectFolder = m_project;
    m_run.Settings.AutoBackupFolder = m_backup;
  }

  void buildInventory() { m_run.Inventory.build(m_project, m_backup, inventoryExtensions()); }
  std::string log() const { return readBytesFrom(LogFilePath(m_project)); }

  TempFolder m_dir;
  std::string m_project;
  std::string m_backup;
  RunContext m_run;
};

TEST_F(AutoBackup, RefreshReplacesTheFilesKeepsTheFoldersAndClearsALeftStagingFolder) {
  // A staging folder left by an interrupted refresh is no part of the old version...
  const std::string staging = autoBackupStagingFolder(m_backup);
  writeBytesTo(staging + "src/half.c", "int ha");
  buildInventory();
  ASSERT_EQ(m_run.Inventory.pairCount(), 3);  // src/main.c, lib/util.js, retired/old.c
  for (const InventoryPair& pair : m_run.Inventory.pairs())
    EXPECT_EQ(pair.old.path.find(std::string(AutoBackupStagingName)), std::string::npos) << pair.old.path;

  // ... and the next refresh clears it.
  ASSERT_TRUE(refreshAutoBackup(m_run));
  EXPECT_EQ(readBytesFrom(m_backup + "src/main.c"), "int main(void) { return 0; }\n");
  EXPECT_EQ(readBytesFrom(m_backup + "lib/util.js"), "var u = 1;\n");
  EXPECT_FALSE(fs::exists(m_backup + "retired/old.c"));
  EXPECT_TRUE(fs::is_directory(m_backup + "retired"));
  EXPECT_FALSE(fs::exists(m_backup + "by-hand.txt"));
  EXPECT_FALSE(fs::exists(m_backup + "notes.txt"));
  EXPECT_FALSE(fs::exists(staging));
  EXPECT_EQ(log(), "");
}

TEST_F(AutoBackup, FailedOrStoppedRefreshLeavesThePreviousBackupWhole) {
  struct Case {
    const char* name;
    bool vanishedSource;  // a listed file is gone when the copy reaches it
    bool stop;
    bool reported;
  };
  const Case cases[] = {
      {"a source file cannot be copied", true, false, true},
      {"the run is stopped", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_run.Inventory.reset();
    m_run.StopRequest = false;
    fs::remove_all(m_project + ".QVXReports");
    writeBytesTo(m_project + "lib/util.js", "var u = 1;\n");
    buildInventory();
    if (c.vanishedSource) fs::remove(m_project + "lib/util.js");
    m_run.StopRequest = c.stop;

    EXPECT_FALSE(refreshAutoBackup(m_run));
    EXPECT_EQ(readBytesFrom(m_backup + "src/main.c"), "int main(void) { return 1; }\n");
    EXPECT_EQ(readBytesFrom(m_backup + "retired/old.c"), "int old;\n");
    EXPECT_EQ(readBytesFrom(m_backup + "by-hand.txt"), "put here by hand\n");
    EXPECT_FALSE(fs::exists(m_backup + "lib"));
    EXPECT_FALSE(fs::exists(autoBackupStagingFolder(m_backup)));
    EXPECT_EQ(log().find("Can't create autobackup of previous version.") != std::string::npos, c.reported) << log();
  }
}

}  // namespace
}  // namespace qvx
