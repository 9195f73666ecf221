/*
 * Checks how the settings and template folders under the user's documents folder are set up from
 * the program folder's shipped copies. A first call copies the shipped files, leaving out
 * dot-named entries, and reloads the settings from the copied Default.ini. A later call leaves the
 * existing folders alone. Resetting the templates asks a yes/no question through a callback before
 * putting the shipped files back. The last test reads the documents folder from XDG_DOCUMENTS_DIR,
 * with ScopedEnvironment restoring the variable afterwards.
 */
#include "settings/AppFolders.h"
#include "settings/EstimationSettings.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qvx {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;
namespace fs = std::filesystem;

/// A program folder with shipped settings and templates, and an empty documents folder.
struct Installation {
    TempFolder program;
    TempFolder documents;

    // The dot-named file and folder in Templates check that seeding leaves them out.
    Installation()
    {
        writeBytes(program / "Settings/Default.ini", "[ApplicationSettings]\nWork_minutes_per_day=300\n");
        writeBytes(program / "Templates/Summary.htm", "<p>__PROJECT_FOLDER__</p>");
        writeBytes(program / "Templates/Normal/Metrics.csv", "__F_COUNT_LINES__");
        writeBytes(program / "Templates/.notes", "not shipped");
        writeBytes(program / "Templates/.cache/x.htm", "not shipped");
    }

    // Folder paths end in a slash, matching what InitAppFolders returns.
    std::string settingsFolder() const { return documents / "Quorvex/Settings/"; }
    std::string templateFolder() const { return documents / "Quorvex/Templates/"; }
};

TEST(AppFolders, FirstStartSeedsBothFoldersAndResetsTheSettings)
{
    Installation install;
    EstimationSettings settings;
    // Values that the reset must replace: ProjectFolder ends up empty, and the minutes come from
    // the copied Default.ini (300).
    settings.ProjectFolder = "/left/over/";
    settings.Work_minutes_per_day = 1;

    const AppFolders folders = InitAppFolders(settings, install.program.path(), install.documents.path());
    EXPECT_EQ(folders.ProgramFolder, install.program.path());
    EXPECT_EQ(folders.SettingsFolder, install.settingsFolder());
    EXPECT_EQ(folders.TemplateFolder, install.templateFolder());
    EXPECT_EQ(readBytes(install.settingsFolder() + "Default.ini"), "[ApplicationSettings]\nWork_minutes_per_day=300\n");
    EXPECT_EQ(readBytes(install.templateFolder() + "Summary.htm"), "<p>__PROJECT_FOLDER__</p>");
    EXPECT_EQ(readBytes(install.templateFolder() + "Normal/Metrics.csv"), "__F_COUNT_LINES__");
    EXPECT_FALSE(fs::exists(install.templateFolder() + ".notes"));
    EXPECT_FALSE(fs::exists(install.templateFolder() + ".cache"));
    EXPECT_TRUE(settings.ProjectFolder.empty());
    EXPECT_EQ(settings.Work_minutes_per_day, 300);
}

TEST(AppFolders, SecondStartCopiesNothing)
{
    Installation install;
    EstimationSettings settings;
    InitAppFolders(settings, install.program.path(), install.documents.path());
    // Once the folders exist, a second call does not restore removed files.
    fs::remove(install.settingsFolder() + "Default.ini");
    fs::remove(install.templateFolder() + "Summary.htm");

    InitAppFolders(settings, install.program.path(), install.documents.path());
    EXPECT_FALSE(fs::exists(install.settingsFolder() + "Default.ini"));
    EXPECT_FALSE(fs::exists(install.templateFolder() + "Summary.htm"));
    EXPECT_TRUE(fs::exists(install.templateFolder() + "Normal/Metrics.csv"));
}

TEST(AppFolders, MissingShippedFoldersGiveEmptyFolders)
{
    TempFolder program;
    TempFolder documents;
    EstimationSettings settings;
    const AppFolders folders = InitAppFolders(settings, program.path(), documents.path());
    EXPECT_TRUE(fs::is_directory(folders.SettingsFolder));
    EXPECT_TRUE(fs::is_empty(folders.SettingsFolder));
    EXPECT_TRUE(fs::is_directory(folders.TemplateFolder));

    // An empty documents path gives empty folder strings instead of folders.
    const AppFolders nowhere = InitAppFolders(settings, program.path(), "");
    EXPECT_TRUE(nowhere.SettingsFolder.empty());
    EXPECT_TRUE(nowhere.TemplateFolder.empty());
}

