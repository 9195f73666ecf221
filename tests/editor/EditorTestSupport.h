#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace qvx::test {

/// A folder under /tmp that is removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder()
    {
        char name[] = "/tmp/qvx-editor-XXXXXX";
        m_path = ::mkdtemp(name) ? name : "/tmp";
    }
    ~TempFolder()
    {
        if (m_path != "/tmp")
            std::system(("rm -rf '" + m_path + "'").c_str());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// UTF-16LE bytes of ASCII text.
inline std::string utf16le(const std::string& ascii)
{
    std::string out;
    for (const char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

} // namespace qvx::test
