#pragma once

#include <string>
#include <string_view>

namespace qvx {

/// Path separator; a normalised folder path ends with it.
inline constexpr char kPathSeparator = '/';

/// The text after the last separator (the whole text when there is none).
std::string fileNamePart(std::string_view path);
/// The text after the last dot of the file name (empty when the name has no dot). A dot in a
/// folder name does not count.
std::string extensionPart(std::string_view path);
/// Appends a separator when the path is not empty and does not end with one.
void addSeparator(std::string& path);
/// Cuts the text after the last separator, keeping the separator; false when there is none.
bool keepFolder(std::string& path);
/// Removes everything up to and including the last separator.
void dropFolder(std::string& path);
/// Cuts the file name at its last dot (nothing happens when the name has no dot).
void dropExtension(std::string& path);
/// Removes the file name between the last separator and the name's last dot, keeping the
/// folder and the extension ("a/report.htm" becomes "a/.htm"; a name without dot goes entirely).
void dropStem(std::string& path);
/// Cuts a command text at the last separator; when the text starts with a double quote, that
/// separator becomes the closing double quote instead.
void folderOfCommand(std::string& command);
/// The folder of the running program (from /proc/self/exe) with a trailing separator; empty
/// when it cannot be read.
std::string programFolder();

/// True when two paths are equal with ASCII letters compared without regard to case.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace qvx
