/*
 * Sets up the program's folders at start and restores the templates on request. The settings and
 * template folders live under the documents folder. SeedFolder fills them from the program
 * folder's folders of the same name, copying the relative paths that listFiles returns. Start-up
 * copies only into folders that did not exist yet, while the reset copies over an existing folder
 * and replaces its files.
 */
#include "settings/AppFolders.h"

#include "foundation/PathText.h"
#include "platform/Folders.h"
#include "settings/EstimationSettings.h"
#include "text/TextFile.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace qvx {

namespace fs = std::filesystem;

namespace {

std::string withSeparator(std::string folder)
{
    // An empty folder stays empty rather than becoming "/".
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string appBase(const std::string& documentsFolder)
{
    // An empty documents folder gives an empty base, which callers read as no base folder.
    if (documentsFolder.empty())
        return {};
    return withSeparator(documentsFolder) + std::string(AppFolderName) + "/";
}

/// Files under `root` as paths relative to it, in sorted order, depth first; names starting
/// with a dot are skipped. A link to a file counts as that file; a link to a folder is not
/// entered.
std::vector<fs::path> listFiles(const fs::path& root)
{
    std::vector<fs::path> files;
    // The stack starts with the empty relative path, which stands for root itself.
    std::vector<fs::path> pending{fs::path()};
    while (!pending.empty()) {
        const fs::path relative = pending.back();
        pending.pop_back();
        std::vector<fs::path> children;
        std::error_code error;
        // A folder that cannot be read adds no children, and an error while listing ends that
        // folder's listing.
        for (fs::directory_iterator it(root / relative, error); !error && it != fs::directory_iterator();
             it.increment(error))
            children.push_back(it->path().filename());
        std::sort(children.begin(), children.end());
        std::vector<fs::path> folders;
        for (const fs::path& child : children) {
            // Skipped before the folder test, so a folder with a dot name is never entered either.
            if (child.string().starts_with('.'))
                continue;
            const fs::path full = root / relative / child;
            std::error_code statusError;
            // symlink_status does not follow links, so any link takes this branch, while
            // is_regular_file follows it, so only a link to a file is kept. An entry whose status
            // cannot be read is not entered as a folder.
            if (fs::is_symlink(fs::symlink_status(full, statusError)) || !fs::is_directory(full, statusError)) {
                if (fs::is_regular_file(full, statusError))
                    files.push_back(relative / child);
                continue;
            }
            folders.push_back(relative / child);
        }
        // Pushed in reverse so that the first folder is listed first.
        for (auto it = folders.rbegin(); it != folders.rend(); ++it)
            pending.push_back(*it);
    }
    return files;
}

} // namespace

bool SeedFolder(std::string_view name, const std::string& base, bool onlyWhenMissing, bool replaceExisting,
                const std::string& programFolder)
{
    const std::string target = withSeparator(base) + std::string(name);
    // An existing target counts as success without copying anything.
    if (onlyWhenMissing && isFolder(target))
        return true;
    if (!createFolderPath(target))
        return false;
    if (programFolder.empty())
        return true;
    const std::string source = withSeparator(programFolder) + std::string(name);
    if (!isFolder(source))
        return true;

    const fs::copy_options overwrite =
        replaceExisting ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    for (const fs::path& relative : listFiles(source)) {
        const fs::path destination = fs::path(target) / relative;
        if (!createFolderPath(destination.parent_path().string()))
            return false;
        std::error_code error;
        // Without overwrite_existing, an existing destination makes copy_file fail, which ends the
        // copying with false.
        if (!fs::copy_file(fs::path(source) / relative, destination, overwrite, error) || error)
            return false;
    }
    return true;
}

AppFolders InitAppFolders(EstimationSettings& settings, const std::string& programFolder,
                          const std::string& documentsFolder)
{
    AppFolders folders;
    folders.ProgramFolder = withSeparator(programFolder);
    const std::string base = appBase(documentsFolder);
    if (!base.empty()) {
        folders.SettingsFolder = base + std::string(SettingsFolderName) + "/";
        // The folder path is set whatever the seeding returns.
        SeedFolder(SettingsFolderName, base, true, false, folders.ProgramFolder);
        folders.TemplateFolder = base + std::string(TemplatesFolderName) + "/";
        SeedFolder(TemplatesFolderName, base, true, false, folders.ProgramFolder);
    }
    settings = EstimationSettings{};
    return folders;
}

AppFolders InitAppFolders(EstimationSettings& settings)
{
    return InitAppFolders(settings, programFolder(), documentsFolder());
}

namespace {

/// Copies the program's templates over the template folder in the documents folder, once the user
/// has agreed. The documents folder is asked for only then, as it may have changed.
bool resetTemplates(AppFolders& folders, const std::function<bool(std::u16string_view)>& askYes,
                    const std::function<std::string()>& documents)
{
    // The question is asked only when the template folder is known and askYes is set.
    if (folders.TemplateFolder.empty() || !askYes || !askYes(ResetTemplatesQuestion))
        return false;
    const std::string base = appBase(documents());
    if (base.empty())
        return false;
    folders.TemplateFolder = base + std::string(TemplatesFolderName) + "/";
    // replaceExisting overwrites the shipped files, and nothing is deleted, so files the user
    // added remain.
    return SeedFolder(TemplatesFolderName, base, false, true, folders.ProgramFolder);
}

} // namespace

bool ResetTemplateFolder(AppFolders& folders, const std::function<bool(std::u16string_view)>& askYes)
{
    return resetTemplates(folders, askYes, [] { return documentsFolder(); });
}

bool ResetTemplateFolder(AppFolders& folders, const std::function<bool(std::u16string_view)>& askYes,
                         const std::string& documentsFolder)
{
    // The lambda refers to the parameter, which lives until resetTemplates returns.
    return resetTemplates(folders, askYes, [&] { return documentsFolder; });
}

} // namespace qvx
