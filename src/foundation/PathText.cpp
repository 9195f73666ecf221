/*
 * Splits and trims '/'-separated path text and finds the running program's folder. Each edit
 * locates the file name from the last separator, and the extension from the last dot after it, so
 * all functions agree on where the name starts.
 */
#include "foundation/PathText.h"

#include <unistd.h>

#include <climits>
#include <vector>

namespace qvx {

namespace {
// Index just after the last separator, or 0 when there is none, so then the whole text is the
// name.
std::size_t nameStart(std::string_view path)
{
    const std::size_t sep = path.rfind(kPathSeparator);
    return sep == std::string_view::npos ? 0 : sep + 1;
}

// Index of the dot that starts the extension of the file name, or npos.
std::size_t extensionDot(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    // A dot before the name start belongs to a folder: in "a.b/c" the dot at 1 lies before 4, so
    // there is no extension. A leading dot counts, so ".bashrc" has the extension "bashrc".
    if (dot == std::string_view::npos || dot < nameStart(path))
        return std::string_view::npos;
    return dot;
}
}  // namespace

std::string fileNamePart(std::string_view path)
{
    return std::string(path.substr(nameStart(path)));
}

std::string extensionPart(std::string_view path)
{
    const std::size_t dot = extensionDot(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

void addSeparator(std::string& path)
{
    if (!path.empty() && path.back() != kPathSeparator)
        path.push_back(kPathSeparator);
}

bool keepFolder(std::string& path)
{
    const std::size_t sep = path.rfind(kPathSeparator);
    if (sep == std::string::npos)
        return false;
    path.resize(sep + 1);
    return true;
}

void dropFolder(std::string& path)
{
    path.erase(0, nameStart(path));
}

void dropExtension(std::string& path)
{
    const std::size_t dot = extensionDot(path);
    if (dot != std::string::npos)
        path.resize(dot);
}

void dropStem(std::string& path)
{
    const std::size_t start = nameStart(path);
    const std::size_t dot = extensionDot(path);
    // Without a dot the stem runs to the end, so "a/readme" becomes "a/".
    path.erase(start, (dot == std::string::npos ? path.size() : dot) - start);
}

void folderOfCommand(std::string& command)
{
    // This is the last separator anywhere, arguments included; "\"/usr/bin/app\"" becomes
    // "\"/usr/bin\"".
    const std::size_t sep = command.rfind(kPathSeparator);
    if (sep == std::string::npos)
        return;
    if (!command.empty() && command.front() == '"') {
        command.resize(sep);
        command.push_back('"');
        return;
    }
    command.resize(sep);
}

std::string programFolder()
{
    std::vector<char> buf(PATH_MAX + 1);
    // readlink adds no terminator, so its count is the length; one byte is kept spare.
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return {};
    std::string path(buf.data(), static_cast<std::size_t>(n));
    if (!keepFolder(path))
        return {};
    return path;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        // Only A to Z are folded; any other byte, UTF-8 included, must match exactly.
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace qvx
