/*
 * Creates a unique folder under the system temporary folder and deletes it and everything in it
 * when the object is destroyed, with helpers that write and read raw bytes. Tests build file paths
 * inside the folder with operator/ and pass them to writeBytesTo and readBytesFrom. The object
 * cannot be copied, so only one owner ever removes the folder.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace qvx::testing {

/// A fresh folder under the system's temporary folder, removed with its
/// contents when the object goes.
class TempFolder {
public:
  TempFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "qvx-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place. If it fails, m_path stays empty, so path() returns ""
    // and the destructor removes nothing.
    if (::mkdtemp(templ.data()) != nullptr)
      m_path = templ;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!m_path.empty())
      std::filesystem::remove_all(m_path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return m_path; }
  std::string operator/(std::string_view name) const { return m_path + "/" + std::string(name); }

private:
  std::string m_path;
};

inline void writeBytesTo(const std::string& path, std::string_view bytes) {
  // Missing parent folders are made first, so a path like dir / "sub/f.txt" can be written in one
  // call.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytesFrom(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace qvx::testing
