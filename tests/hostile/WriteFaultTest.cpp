// Hidden runs whose reports and backup cannot be written: the run says so, exits 2
// and leaves the project files and the previous backup as they were.
#include "HiddenRunHarness.h"

#include <sys/mount.h>
#include <unistd.h>

namespace qvx::hostile {
namespace {

// Free room enough for the reports of the small project (and their partial copies), far less
// than the large source the backup refresh has to copy.
constexpr std::uintmax_t kRoomForReports = 400 * 1024;

class WriteFault : public HiddenRunTest {
 protected:
  void TearDown() override {
    if (!m_mount.empty()) ::umount2(m_mount.c_str(), MNT_DETACH);
    HiddenRunTest::TearDown();
  }

  /// Mounts a small tmpfs at `dir`; false (the test skips) when this process may not.
  bool mountSmallDisk(const fs::path& dir, const char* size) {
    fs::create_directories(dir);
    const std::string options = std::string("size=") + size;
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) return false;
    m_mount = dir.string();
    return true;
  }

  /// Fills the file system of `dir` up to its last few blocks.
  static void fill(const fs::path& dir) {
    std::ofstream out(dir / "filler.bin", std::ios::binary);
    const std::string block(4096, 'f');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
  }

  /// Fills the file system of `dir`, then gives back `bytes` of it.
  static void leaveFree(const fs::path& dir, std::uintmax_t bytes) {
    fs::remove(dir / "filler.bin");
    fill(dir);
    fs::resize_file(dir / "filler.bin", fs::file_size(dir / "filler.bin") - bytes);
  }

  std::string m_mount;
};

TEST_F(WriteFault, ReadOnlyProjectFolderFailsTheReportsNotTheAnalysis) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to drop rights with setpriv";
  const fs::path dir = project("readonly");
  const std::string source = read(dir / "src" / "main.c");
  openToEveryone();
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  const RunOutput run = quorvex({"/H", "/P:" + dir.string()}, true);
  EXPECT_EQ(run.status, 2) << run.out;
  EXPECT_EQ(read(dir / "src" / "main.c"), source);
  EXPECT_FALSE(fs::exists(dir / ".QVXReports" / "Common"));
}

TEST_F(WriteFault, FullDiskFailsReportsAndKeepsThePreviousBackup) {
  const fs::path disk = m_root / "disk";
  if (::geteuid() != 0 || !mountSmallDisk(disk, "4m")) GTEST_SKIP() << "needs root to mount a small tmpfs";
  const fs::path dir = disk / "project";
  fs::create_directories(dir);
  fs::copy(fs::path(QVX_FIXTURES_DIR) / "app" / "project", dir, fs::copy_options::recursive);
  RunOutput run = quorvex({"/H", "/D", "/P:" + dir.string()});
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string backedUp = read(dir / ".Previous" / "src" / "main.c");
  ASSERT_FALSE(backedUp.empty());

  // A changed source, then no room left for new reports (the old ones are gone, so
  // they cannot be written over in place) or a larger backup.
  const std::string changed = read(dir / "src" / "main.c") + "int added(void) { return 2; }\n";
  write(dir / "src" / "main.c", changed);
  fs::remove_all(dir / ".QVXReports");
  fill(disk);
  run = quorvex({"/H", "/D", "/P:" + dir.string()});
  EXPECT_EQ(run.status, 2) << run.out;
  EXPECT_NE(run.out.find("reports"), std::string::npos) << run.out;
  EXPECT_EQ(read(dir / "src" / "main.c"), changed);
  EXPECT_EQ(read(dir / ".Previous" / "src" / "main.c"), backedUp) << "no reports, no refresh";

  // Room for the reports but not for the copy of a large new source: the refresh fails, says
  // so in the log, and the previous backup stays whole (the files it had, as they were, and
  // nothing of the failed copy).
  std::string big;
  for (int i = 0; big.size() < 1024 * 1024; ++i) big += "int value" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
  fs::remove(disk / "filler.bin");
  write(dir / "lib" / "big.c", big);
  leaveFree(disk, kRoomForReports);
  run = quorvex({"/H", "/D", "/P:" + dir.string()});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(read(dir / ".QVXReports" / "quorvex_log.txt").find("Can't create autobackup of previous version."),
            std::string::npos);
  EXPECT_EQ(read(dir / ".Previous" / "src" / "main.c"), backedUp);
  EXPECT_EQ(read(dir / ".Previous" / "lib" / "util.js"), read(dir / "lib" / "util.js"));
  EXPECT_FALSE(fs::exists(dir / ".Previous" / "lib" / "big.c"));
  EXPECT_FALSE(fs::exists(dir / ".Previous" / ".qvx-staging"));
}

}  // namespace
}  // namespace qvx::hostile
