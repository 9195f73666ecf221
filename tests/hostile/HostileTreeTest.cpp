// Hidden runs over project trees built to trap or break a walk, a load or a copy.
#include "HiddenRunHarness.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace qvx::hostile {
namespace {

// figure() reads the number after the first place this label occurs, and the label is also the
// tail of kPrevious, so the test relies on where each label falls in the output.
const std::string kSources = " source files: ";
const std::string kPrevious = " previous source files: ";

using HostileTree = HiddenRunTest;

// The copied project holds two sources; one link points back at the project and one at a folder
// outside it, so a count of 2 shows neither was followed.
TEST_F(HostileTree, LinksThatLoopOrLeaveTheProjectAreNotFollowedAndBackupLinksGoWithoutTheirTargets) {
  const fs::path dir = project("links");
  write(m_root / "outside" / "secret.c", "int secret;\n");
  fs::create_directory_symlink(dir, dir / "src" / "loop");
  fs::create_directory_symlink(m_root / "outside", dir / "out");
  RunOutput run = quorvex({"/H", "/D", "/P:" + dir.string()});
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(figure(run.out, kSources), 2) << run.out;

  // A link put into the backup is removed by the next refresh; what it names stays.
  fs::create_symlink(m_root / "outside" / "secret.c", dir / ".Previous" / "src" / "gone.c");
  // A folder link in the backup, naming a folder outside the project, must not lead the refresh
  // into that folder.
  fs::create_directory_symlink(m_root / "outside", dir / ".Previous" / "outdir");
  run = quorvex({"/H", "/D", "/P:" + dir.string()});
  ASSERT_EQ(run.status, 0) << run.out;
  // The link itself is gone, checked with symlink_status so a dangling link would still count as
  // present.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / ".Previous" / "src" / "gone.c")));
  // The target's bytes are unchanged, so removing the link did not reach through it.
  EXPECT_EQ(read(m_root / "outside" / "secret.c"), "int secret;\n");
}

TEST_F(HostileTree, PipeNamedLikeASourceFileIsNotOpened) {
  const fs::path dir = project("fifo");
  // Reading a FIFO blocks until a writer opens it, so the shorter 120-second limit turns a hang
  // into a failure.
  ASSERT_EQ(::mkfifo((dir / "src" / "pipe.c").c_str(), 0600), 0);
  const RunOutput run = quorvex({"/H", "/D", "/P:" + dir.string()}, false, 120);
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(figure(run.out, kSources), 2) << run.out;
}

TEST_F(HostileTree, UnreadableFolderIsLeftOut) {
  // setpriv can switch to uid 65534 only from root.
  if (::getuid() != 0 && ::geteuid() != 0) GTEST_SKIP() << "needs root to drop rights with setpriv";
  const fs::path dir = project("closed");
  write(dir / "closed" / "hidden.c", "int hidden;\n");
  // Everything is opened to the unprivileged user first, so only the next line's folder is closed
  // to it.
  openToEveryone();
  fs::permissions(dir / "closed", fs::perms::none);
  const RunOutput run = quorvex({"/H", "/P:" + dir.string()}, true);
  ASSERT_EQ(run.status, 0) << run.out;
  // A count of 2 means hidden.c was neither counted nor made the run fail.
  EXPECT_EQ(figure(run.out, kSources), 2) << run.out;
}

TEST_F(HostileTree, ThousandLevelFolderChain) {
  const fs::path dir = project("deep");
  // Each step works relative to the previous folder's descriptor, so every call names only "d" and
  // never the whole deep path.
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(::mkdirat(fd, "d", 0755), 0);
    const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
    ::close(fd);
    ASSERT_GE(next, 0);
    fd = next;
  }
  const int file = ::openat(fd, "bottom.c", O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(file, 0);
  ASSERT_EQ(::write(file, "int bottom;\n", 12), 12);
  ::close(file);
  ::close(fd);
  const RunOutput run = quorvex({"/H", "/D", "/P:" + dir.string()});
  ASSERT_EQ(run.status, 0) << run.out;
  // 3 is the two project sources plus bottom.c at the bottom of the chain.
  EXPECT_EQ(figure(run.out, kSources), 3) << run.out;
  // The removal of the tree in TearDown copes with the depth (std::filesystem walks it).
}

TEST_F(HostileTree, OddFileNamesAndBinaryContentAreAnalysed) {
  const fs::path dir = project("names");
  // Bad UTF-8, a newline, quotes, a leading dash, a shell substitution and a backslash in names.
  const std::vector<std::string> names = {
      "bad\xff\xfe utf8.c", "new\nline.c", "quote\"d.c", "it's.js", "-dash.c", "$(touch pwned).c", "back\\slash.c",
  };
  for (const std::string& name : names) write(dir / "src" / name, "int x = 1;\n");
  std::string binary;
  // 64 KiB of fixed, non-text bytes.
  for (int i = 0; i < 65536; ++i) binary.push_back(static_cast<char>((i * 7919) >> 3));
  write(dir / "src" / "image.cpp", binary);
  write(dir / "src" / "zeros.c", std::string(4096, '\0'));

  const RunOutput run = quorvex({"/H", "/D", "/P:" + dir.string()});
  ASSERT_EQ(run.status, 0) << run.out;
  // 2 project sources, the 7 odd names, image.cpp and zeros.c give 11.
  EXPECT_EQ(figure(run.out, kSources), static_cast<long>(2 + names.size() + 2)) << run.out;
  // No file named pwned in src or in the working directory shows no name was handed to a shell.
  EXPECT_FALSE(fs::exists(dir / "src" / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
  // Each odd name must arrive in the backup byte for byte.
  for (const std::string& name : names) EXPECT_TRUE(fs::exists(dir / ".Previous" / "src" / name)) << name;
}

// Sizes past what a default test run should spend time on: run with
// QVX_LARGE_TESTS=1 (ctest -L large).
bool largeTestsWanted() { return std::getenv("QVX_LARGE_TESTS") != nullptr; }

TEST_F(HostileTree, LargeFolderOfAHundredThousandFiles) {
  if (!largeTestsWanted()) GTEST_SKIP() << "set QVX_LARGE_TESTS=1 to run";
  const fs::path dir = project("many");
  fs::create_directories(dir / "many");
  const int folder = ::open((dir / "many").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  char name[32];
  for (int i = 0; i < 100000; ++i) {
    std::snprintf(name, sizeof name, "f%d.c", i);
    const int fd = ::openat(folder, name, O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "int v;\n", 7), 7);
    ::close(fd);
  }
  ::close(folder);
  const RunOutput run = quorvex({"/H", "/P:" + dir.string()}, false, 3600);
  ASSERT_EQ(run.status, 0) << run.out.substr(0, 4000);
  // 100002 is the 100000 generated files plus the two project sources.
  EXPECT_EQ(figure(run.out, kSources), 100002);
}

TEST_F(HostileTree, LargeSourceFileOfTwoHundredMegabytes) {
  if (!largeTestsWanted()) GTEST_SKIP() << "set QVX_LARGE_TESTS=1 to run";
  const fs::path dir = project("huge");
  {
    std::ofstream out(dir / "src" / "huge.c", std::ios::binary);
    const std::string line = "int value_with_a_long_name = 12345; /* a comment */ x++;\n";
    for (std::size_t written = 0; written < 200u * 1024 * 1024; written += line.size()) out << line;
  }
  const RunOutput run = quorvex({"/H", "/P:" + dir.string()}, false, 3600);
  // Any status from 0 to 2 passes, so the test asks only that the run end by itself within the
  // limit.
  EXPECT_LE(run.status, 2) << run.out.substr(0, 4000);
  EXPECT_GE(run.status, 0) << run.out.substr(0, 4000);
}

}  // namespace
}  // namespace qvx::hostile
