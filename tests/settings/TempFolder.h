/*
 * Gives tests a private scratch folder and byte-exact file helpers. TempFolder creates a uniquely
 * named folder with mkdtemp and deletes it recursively on destruction, and readBytes and
 * writeBytes move whole files as raw bytes. Copying is deleted so that only one object removes the
 * folder.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qvx::testing {

/// A fresh folder under the system's temporary folder, removed with everything in it at the end
/// of the test. Its path ends with "/".
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvx-settings-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so on success pattern holds the real name; on
        // failure m_path stays empty.
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern + "/";
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // An empty path means creation failed, so there is nothing to remove; errors go into
        // ignored so the destructor never throws.
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return m_path + relative; }

private:
    std::string m_path;
};

inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    // Missing parent folders are created first so nested relative paths work; trunc drops any old
    // content.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace qvx::testing
