#pragma once
// The argument recorder (recorder/ArgvRecorder.cpp) standing in for outside programs, and the
// file names built to break a command line that a shell reads or that is split at blanks or
// quotes. Every launcher test passes these names and expects each path back as exactly one
// argument, byte for byte, with no file "pwned" made on the way.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace qvx::hostile {

/// Blanks, single and double quotes, command substitutions, a command separator and a leading
/// dash.
inline const std::vector<std::string> kHostileNames = {
    "two  blanks.c", "it's.c", "say \"hi\".c", "$(touch pwned).c", "`touch pwned`.c", "a;touch pwned.c", "-rf.c",
};

/// The argument vectors of the recorder's runs, in the order they were recorded.
using ArgvRecord = std::vector<std::string>;

inline std::vector<ArgvRecord> readArgvRecords(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  std::vector<ArgvRecord> records;
  std::size_t at = 0;
  const auto number = [&](char end) {
    const std::size_t stop = text.find(end, at);
    const std::size_t value = std::stoul(text.substr(at, stop - at));
    at = stop + 1;
    return value;
  };
  while (at < text.size()) {
    ArgvRecord record(number('\n'));
    for (std::string& argument : record) {
      const std::size_t length = number(':');
      argument = text.substr(at, length);
      at += length + 1;
    }
    records.push_back(std::move(record));
  }
  return records;
}

/// The recorder under the names of the programs it stands in for, in a folder that is the
/// whole PATH while the object lives; the runs are recorded in one file of the folder.
class RecorderOnPath {
 public:
  RecorderOnPath(const std::filesystem::path& folder, const std::vector<std::string>& programs) : m_folder(folder) {
    std::filesystem::create_directories(m_folder);
    for (const std::string& program : programs) link(m_folder / program);
    if (const char* path = std::getenv("PATH")) m_savedPath = path;
    ::setenv("PATH", m_folder.c_str(), 1);
    ::setenv("QVX_ARGV_RECORD", recordFile().c_str(), 1);
  }
  ~RecorderOnPath() {
    ::setenv("PATH", m_savedPath.c_str(), 1);
    ::unsetenv("QVX_ARGV_RECORD");
  }
  RecorderOnPath(const RecorderOnPath&) = delete;
  RecorderOnPath& operator=(const RecorderOnPath&) = delete;

  /// Puts the recorder at a path of its own (a program folder, a setting naming a program).
  static void link(const std::filesystem::path& program) {
    std::filesystem::create_directories(program.parent_path());
    std::filesystem::create_symlink(QVX_ARGV_RECORDER, program);
  }

  std::filesystem::path recordFile() const { return m_folder / "argv.records"; }
  /// The records so far, after waiting (at most ten seconds) until there are `count` of them:
  /// programs started on their own record a moment later.
  std::vector<ArgvRecord> records(std::size_t count) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<ArgvRecord> found = readArgvRecords(recordFile());
    while (found.size() < count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      found = readArgvRecords(recordFile());
    }
    return found;
  }

 private:
  std::filesystem::path m_folder;
  std::string m_savedPath;
};

/// A folder below `root` for every hostile name, with a file of the same name in it; the paths
/// of those files.
inline std::vector<std::string> hostilePaths(const std::filesystem::path& root) {
  std::vector<std::string> paths;
  for (const std::string& name : kHostileNames) {
    const std::filesystem::path file = root / name / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "int x;\n";
    paths.push_back(file.string());
  }
  return paths;
}

/// True when a file "pwned" exists in the current folder or below `root`.
inline bool pwnedFileExists(const std::filesystem::path& root) {
  if (std::filesystem::exists("pwned")) return true;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.path().filename() == "pwned") return true;
  return false;
}

}  // namespace qvx::hostile
