/*
 * Tests TextFile reading, writing, locking and failure results, plus the folder helpers
 * createFolderPath, isFolder and fileExists, against real files in a TempFolder. Each test lays
 * down exact bytes with writeBytesTo and opens them through TextFile. It then checks the decoded
 * UTF-16 units, or reads the raw bytes back with readBytesFrom. Where cases differ only in their
 * bytes, the test loops over a table and uses SCOPED_TRACE to name the failing case.
 */
#include "text/TextFile.h"

#include "text/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvx {
namespace {

using testing::readBytesFrom;
using testing::TempFolder;
using testing::writeBytesTo;

// Builds a string from byte values so a case can hold bytes above 0x7F and embedded zeros; for
// example {0xFF, 0xFE} gives a two-char string.
std::string bytes(std::initializer_list<unsigned> values) {
  std::string s;
  for (unsigned v : values)
    s.push_back(static_cast<char>(v));
  return s;
}

// charCount is file bytes divided by charSize, so it counts the marks and carriage returns that
// reading drops. For example, "a\r\nb\r\n" counts 6 but reads 4 units, and FF FE 'x' 0 'y' counts
// 5 / 2 = 2.
struct ReadCase {
  const char* name;
  std::string content;
  bool utf16;
  std::u16string text;
  std::int64_t charCount;
};

TEST(TextFileRead, DetectsEncodingAndDropsMarksAndCarriageReturns) {
  const std::vector<ReadCase> cases = {
      {"plain", "ab\ncd", false, u"ab\ncd", 5},
      {"crlf dropped, still counted", "a\r\nb\r\n", false, u"a\nb\n", 6},
      {"utf8 mark skipped", bytes({0xEF, 0xBB, 0xBF, 'h', 'i'}), false, u"hi", 5},
      {"utf8 bytes pass one to one", bytes({0xC3, 0xA9}), false, u"\u00C3\u00A9", 2},
      {"partial utf8 mark is text", bytes({0xEF, 0xBB}), false, u"\u00EF\u00BB", 2},
      {"big-endian mark is 8-bit text", bytes({0xFE, 0xFF, 'a'}), false, u"\u00FE\u00FFa", 3},
      {"utf16", bytes({0xFF, 0xFE, 'a', 0, 0xAC, 0x20, '\n', 0}), true, u"a\u20AC\n", 4},
      {"utf16 inner marks dropped",
       bytes({0xFF, 0xFE, 'a', 0, 0xFF, 0xFE, 'b', 0, 0xFF, 0xFE}), true, u"ab", 5},
      {"utf16 carriage return dropped", bytes({0xFF, 0xFE, 'x', 0, '\r', 0, '\n', 0}), true,
       u"x\n", 4},
      {"utf16 odd last byte ignored", bytes({0xFF, 0xFE, 'x', 0, 'y'}), true, u"x", 2},
  };
  TempFolder dir;
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The same path is reused for every case; writeBytesTo truncates, so each case sees only its
    // own bytes.
    const std::string path = dir / "f.txt";
    writeBytesTo(path, c.content);
    TextFile f;
    ASSERT_TRUE(f.openRead(path));
    EXPECT_EQ(f.isUtf16(), c.utf16);
    EXPECT_EQ(f.charSize(), c.utf16 ? 2 : 1);
    EXPECT_EQ(f.charCount(), c.charCount);
    std::u16string text;
    // The limit of 100 is above every case's length, so one call returns the whole text.
    EXPECT_EQ(f.readUnits(text, 100), static_cast<std::int64_t>(c.text.size()));
    EXPECT_EQ(text, c.text);
  }
}

