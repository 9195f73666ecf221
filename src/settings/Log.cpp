#include "settings/Log.h"

#include "foundation/TextFormat.h"
#include "settings/Utf8Text.h"
#include "text/TextFile.h"

#include <mutex>

namespace qvx {

std::string ReportRootFolder(const std::string& projectFolder)
{
    std::string root = projectFolder;
    if (!root.empty() && root.back() != '/')
        root += '/';
    root += ReportFolderName;
    root += '/';
    return root;
}

std::string LogFilePath(const std::string& projectFolder)
{
    return ReportRootFolder(projectFolder) + std::string(LogFileName);
}

void WriteLogText(const std::string& projectFolder, std::u16string_view text)
{
    // The window and the analysis worker both log. A log file is held exclusively while it is
    // written and a second open fails at once, so the two take turns here instead of one entry
    // being dropped.
    static std::mutex turn;
    const std::lock_guard<std::mutex> lock(turn);
    const std::string root = ReportRootFolder(projectFolder);
    if (!createFolderPath(root))
        return;
    TextFile log;
    if (!log.openOrCreate(root + std::string(LogFileName), false))
        return;
    if (log.isUtf16()) {
        log.appendLine(text);
        return;
    }
    // An 8-bit log is UTF-8 here, so names outside ASCII stay readable.
    std::string bytes = utf16ToUtf8(text);
    bytes += "\r\n";
    if (log.seekBackFromEnd(0))
        log.writeBytes(bytes);
}

std::u16string LogEntry(std::u16string_view date, std::u16string_view time, std::u16string_view message)
{
    std::u16string entry;
    entry.reserve(date.size() + time.size() + message.size() + 4);
    entry += u'\n';
    entry += date;
    entry += u' ';
    entry += time;
    entry += u": ";
    entry += message;
    return entry;
}

void LogMessage(const std::string& projectFolder, std::u16string_view message)
{
    const DateTime now = localNow();
    WriteLogText(projectFolder, LogEntry(todayText(now), nowTimeText(now), message));
}

} // namespace qvx
