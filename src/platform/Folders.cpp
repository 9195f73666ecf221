/*
 * Works out the user's documents folder on a Unix-like system from environment variables, a
 * user-dirs.dirs file and the password database, and creates it on demand. documentsFolderFrom
 * takes the environment as a lookup function, so it can run without the real process environment.
 * documentsFolder passes processEnvironment to it and then calls ensureFolder.
 * parseUserDirsDocuments does the text work on the file that readText loads, and each path that
 * documentsFolderFrom returns goes through withSeparator.
 */
#include "platform/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/PathText.h"

namespace qvx {

namespace {

// An unset variable and one set to the empty string are treated alike, so an empty HOME or
// XDG_DOCUMENTS_DIR falls through to the next source.
std::optional<std::string> nonEmpty(const EnvironmentLookup& environment, const char* name)
{
    std::optional<std::string> value = environment(name);
    if (!value || value->empty())
        return std::nullopt;
    return value;
}

std::string withSeparator(std::string path)
{
    addSeparator(path);
    return path;
}

// Reads the whole file into one string. It returns nothing when the file cannot be opened, which
// sends documentsFolderFrom on to its next fallback.
std::optional<std::string> readText(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::optional<std::string> processEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

std::optional<std::string> parseUserDirsDocuments(std::string_view text, std::string_view home)
{
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
    std::optional<std::string> found;
    // Lines are split on newline only. The last line needs no newline, and a trailing "\r" left by
    // CRLF line ends is removed by the trim below.
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.remove_suffix(1);
        if (line.substr(0, kKey.size()) != kKey)
            continue;
        std::string_view value = line.substr(kKey.size());
        // Quotes are stripped only when the value both starts and ends with one; a lone quote
        // stays part of the path.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        std::string path;
        // "$HOME" is replaced only as a whole word, so "$HOME/Docs" with home "/home/u" gives
        // "/home/u/Docs". "$HOMEDIR/x" stays literal and is then dropped because it does not start
        // with "/".
        if (value.substr(0, 5) == "$HOME" && (value.size() == 5 || value[5] == '/')) {
            if (home.empty())
                continue;
            path = std::string(home) + std::string(value.substr(5));
        } else {
            path = std::string(value);
        }
        // Relative and empty results are skipped rather than returned, so an earlier absolute
        // entry remains the answer.
        if (path.empty() || path.front() != '/')
            continue;
        found = path;  // the last entry wins, as with a shell sourcing the file
    }
    return found;
}

std::string documentsFolderFrom(const EnvironmentLookup& environment)
{
    if (auto documents = nonEmpty(environment, "XDG_DOCUMENTS_DIR"))
        return withSeparator(*documents);
    const std::optional<std::string> home = nonEmpty(environment, "HOME");
    std::optional<std::string> userDirs;
    if (auto config = nonEmpty(environment, "XDG_CONFIG_HOME"))
        userDirs = withSeparator(*config) + "user-dirs.dirs";
    else if (home)
        userDirs = withSeparator(*home) + ".config/user-dirs.dirs";
    // The file is read only when a location for it could be derived. An unreadable file, or one
    // without a usable entry, falls through to $HOME/Documents.
    if (userDirs) {
        if (auto text = readText(*userDirs)) {
            if (auto documents = parseUserDirsDocuments(*text, home ? *home : std::string()))
                return withSeparator(*documents);
        }
    }
    if (home)
        return withSeparator(*home) + "Documents/";
    if (auto data = nonEmpty(environment, "XDG_DATA_HOME"))
        return withSeparator(*data);
    // This is the last resort when no variable helped. The account's home is used only when it is
    // an absolute path.
    if (const passwd* account = ::getpwuid(::getuid()); account != nullptr && account->pw_dir != nullptr
        && account->pw_dir[0] == '/')
        return withSeparator(account->pw_dir) + ".local/share/";
    return {};
}

std::string documentsFolder()
{
    const std::string folder = documentsFolderFrom(processEnvironment);
    // An empty result means no source was found. A folder that cannot be created is reported as
    // empty as well.
    if (folder.empty() || !ensureFolder(folder))
        return {};
    return folder;
}

bool ensureFolder(const std::string& path)
{
    std::error_code error;
    // The error_code overloads keep failures from throwing. Success is judged by is_directory, so
    // a folder that already existed counts even though create_directories made nothing.
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

}  // namespace qvx
