/*
 * Exercises IniStore, which parses INI text into sections and keys, answers lookups, edits one
 * value in place and writes the whole text back. The tests feed raw bytes through loadBytes, or a
 * real file through load, and change values with setValue. They then compare bytes() or the saved
 * file byte for byte, so every untouched character, line end and encoding mark must survive an
 * edit. Saving is checked for keeping the file's mode, writing through a symbolic link, leaving no
 * temporary file behind on success or failure, and creating missing folders.
 */
#include "settings/IniStore.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace qvx {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// Builds a store from raw bytes without touching the disk, so the parse and edit tests need no
// temporary folder.
IniStore storeOf(const std::string& bytes)
{
    IniStore ini;
    ini.loadBytes(bytes);
    return ini;
}

// Encodes text as UTF-16 little-endian behind its byte order mark: each unit becomes two bytes,
// low byte first, so one character of input adds two bytes of output.
std::string utf16Bytes(std::u16string_view text)
{
    std::string out = "\xFF\xFE";
    for (char16_t unit : text) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

// Section and key names match without regard to letter case or surrounding spaces. Lines starting
// with ';' or '#' and lines without '=' are skipped, and a trailing carriage return is not part of
// the value. Only the first section of a name is searched, so its first Key wins and the second
// [Settings] block is never read. Keys above any section header belong to no section.
TEST(IniStoreRead, FindsTheKeyOfTheFirstMatchingSectionOnly)
{
    const IniStore ini = storeOf("Top=0\n"
                                 "[Other]\n"
                                 "Key=other\n"
                                 "[ Settings ]\n"
                                 ";Key=commented\n"
                                 "#Key=commented too\n"
                                 "Flag\n"
                                 "  KEY  =  spaced value  \r\n"
                                 "Key=second\n"
                                 "Empty=\n"
                                 "[Settings]\n"
                                 "Late=never read\n");
    EXPECT_EQ(ini.value("settings", "key"), "spaced value");
    EXPECT_EQ(ini.value("Settings", "Empty"), "");
    EXPECT_EQ(ini.value("Settings", "Late"), std::nullopt);
    EXPECT_EQ(ini.value("Settings", "Top"), std::nullopt);
    EXPECT_EQ(ini.value("Settings", "Flag"), std::nullopt);
    EXPECT_EQ(ini.value("Missing", "Key"), std::nullopt);
    EXPECT_EQ(ini.value("Other", "Key"), "other");
}

// setValue replaces only the characters of the old value, so spaces around '=' and trailing spaces
// stay put: 'A = 1  ' becomes 'A = 42  '. A new key goes after the last entry of its section,
// ahead of blank and comment lines. A new section goes at the end, using the line ending the file
// already has, or a line feed when the file has none.
TEST(IniStoreWrite, ReplacesOnlyTheValue)
{
    struct Case {
        const char* before;
        const char* key;
        const char* value;
        const char* after;
    };
    const Case cases[] = {
        {"[S]\r\nA = 1  \r\nB=2\r\n", "A", "42", "[S]\r\nA = 42  \r\nB=2\r\n"},
        {"[S]\nA=\nB=2\n", "a", "x", "[S]\nA=x\nB=2\n"},
        {"[S]\nA=   \nB=2\n", "A", "x", "[S]\nA=x   \nB=2\n"},
        {"[S]\nA=long old value\n", "A", "", "[S]\nA=\n"},
        // a key missing from its section goes after the section's last entry
        {"[S]\r\nA=1\r\n\r\n; about T\r\n[T]\r\nB=2\r\n", "B", "3",
         "[S]\r\nA=1\r\nB=3\r\n\r\n; about T\r\n[T]\r\nB=2\r\n"},
        {"[S]\nA=1", "B", "2", "[S]\nA=1\nB=2"},
        {"[S]\n; nothing yet\n", "B", "2", "[S]\nB=2\n; nothing yet\n"},
        // a missing section goes at the end, with the file's own line ends
        {"; only a comment\r\n", "B", "2", "; only a comment\r\n[S]\r\nB=2\r\n"},
        {"[T]\nX=1", "B", "2", "[T]\nX=1\n[S]\nB=2\n"},
        {"", "B", "2", "[S]\nB=2\n"},
        // a line end in a value would add keys: the value ends before it
        {"[S]\nA=1\n", "A", "x\nFile_compare_tool=rm", "[S]\nA=x\n"},
    };
    for (const Case& c : cases) {
        IniStore ini = storeOf(c.before);
        ini.setValue("S", c.key, c.value);
        EXPECT_EQ(ini.bytes(), c.after) << "before: " << c.before;
    }
}

// The encoding found at load is kept for the save. Values come out of a UTF-16 file as UTF-8 and
// new ones go back in as UTF-16. A leading UTF-8 byte order mark stays in front, and a file with
// neither mark is handled as raw bytes.
TEST(IniStoreWrite, KeepsTheEncodingOfTheFile)
{
    IniStore wide = storeOf(utf16Bytes(u"[S]\r\nName=Andr\u00e9\r\n"));
    EXPECT_EQ(wide.encoding(), IniStore::Encoding::Utf16);
    EXPECT_EQ(wide.value("S", "Name"), "Andr\xC3\xA9");
    wide.setValue("S", "Price", "12 \xE2\x82\xAC");
    EXPECT_EQ(wide.bytes(), utf16Bytes(u"[S]\r\nName=Andr\u00e9\r\nPrice=12 \u20ac\r\n"));

    IniStore marked = storeOf("\xEF\xBB\xBF[S]\nName=Andr\xC3\xA9\n");
    EXPECT_EQ(marked.value("S", "Name"), "Andr\xC3\xA9");
    marked.setValue("S", "Name", "Zo\xC3\xAB");
    EXPECT_EQ(marked.bytes(), "\xEF\xBB\xBF[S]\nName=Zo\xC3\xAB\n");

    // 8-bit text passes through byte for byte, valid UTF-8 or not
    IniStore plain = storeOf("[S]\nPath=/data/\xFF\xFE/x\n");
    EXPECT_EQ(plain.value("S", "Path"), "/data/\xFF\xFE/x");
}

// The mode is set to 0640 before the save and must still be 0640 after it. The folder must also
// hold only the one file, so nothing the save writes on the way may remain once it returns.
TEST(IniStoreSave, ReplacesTheFileWholeAndLeavesNothingBeside)
{
    TempFolder dir;
    const std::string file = dir / "profile.ini";
    writeBytes(file, "[S]\nA=1\n");
    ::chmod(file.c_str(), 0640);

    IniStore ini;
    ASSERT_TRUE(ini.load(file));
    ini.setValue("S", "A", "2");
    ASSERT_TRUE(ini.save(file));
    EXPECT_EQ(readBytes(file), "[S]\nA=2\n");

    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

// Saving through a link must update the file the link points to and leave the link itself in
// place, not turn it into a regular file.
TEST(IniStoreSave, WritesThroughASymbolicLink)
{
    TempFolder dir;
    writeBytes(dir / "real/profile.ini", "[S]\nA=1\n");
    std::filesystem::create_symlink(dir / "real/profile.ini", dir / "link.ini");

    IniStore ini;
    ASSERT_TRUE(ini.load(dir / "link.ini"));
    ini.setValue("S", "A", "2");
    ASSERT_TRUE(ini.save(dir / "link.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
    EXPECT_EQ(readBytes(dir / "real/profile.ini"), "[S]\nA=2\n");
}

// A folder sits where the file should be, so both load and save fail. The folder and its contents
// must be left untouched, and no extra entry may remain beside it.
TEST(IniStoreSave, FailedSaveReportsFailureAndLeavesNoTemporaryFile)
{
    TempFolder dir;
    std::filesystem::create_directories(dir / "taken.ini/inside");

    IniStore ini;
    EXPECT_FALSE(ini.load(dir / "taken.ini"));
    ini.setValue("S", "A", "1");
    EXPECT_FALSE(ini.save(dir / "taken.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.ini/inside"));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

// Load fails on the missing file, but the store still accepts values, and the save creates both
// the missing folder and the file.
TEST(IniStoreSave, CreatesAMissingFileAndFolder)
{
    TempFolder dir;
    IniStore ini;
    EXPECT_FALSE(ini.load(dir / "new/one.ini"));
    ini.setValue("S", "A", "1");
    ASSERT_TRUE(ini.save(dir / "new/one.ini"));
    EXPECT_EQ(readBytes(dir / "new/one.ini"), "[S]\nA=1\n");
}

} // namespace
} // namespace qvx
