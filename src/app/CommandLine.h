#pragma once
/// The quorvex command line: the classic switches ("/P:dir", "/D", "/H" ...) and their GNU-style
/// long spellings. A switch counts only at the start of an argument (paths contain "/"), and an
/// argument that starts with "/D" also turns on differential mode, so "/D:dir" does both.

#include <optional>
#include <string>
#include <vector>

namespace qvx {

struct CommandLine {
  // Read before the window exists.
  bool noCharts = false;      ///< "/NOFLASH": no chart controls
  bool exitWhenDone = false;  ///< "/X"
  bool unattended = false;    ///< "/Q": notes go to the log, questions take their defaults
  // Applied after the "Default" profile has been loaded, in this order.
  std::optional<std::string> profile;        ///< "/S:name"; empty loads nothing
  std::optional<std::string> projectFolder;  ///< "/P:dir" as a folder value (see FolderSwitchValue)
  std::optional<std::string> oldFolder;      ///< "/D:dir"
  bool differential = false;                 ///< "/D"
  bool analyze = false;                      ///< "/A"
  bool hidden = false;                       ///< "/H": hidden, unattended, no charts, exit when done
  int jobs = 0;                              ///< "--jobs N": files analysed at once; 0: one per processor
  // Program information.
  bool help = false;
  bool version = false;
  /// Not empty when the command line is bad; the text says why.
  std::string error;
};

/// Reads the arguments (without the program name).
CommandLine ParseCommandLine(const std::vector<std::string>& args);

/// The value of a switch as the classic command line reads it: a value that begins with a double
/// quote runs to the next double quote; one that then begins with a single quote runs to the next
/// single quote.
std::string UnquoteSwitchValue(const std::string& raw);

/// Applies a folder switch value to a folder setting: an empty value empties the folder, a lone
/// "/" changes nothing, any other value gets a trailing "/" and replaces the folder.
void ApplyFolderValue(const std::string& value, std::string& folder);

/// The text of --help.
const char* CommandLineUsage();

}  // namespace qvx