// A file that is empty or holds only a mark returns -1 on the first read and still stores a zero
// in buf[0].
TEST(TextFileRead, EmptyTextsReportEndAtFirstRead) {
  TempFolder dir;
  for (const std::string& content : {std::string(), bytes({0xEF, 0xBB, 0xBF}), bytes({0xFF, 0xFE})}) {
    writeBytesTo(dir / "e.txt", content);
    TextFile f;
    ASSERT_TRUE(f.openRead(dir / "e.txt"));
    char16_t buf[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(f.readUnits(buf, 3), -1);
    EXPECT_EQ(buf[0], 0);
  }
}

// Each read stops after 3 units. The \r is dropped before counting, so "a\r\nb" yields "a\nb". buf
// has room for a fourth unit, where the terminating zero goes; std::u16string(buf) depends on that
// zero.
TEST(TextFileRead, ReadsInPiecesAndTerminates) {
  TempFolder dir;
  writeBytesTo(dir / "p.txt", "a\r\nbcd\r\ne");
  TextFile f;
  ASSERT_TRUE(f.openRead(dir / "p.txt"));
  char16_t buf[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(f.readUnits(buf, 3), 3);
  EXPECT_EQ(std::u16string(buf), u"a\nb");
  EXPECT_EQ(f.readUnits(buf, 3), 3);
  EXPECT_EQ(std::u16string(buf), u"cd\n");
  EXPECT_EQ(f.readUnits(buf, 3), 1);
  EXPECT_EQ(std::u16string(buf), u"e");
  EXPECT_EQ(f.readUnits(buf, 3), -1);
}

// 50000 lines of "line\r\n" read back as 50000 × 5 = 250000 units. charCount (300000 in 8-bit,
// 300001 in UTF-16 with the mark) is a safe upper limit because it still counts each \r.
TEST(TextFileRead, LargeFileCrossesReadChunks) {
  TempFolder dir;
  for (const bool utf16 : {false, true}) {
    SCOPED_TRACE(utf16 ? "utf16" : "8-bit");
    // UTF-16 content starts with the FF FE mark, and each ASCII char is followed by a zero byte
    // (low byte first).
    std::string content = utf16 ? bytes({0xFF, 0xFE}) : std::string();
    for (int i = 0; i < 50000; ++i)
      for (char c : std::string("line\r\n")) {
        content.push_back(c);
        if (utf16)
          content.push_back('\0');
      }
    writeBytesTo(dir / "big.txt", content);
    TextFile f;
    ASSERT_TRUE(f.openRead(dir / "big.txt"));
    std::u16string text;
    ASSERT_EQ(f.readUnits(text, static_cast<std::size_t>(f.charCount())), 250000);
    EXPECT_EQ(text.substr(0, 10), u"line\nline\n");
    EXPECT_EQ(text.substr(text.size() - 5), u"line\n");
    EXPECT_EQ(text.find(u'\r'), std::u16string::npos);
  }
}

// appendLine returns units written including "\r\n", so "abc" gives 5. openReadWrite writes after
// the existing "x". In a file made by create(..., true) the mark comes first and "a" gives 3
// units.
TEST(TextFileWrite, AppendLineWritesTextAndLineEnd) {
  TempFolder dir;
  const std::string path = dir / "log.txt";
  writeBytesTo(path, "x");
  TextFile f;
  ASSERT_TRUE(f.openReadWrite(path));
  EXPECT_EQ(f.appendLine(u"abc"), 5u);
  f.close();
  EXPECT_EQ(readBytesFrom(path), "xabc\r\n");

  ASSERT_TRUE(f.create(dir / "w.txt", true));
  EXPECT_EQ(f.appendLine(u"a"), 3u);
  f.close();
  EXPECT_EQ(readBytesFrom(dir / "w.txt"), bytes({0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0}));
}

// In an 8-bit file writeUnits keeps only the low byte of each unit, so U+20AC is written as 0xAC.
// In a UTF-16 file writeBytes widens each byte to a unit, so 0xE9 becomes E9 00. Both return
// counts in units, not bytes.
TEST(TextFileWrite, UnitsAndBytesFollowTheFileEncoding) {
  TempFolder dir;
  TextFile f;
  ASSERT_TRUE(f.create(dir / "8.txt", false));
  EXPECT_EQ(f.writeUnits(u"\u20AC!"), 2u);
  EXPECT_EQ(f.writeBytes("\xE9z"), 2u);
  f.close();
  EXPECT_EQ(readBytesFrom(dir / "8.txt"), bytes({0xAC, '!', 0xE9, 'z'}));

  ASSERT_TRUE(f.create(dir / "16.txt", true));
  EXPECT_EQ(f.writeUnits(u"\u20AC"), 1u);
  EXPECT_EQ(f.writeBytes("\xE9"), 1u);
  f.close();
  EXPECT_EQ(readBytesFrom(dir / "16.txt"), bytes({0xFF, 0xFE, 0xAC, 0x20, 0xE9, 0}));
}

// create empties an existing file. openOrCreate keeps the encoding of an existing UTF-16 file
// despite the false flag, and uses the flag only when it makes a new file.
TEST(TextFileWrite, CreateTruncatesAndOpenOrCreateKeepsExistingEncoding) {
  TempFolder dir;
  const std::string path = dir / "r.txt";
  writeBytesTo(path, "old content");
  TextFile f;
  ASSERT_TRUE(f.create(path, false));
  EXPECT_EQ(f.charCount(), 0);
  f.close();
  EXPECT_EQ(readBytesFrom(path), "");

  ASSERT_TRUE(f.create(path, true));
  f.close();
  ASSERT_TRUE(f.openOrCreate(path, false));
  EXPECT_TRUE(f.isUtf16());
  EXPECT_EQ(f.appendLine(u"z"), 3u);
  f.close();
  EXPECT_EQ(readBytesFrom(path), bytes({0xFF, 0xFE, 'z', 0, '\r', 0, '\n', 0}));

  ASSERT_TRUE(f.openOrCreate(dir / "new.txt", false));
  EXPECT_FALSE(f.isUtf16());
  EXPECT_EQ(f.charCount(), 0);
}

// seekBackFromEnd counts characters: "<tail>" is 6 units, so the write starts at '<' and
// "NEW<tail>" both overwrites and extends the file. truncate then leaves a charCount of 0.
TEST(TextFileWrite, InsertBeforeTailAndTruncate) {
  TempFolder dir;
  const std::string path = dir / "h.txt";
  TextFile f;
  ASSERT_TRUE(f.create(path, true));
  f.writeUnits(u"head<tail>");
  f.close();
  ASSERT_TRUE(f.openReadWrite(path));
  ASSERT_TRUE(f.seekBackFromEnd(6));
  f.writeUnits(u"NEW<tail>");
  f.close();
  ASSERT_TRUE(f.openRead(path));
  std::u16string text;
  f.readUnits(text, 100);
  EXPECT_EQ(text, u"headNEW<tail>");
  f.close();

  ASSERT_TRUE(f.openReadWrite(path));
  ASSERT_TRUE(f.truncate());
  EXPECT_EQ(f.charCount(), 0);
}

// create makes only one missing parent level: "sub" is made, "x/y" fails, and the failed create
// leaves the object closed.
TEST(TextFileWrite, CreateMakesOneMissingParentLevel) {
  TempFolder dir;
  TextFile f;
  EXPECT_TRUE(f.create(dir / "sub/a.txt", false));
  EXPECT_TRUE(isFolder(dir / "sub"));
  EXPECT_FALSE(f.create(dir / "x/y/a.txt", false));
  EXPECT_FALSE(f.isOpen());
}

// On an object that never opened, every call returns its failure value: -1 for reads, 0 for writes
// and counts, false for truncate and seek. A folder path also fails openRead.
TEST(TextFileFailure, OpensFailCleanly) {
  TempFolder dir;
  TextFile f;
  EXPECT_FALSE(f.openRead(""));
  EXPECT_FALSE(f.create("", false));
  EXPECT_FALSE(f.openRead(dir / "missing.txt"));
  EXPECT_FALSE(f.openReadWrite(dir / "missing.txt"));
  EXPECT_FALSE(f.openRead(dir.path()));
  EXPECT_FALSE(f.isOpen());
  char16_t buf[2];
  EXPECT_EQ(f.readUnits(buf, 1), -1);
  EXPECT_EQ(f.appendLine(u"a"), 0u);
  EXPECT_EQ(f.writeUnits(u"a"), 0u);
  EXPECT_EQ(f.charCount(), 0);
  EXPECT_FALSE(f.truncate());
  EXPECT_FALSE(f.seekBackFromEnd(0));
}

// Readers share the file; openReadWrite, create and openOrCreate are all refused while any other
// handle is open. The "keep me" check shows a refused create does not truncate first.
TEST(TextFileLocks, ReadersShareWritersAreExclusive) {
  TempFolder dir;
  const std::string path = dir / "shared.txt";
  writeBytesTo(path, "keep me");
  TextFile reader1, reader2, writer;
  ASSERT_TRUE(reader1.openRead(path));
  EXPECT_TRUE(reader2.openRead(path));
  EXPECT_FALSE(writer.openReadWrite(path));
  EXPECT_FALSE(writer.create(path, false));
  EXPECT_EQ(readBytesFrom(path), "keep me"); // a refused create cuts nothing
  reader1.close();
  reader2.close();

  ASSERT_TRUE(writer.openReadWrite(path));
  EXPECT_FALSE(reader1.openRead(path));
  TextFile writer2;
  EXPECT_FALSE(writer2.openOrCreate(path, false));
  writer.close();
  EXPECT_TRUE(reader1.openRead(path));
}

// createFolderPath succeeds if the folder already exists and accepts a trailing separator. It
// fails on an empty path or when any level is a regular file.
TEST(FileSystem, CreateFolderPathMakesEveryMissingLevel) {
  TempFolder dir;
  EXPECT_TRUE(createFolderPath(dir / "a/b/c"));
  EXPECT_TRUE(isFolder(dir / "a/b/c"));
  EXPECT_TRUE(createFolderPath(dir / "a/b/c"));   // exists already
  EXPECT_TRUE(createFolderPath(dir / "a/d/e/"));  // trailing separator
  EXPECT_TRUE(isFolder(dir / "a/d/e"));
  writeBytesTo(dir / "file", "x");
  EXPECT_FALSE(createFolderPath(dir / "file"));
  EXPECT_FALSE(createFolderPath(dir / "file/sub/deeper"));
  EXPECT_FALSE(createFolderPath(""));
}

// fileExists holds only for regular files and isFolder only for folders; a missing path or ""
// fails both.
TEST(FileSystem, ExistsAndFolderTests) {
  TempFolder dir;
  writeBytesTo(dir / "f.txt", "x");
  EXPECT_TRUE(fileExists(dir / "f.txt"));
  EXPECT_FALSE(fileExists(dir / "none.txt"));
  EXPECT_FALSE(fileExists(dir.path()));
  EXPECT_FALSE(fileExists(""));
  EXPECT_TRUE(isFolder(dir.path()));
  EXPECT_FALSE(isFolder(dir / "f.txt"));
  EXPECT_FALSE(isFolder(dir / "none"));
}

} // namespace
} // namespace qvx
