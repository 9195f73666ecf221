#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qvx {

/// Looks up an environment variable; nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

/// The process environment as an EnvironmentLookup.
std::optional<std::string> processEnvironment(const char* name);

/// The documents folder in the form of a user-dirs.dirs file: the value of XDG_DOCUMENTS_DIR
/// with a leading "$HOME" replaced by `home`; nothing when the entry is missing, relative or
/// empty.
std::optional<std::string> parseUserDirsDocuments(std::string_view text, std::string_view home);

/// Decides the user's documents folder, with a trailing separator, without creating it:
/// $XDG_DOCUMENTS_DIR when set; else the documents entry of the user-dirs file
/// ($XDG_CONFIG_HOME/user-dirs.dirs, else $HOME/.config/user-dirs.dirs); else $HOME/Documents;
/// else $XDG_DATA_HOME; else the home folder of the user account followed by
/// .local/share. Empty when none can be found.
std::string documentsFolderFrom(const EnvironmentLookup& environment);

/// The user's documents folder from the process environment, created when missing, with a
/// trailing separator; empty when it cannot be found or created.
std::string documentsFolder();

/// Creates the folder and its missing parents; true when it exists afterwards.
bool ensureFolder(const std::string& path);

}  // namespace qvx
