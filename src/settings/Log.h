#pragma once

#include <string>
#include <string_view>

namespace qvx {

/// Report folder inside a project folder.
inline constexpr std::string_view ReportFolderName = ".QVXReports";
/// Log file inside the report folder.
inline constexpr std::string_view LogFileName = "quorvex_log.txt";

/// The project's report folder: the project folder, "/" when missing, ".QVXReports/".
std::string ReportRootFolder(const std::string& projectFolder);

/// The project's log file inside its report folder.
std::string LogFilePath(const std::string& projectFolder);

/// Appends the text and "\r\n" to the project's log, creating the report folder and the log as
/// needed. A log that starts with the UTF-16 mark receives UTF-16; any other log, and a new one,
/// receives UTF-8. Failures are ignored: logging never stops a run.
void WriteLogText(const std::string& projectFolder, std::u16string_view text);

/// One log entry: a line feed, the date, a blank, the time, ": " and the message.
std::u16string LogEntry(std::u16string_view date, std::u16string_view time, std::u16string_view message);

/// Logs a message stamped with the local date ("2026-03-03") and time (" 9:05:07").
void LogMessage(const std::string& projectFolder, std::u16string_view message);

} // namespace qvx