TEST(AppFolders, SeedingWithoutReplaceStopsAtAnExistingFile)
{
    Installation install;
    writeBytes(install.documents / "Templates/Normal/Metrics.csv", "mine");
    // With the third argument false, the existing Metrics.csv makes the call return false and
    // keeps the user's contents; true lets it succeed.
    EXPECT_FALSE(SeedFolder("Templates", install.documents.path(), false, false, install.program.path()));
    EXPECT_EQ(readBytes(install.documents / "Templates/Normal/Metrics.csv"), "mine");
    EXPECT_TRUE(SeedFolder("Templates", install.documents.path(), true, false, install.program.path()));
}

TEST(AppFolders, ResetRestoresShippedTemplatesAndKeepsTheUsersOwn)
{
    Installation install;
    EstimationSettings settings;
    AppFolders folders = InitAppFolders(settings, install.program.path(), install.documents.path());
    writeBytes(install.templateFolder() + "Summary.htm", "edited");
    fs::remove(install.templateFolder() + "Normal/Metrics.csv");
    writeBytes(install.templateFolder() + "Mine.htm", "added by the user");

    std::u16string asked;
    // A "no" from the callback makes the reset return false with nothing changed.
    EXPECT_FALSE(ResetTemplateFolder(
        folders, [&](std::u16string_view question) { asked = question; return false; }, install.documents.path()));
    EXPECT_EQ(asked, u"This will delete any changes you made to the report template files\r\nAre you sure?");
    EXPECT_EQ(readBytes(install.templateFolder() + "Summary.htm"), "edited");

    // A "yes" restores the shipped files, while Mine.htm, which has no shipped counterpart, stays.
    EXPECT_TRUE(ResetTemplateFolder(folders, [](std::u16string_view) { return true; }, install.documents.path()));
    EXPECT_EQ(readBytes(install.templateFolder() + "Summary.htm"), "<p>__PROJECT_FOLDER__</p>");
    EXPECT_EQ(readBytes(install.templateFolder() + "Normal/Metrics.csv"), "__F_COUNT_LINES__");
    EXPECT_EQ(readBytes(install.templateFolder() + "Mine.htm"), "added by the user");
}

TEST(AppFolders, ResetAsksNothingWithoutATemplateFolder)
{
    Installation install;
    AppFolders folders;
    folders.ProgramFolder = install.program.path();
    bool asked = false;
    // An empty TemplateFolder ends the call before the question and before anything is created.
    EXPECT_FALSE(ResetTemplateFolder(folders, [&](std::u16string_view) { return asked = true; },
                                     install.documents.path()));
    EXPECT_FALSE(asked);
    EXPECT_TRUE(fs::is_empty(install.documents.path()));
}

} // namespace
} // namespace qvx

#include <cstdlib>
#include <optional>

namespace qvx {
namespace {

/// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    // Remembers whether the variable existed and its old value, then overwrites it.
    ScopedEnvironment(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    // Puts back the old value, or removes the variable if it did not exist before.
    ~ScopedEnvironment()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Only the pointer is stored, so the name passed in must outlive this object; a string literal
    // does.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(AppFolders, DocumentsFolderFromTheEnvironmentComesFirst)
{
    TempFolder home;
    const ScopedEnvironment documents("XDG_DOCUMENTS_DIR", home / "My Documents");
    EstimationSettings settings;
    // This overload finds the folders itself; the documents path set above is what the settings
    // and template folders are built from.
    const AppFolders folders = InitAppFolders(settings);
    EXPECT_EQ(folders.SettingsFolder, home / "My Documents/Quorvex/Settings/");
    EXPECT_EQ(folders.TemplateFolder, home / "My Documents/Quorvex/Templates/");
    EXPECT_TRUE(fs::is_directory(folders.SettingsFolder));
    EXPECT_TRUE(fs::is_directory(folders.TemplateFolder));
    EXPECT_FALSE(folders.ProgramFolder.empty());
    EXPECT_EQ(folders.ProgramFolder.back(), '/');
}

} // namespace
} // namespace qvx
