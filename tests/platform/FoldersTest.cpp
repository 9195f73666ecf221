/*
 * Tests how the documents folder is resolved: parsing an XDG_DOCUMENTS_DIR line from
 * user-dirs.dirs text, choosing among environment variables and config files through an injected
 * lookup, and creating folders. The lookup is a function over a map, so no test reads the real
 * environment.
 */
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "TempFolder.h"

namespace qvx {
namespace {

EnvironmentLookup environmentOf(std::map<std::string, std::string> values)
{
    // The map is moved into the lambda, so the lookup owns its values. Names missing from the map
    // read as unset.
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        const auto it = values.find(name);
        if (it == values.end())
            return std::nullopt;
        return it->second;
    };
}

void writeFile(const std::string& path, const std::string& text)
{
    // Missing parent folders are created first, so config files can sit in fresh subfolders of the
    // temp folder.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

TEST(Folders, UserDirsEntry)
{
    const char* text =
        "# written by xdg-user-dirs-update\n"
        "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    EXPECT_EQ(parseUserDirsDocuments(text, "/home/eva"), "/home/eva/Dokumente");
    EXPECT_EQ(parseUserDirsDocuments("XDG_DOCUMENTS_DIR=\"/data/docs\"", "/home/eva"), "/data/docs");
    // Only absolute paths, or $HOME followed by a slash, are accepted. $HOMEWORK is not $HOME, and
    // other XDG keys are ignored.
    EXPECT_FALSE(parseUserDirsDocuments("XDG_DOCUMENTS_DIR=\"relative\"", "/home/eva").has_value());
    EXPECT_FALSE(parseUserDirsDocuments("XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"", "/home/eva").has_value());
    EXPECT_FALSE(parseUserDirsDocuments("XDG_MUSIC_DIR=\"$HOME/Music\"", "/home/eva").has_value());
}

TEST(Folders, DocumentsFolderFollowsTheLookupOrder)
{
    TempFolder temp;
    ASSERT_FALSE(temp.path().empty());
    const std::string home = temp / "home";
    const std::string config = temp / "config";
    writeFile(config + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/FromConfigHome\"\n");
    writeFile(home + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/FromHomeConfig\"\n");

    struct Case {
        std::map<std::string, std::string> environment;
        std::string expected;
    };
    // The cases trace the lookup order. An explicit XDG_DOCUMENTS_DIR wins, then
    // XDG_CONFIG_HOME/user-dirs.dirs, then HOME/.config/user-dirs.dirs, then HOME/Documents. When
    // XDG_CONFIG_HOME is set but holds no file, HOME/.config is not read. An empty
    // XDG_DOCUMENTS_DIR counts as unset, and without HOME, XDG_DATA_HOME is used. Every result
    // ends in a slash.
    const Case cases[] = {
        {{{"XDG_DOCUMENTS_DIR", "/explicit/docs"}, {"HOME", home}}, "/explicit/docs/"},
        {{{"XDG_CONFIG_HOME", config}, {"HOME", home}}, home + "/FromConfigHome/"},
        {{{"HOME", home}}, home + "/FromHomeConfig/"},
        {{{"HOME", temp / "nohome"}}, temp / "nohome" + "/Documents/"},
        {{{"XDG_CONFIG_HOME", temp / "missing"}, {"HOME", home}}, home + "/Documents/"},
        {{{"XDG_DATA_HOME", "/data/share"}}, "/data/share/"},
        {{{"XDG_DOCUMENTS_DIR", ""}, {"HOME", temp / "nohome"}}, temp / "nohome" + "/Documents/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(documentsFolderFrom(environmentOf(c.environment)), c.expected);
}

TEST(Folders, EnsureFolderCreatesParents)
{
    TempFolder temp;
    const std::string deep = temp / "a/b/c";
    EXPECT_TRUE(ensureFolder(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(ensureFolder(deep));  // already there
    writeFile(temp / "file", "x");
    // A path that is an existing regular file makes ensureFolder fail.
    EXPECT_FALSE(ensureFolder(temp / "file"));
}

}  // namespace
}  // namespace qvx
