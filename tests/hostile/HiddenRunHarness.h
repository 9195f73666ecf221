#pragma once
// Runs the built program ("quorvex /H") with the user's folders in a temporary folder
// and reads what it prints; every run is bounded by timeout(1), so a walk trapped by a
// hostile tree fails the test instead of hanging it.
#include "platform/Process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qvx::hostile {

namespace fs = std::filesystem;

struct RunOutput {
  int status = -1;
  std::string out;
};

class HiddenRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() /
             ("quorvex-hostile-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    removeTree(m_root);
    fs::create_directories(m_root / "home");
    fs::create_directories(m_root / "docs");
    fs::permissions(m_root, fs::perms::all);
  }
  void TearDown() override { removeTree(m_root); }

  /// Makes everything below `dir` writable again and removes it.
  static void removeTree(const fs::path& dir) {
    std::error_code ignored;
    if (!fs::exists(fs::symlink_status(dir, ignored))) return;
    fs::permissions(dir, fs::perms::all, ignored);
    for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) fs::permissions(it->path(), fs::perms::all, ignored);
    }
    fs::remove_all(dir, ignored);
  }

  /// A copy of the small end-to-end project (two sources and a text file).
  fs::path project(const std::string& name) {
    const fs::path dir = m_root / name;
    fs::create_directories(dir);
    fs::copy(fs::path(QVX_FIXTURES_DIR) / "app" / "project", dir, fs::copy_options::recursive);
    return dir;
  }

  /// Runs quorvex; `asUser` drops root's rights first, so that file permissions hold.
  RunOutput quorvex(const std::vector<std::string>& args, bool asUser = false, int seconds = 300) {
    std::vector<std::string> argv{"timeout", "-s", "KILL", std::to_string(seconds)};
    if (asUser) argv.insert(argv.end(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    Process process = startQuorvex(argv, args);
    RunOutput result;
    if (!process.valid()) return result;
    result.out = process.readOutput();
    result.status = process.wait().value_or(-1);
    return result;
  }

  /// Starts quorvex with the user's folders in the temporary folder, its output captured,
  /// behind the programs of `before` (which end with the command they run). With no `before`
  /// the process is quorvex itself, so a signal sent to it reaches the program.
  Process startQuorvex(std::vector<std::string> before, const std::vector<std::string>& args) {
    before.insert(before.end(), {"env", "HOME=" + (m_root / "home").string(),
                                 "XDG_DOCUMENTS_DIR=" + (m_root / "docs").string(),
                                 "XDG_CONFIG_HOME=" + (m_root / "home").string(), std::string(QVX_BIN_DIR) + "/quorvex"});
    before.insert(before.end(), args.begin(), args.end());
    ProcessOptions options;
    options.captureOutput = true;
    return startProcess(before, options);
  }

  /// Lets the unprivileged user of asUser runs into everything below the root.
  void openToEveryone() {
    for (const auto& entry : fs::recursive_directory_iterator(m_root)) {
      if (entry.is_symlink()) continue;
      fs::permissions(entry.path(), entry.is_directory() ? fs::perms::all : fs::perms::owner_all | fs::perms::others_all);
    }
    fs::permissions(m_root, fs::perms::all);
  }

  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  /// The figure printed after `label` (" source files: "), or -1.
  static long figure(const std::string& out, const std::string& label) {
    const std::size_t at = out.find(label);
    return at == std::string::npos ? -1 : std::stol(out.substr(at + label.size()));
  }

  fs::path m_root;
};

}  // namespace qvx::hostile
