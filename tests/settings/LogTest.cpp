/*
 * Tests the run log kept in a project's .QVXReports folder: how an entry is stamped, where the
 * file lives, how text is appended in the file's own encoding, and that a write never fails
 * loudly. WriteLogText appends each text followed by a carriage return and line feed. LogMessage
 * stamps a message with the clock installed through setLocalClock before appending it.
 */
#include "settings/Log.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

TEST(Log, EntryStartsWithALineFeedAndStampsTheMessage)
{
    // Date and time are joined by one space, and the message follows a colon and a space. The
    // leading space of a one-digit hour is kept exactly as given.
    EXPECT_EQ(LogEntry(u"2026-03-03", u" 9:05:07", u"Project folder missing"),
              u"\n2026-03-03  9:05:07: Project folder missing");
}

TEST(Log, NewLogIsEightBitAndGrowsAtTheEnd)
{
    TempFolder project;
    // The folder is passed without a trailing separator to show that LogFilePath supplies one.
    const std::string folder = project.path().substr(0, project.path().size() - 1); // no trailing "/"
    EXPECT_EQ(LogFilePath(folder), project / ".QVXReports/quorvex_log.txt");

    WriteLogText(folder, u"\nfirst");
    WriteLogText(folder, u"second \u00e9");
    EXPECT_EQ(readBytes(project / ".QVXReports/quorvex_log.txt"), "\nfirst\r\nsecond \xC3\xA9\r\n");
}

TEST(Log, UnicodeLogReceivesUnicodeEntries)
{
    TempFolder project;
    // A log that already starts with the UTF-16 byte order mark gets new text at two bytes per
    // unit, line end included: a line feed, one character and a CR LF add eight bytes.
    writeBytes(project / ".QVXReports/quorvex_log.txt", std::string("\xFF\xFE" "a\0", 4));
    WriteLogText(project.path(), u"\n\u20ac");
    EXPECT_EQ(readBytes(project / ".QVXReports/quorvex_log.txt"),
              std::string("\xFF\xFE" "a\0" "\n\0" "\xAC\x20" "\r\0\n\0", 12));
}

TEST(Log, UnwritableLogIsSkippedSilently)
{
    TempFolder project;
    writeBytes(project / ".QVXReports", "a file where the report folder should be");
    // A file occupies the report folder's name, so the write cannot happen; the call must return
    // quietly and leave that file unchanged.
    WriteLogText(project.path(), u"lost");
    EXPECT_EQ(readBytes(project / ".QVXReports"), "a file where the report folder should be");
}

} // namespace
} // namespace qvx

#include "foundation/TextFormat.h"

namespace qvx {
namespace {

TEST(Log, MessageCarriesTheLocalDateAndTime)
{
    setLocalClock([] { return DateTime{2026, 3, 3, 9, 5, 7}; });
    TempFolder project;
    LogMessage(project.path(), u"Old Version folder does not exist.");
    // The fake clock is cleared before the check, so no later test runs with it.
    setLocalClock(nullptr);
    EXPECT_EQ(readBytes(project / ".QVXReports/quorvex_log.txt"),
              "\n2026-03-03  9:05:07: Old Version folder does not exist.\r\n");
}

} // namespace
} // namespace qvx

#include <algorithm>
#include <thread>

namespace qvx {
namespace {

TEST(Log, TwoThreadsLoggingAtOnceLoseNoEntry)
{
    TempFolder project;
    auto writeMany = [&](char16_t mark) {
        for (int i = 0; i < 200; ++i)
            WriteLogText(project.path(), std::u16string(1, mark));
    };
    std::thread window(writeMany, u'w');
    std::thread worker(writeMany, u'a');
    window.join();
    worker.join();
    const std::string log = readBytes(project / ".QVXReports/quorvex_log.txt");
    // Each call writes one letter plus a carriage return and line feed, three bytes in all. 400
    // calls must therefore give exactly 1200 bytes, with no entry lost or merged.
    EXPECT_EQ(log.size(), 400u * 3u);
    EXPECT_EQ(std::count(log.begin(), log.end(), 'w'), 200);
    EXPECT_EQ(std::count(log.begin(), log.end(), 'a'), 200);
}

} // namespace
} // namespace qvx
