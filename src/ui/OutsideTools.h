#pragma once
/// The programs the window hands files and folders to: the desktop opener, the text editor, the
/// compare tool, the help viewer and the configuration editor. Every program is started from an
/// argument vector, never through a shell. The argument builders are separate so they can be
/// checked without starting anything.

#include <string>
#include <vector>

namespace qvx {

/// Arguments of the compare tool: `tool` split into words (double quotes group a word), every
/// "%1" of a word replaced by the current file; when the tool had no "%1" the current file is
/// added as a word of its own; the old file is always added last as a word of its own. Text of
/// the two files is never searched for markers. Empty when the tool is empty.
std::vector<std::string> compareToolArguments(const std::string& tool, const std::string& currentFile,
                                              const std::string& oldFile);

/// Splits a command text into words: blanks separate them, double quotes group (and are removed).
std::vector<std::string> splitCommandWords(const std::string& command);

/// Finds a compare tool: kdiff3 on the PATH, then meld. Empty when neither is installed.
std::string detectCompareTool();

/// Arguments that show help page `page` in the help viewer of `programFolder` (ends with "/").
std::vector<std::string> helpViewerArguments(const std::string& programFolder, const std::string& page);

/// Arguments that start the configuration editor on the "Default" profile, telling it to notify
/// process `notifyId`.
std::vector<std::string> configEditorArguments(const std::string& programFolder, const std::string& settingsFolder,
                                               long long notifyId);

/// Opens a file or folder with the desktop's program for it; false when it could not be started.
bool openPath(const std::string& path);
/// Opens a file in the desktop's text editor.
bool openInTextEditor(const std::string& path);
/// Starts the compare tool on two files; a failure is not reported.
void runCompareTool(const std::string& tool, const std::string& currentFile, const std::string& oldFile);
/// Starts the configuration editor (configEditorArguments) in the program folder; false when it
/// could not be started.
bool startConfigEditor(const std::string& programFolder, const std::string& settingsFolder, long long notifyId);
/// Shows a help page; a missing viewer is not reported.
void showHelpPage(const std::string& programFolder, const std::string& page);

}  // namespace qvx
