/*
 * Tests SourcePair loading, line splitting and comparison. load turns file bytes into filtered
 * UTF-16 text, or reports kNoText or kUnreadable. splitLines yields line records. compareTexts and
 * compare label each character as part of an unchanged run or a change, then build diff blocks and
 * a distinct list with duplicate counts. Options are set before comparing, and text passed to
 * compareTexts is first normalized the way load does it.
 */
#include "text/SourcePair.h"

#include "text/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace qvx {
namespace {

using testing::TempFolder;
using testing::writeBytesTo;

// The label of an unchanged run is its number with kUnchangedBit set, e.g. U(1) for the first run;
// change labels are plain numbers such as 2.
constexpr std::int32_t U(std::int32_t run) { return run | kUnchangedBit; }

// The options the analysis uses.
void analysisOptions(SourcePair& pair) {
  pair.setPrintableOnly(true);
  pair.setTrimWhiteSpace(true);
  pair.setBuildBlocks(true);
  pair.setSortBlocks(true);
}

// Copies each byte into one UTF-16 unit without decoding, so it is fit only for ASCII.
std::u16string widen(std::string_view s) { return std::u16string(s.begin(), s.end()); }

struct LoadCase {
  const char* name;
  std::string bytes;
  std::u16string text;
};

TEST(SourceLoad, NormalisesToPrintableTextWithReducedWhiteSpace) {
  // The cases show blank runs cut to their first unit and line ends trimmed, blank lines dropped
  // except one leading one, BOMs and bytes outside printable ASCII dropped, and a final '\n'
  // added; text with nothing printable becomes "\n".
  const std::vector<LoadCase> cases = {
      {"white space reduced", "  int  x ;  \r\n\r\n\tfoo()\n", u"int x ;\nfoo()\n"},
      {"blank lines only", "\r\n  \n\t\t\n\n", u"\n"},
      {"leading blank line survives once", "\n\n  \nabc", u"\nabc\n"},
      {"utf16 mark dropped", std::string("\xFF\xFE" "a\0 \0 \0b\0\r\0\n\0", 14), u"a b\n"},
      {"utf16 odd last byte ignored", std::string("\xFF\xFEz\0q", 5), u"z\n"},
      {"utf8 bytes dropped", "caf\xC3\xA9 = 1;\n", u"caf = 1;\n"},
      {"utf8 mark dropped", "\xEF\xBB\xBFx\n", u"x\n"},
      {"final line feed added", "x", u"x\n"},
      {"nothing printable", std::string("\x01\x00\x7F", 3), u"\n"},
      {"tabs inside a line", "a\t\t b", u"a\tb\n"},
  };
  TempFolder dir;
  SourcePair pair;
  analysisOptions(pair);
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytesTo(dir / "s.c", c.bytes);
    std::u16string text;
    // load returns the length of the resulting text in UTF-16 units.
    EXPECT_EQ(pair.load(dir / "s.c", text), static_cast<int>(c.text.size()));
    EXPECT_EQ(text, c.text);
  }
}

TEST(SourceLoad, WithoutPrintableFilterCarriageReturnIsWhiteSpace) {
  TempFolder dir;
  SourcePair pair; // printable only is off by default
  writeBytesTo(dir / "s.c", "a \r\n\xE9\r\n");
  std::u16string text;
  // Without the printable filter, '\r' counts as trimmable white space and byte E9 is kept as
  // U+00E9, giving four units.
  EXPECT_EQ(pair.load(dir / "s.c", text), 4);
  EXPECT_EQ(text, u"a\n\u00E9\n");
  // With trimming off, spaces and "\r\n" stay as they are in the file.
  pair.setTrimWhiteSpace(false);
  pair.load(dir / "s.c", text);
  EXPECT_EQ(text, u"a \r\n\u00E9\r\n");
}

TEST(SourceLoad, MissingEmptyAndUnreadableFiles) {
  TempFolder dir;
  SourcePair pair;
  std::u16string text = u"stale";
  // An empty path or an empty file gives kNoText and clears the output; an absent file, a folder
  // or a pipe gives kUnreadable.
  EXPECT_EQ(pair.load("", text), SourcePair::kNoText);
  EXPECT_TRUE(text.empty());
  writeBytesTo(dir / "empty.c", "");
  EXPECT_EQ(pair.load(dir / "empty.c", text), SourcePair::kNoText);
  EXPECT_EQ(pair.load(dir / "absent.c", text), SourcePair::kUnreadable);
  EXPECT_EQ(pair.load(dir.path(), text), SourcePair::kUnreadable);
  // A named pipe must be refused, not waited on.
  ASSERT_EQ(::mkfifo((dir / "pipe.c").c_str(), 0600), 0);
  EXPECT_EQ(pair.load(dir / "pipe.c", text), SourcePair::kUnreadable);
}

TEST(SourceLines, SplitCarriesStartLengthAndChecksum) {
  SourcePair pair;
  std::vector<LineRecord> lines;
  // For "ab\n\nc" the lines start at 0, 3 and 4, and each length includes its '\n'; the checksum
  // is the sum of the units, 97 + 98 + 10 = 205.
  ASSERT_TRUE(pair.splitLines(u"ab\n\nc", lines));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].start, 0);
  EXPECT_EQ(lines[0].length, 3);
  EXPECT_EQ(lines[0].checksum, 'a' + 'b' + 10);
  EXPECT_EQ(lines[1].start, 3);
  EXPECT_EQ(lines[1].length, 1);
  EXPECT_EQ(lines[2].start, 4);
  EXPECT_EQ(lines[2].length, 1); // the last unit closes the line
  // The length is given so that the view keeps the 0 unit and "y\n" after it.
  ASSERT_TRUE(pair.splitLines(std::u16string_view(u"x\0y\n", 4), lines));
  ASSERT_EQ(lines.size(), 1u); // a 0 unit ends the walk
  EXPECT_EQ(lines[0].length, 2);
}

// compare widens both texts, normalizes the non-empty ones, then runs compareTexts. The pair is
// reused, so options set in a test carry over to its later comparisons.
class SourceCompare : public ::testing::Test {
protected:
  SourceCompare() { analysisOptions(pair); }
  bool compare(std::string_view current, std::string_view old) {
    std::u16string a = widen(current), b = widen(old);
    if (!a.empty())
      pair.normalize(a);
    if (!b.empty())
      pair.normalize(b);
    return pair.compareTexts(a, b);
  }
  SourcePair pair;
};

// Line i reads "int valueI = 7*I;", e.g. "int value3 = 21;", so every line is distinct;
// changedLine is replaced by change.
std::string numberedLines(int count, int changedLine = -1, std::string_view change = {}) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i == changedLine)
      text += change;
    else
      text += "int value" + std::to_string(i) + " = " + std::to_string(i * 7) + ";";
    text += "\n";
  }
  return text;
}

TEST_F(SourceCompare, IdenticalTextsAreOneUnchangedRun) {
  const std::string text = numberedLines(50);
  ASSERT_TRUE(compare(text, text));
  ASSERT_EQ(pair.currentLabelCount(), static_cast<std::int32_t>(text.size()));
  for (std::int32_t i = 0; i < pair.currentLabelCount(); ++i) {
    ASSERT_EQ(pair.currentLabel(i), U(1));
    ASSERT_EQ(pair.oldLabel(i), U(1));
  }
  EXPECT_TRUE(pair.diffBlocks().empty());
  EXPECT_TRUE(pair.distinctBlocks().empty());
}

TEST_F(SourceCompare, OneSideEmptyIsOneWholeBlock) {
  ASSERT_TRUE(compare("a = b;\nc;\n", ""));
  EXPECT_TRUE(pair.currentLoaded());
  EXPECT_FALSE(pair.oldLoaded());
  EXPECT_EQ(pair.oldLabelCount(), 0);
  for (std::int32_t label : pair.currentLabels())
    ASSERT_EQ(label, kWholeSideChanged);
  // Field order is label, currentStart, currentLength, currentHash, oldStart, oldLength, oldHash;
  // a whole-side block spans the 10 units with hash 1, and the empty side is all zero.
  const DiffBlock whole{kWholeSideChanged, 0, 10, 1, 0, 0, 0};
  ASSERT_EQ(pair.diffBlocks().size(), 1u);
  EXPECT_EQ(pair.diffBlocks()[0], whole);
  EXPECT_EQ(pair.findBlock(kWholeSideChanged), whole);
  EXPECT_EQ(pair.duplicateCount(kWholeSideChanged), 0);

  ASSERT_TRUE(compare("", "q\n"));
  const DiffBlock deleted{kWholeSideChanged, 0, 0, 0, 0, 2, 1};
  ASSERT_EQ(pair.diffBlocks().size(), 1u);
  EXPECT_EQ(pair.diffBlocks()[0], deleted);
}

TEST_F(SourceCompare, OneSidedPairsCanBeLeftUnlabelled) {
  // With one-sided labelling off, both texts still load but get no labels or blocks.
  pair.setLabelOneSided(false);
  for (const auto& [current, old] : {std::pair<std::string, std::string>{"a = b;\nc;\n", ""}, {"", "q\n"}}) {
    ASSERT_TRUE(compare(current, old));
    EXPECT_EQ(pair.currentText().empty(), current.empty()); // loaded all the same
    EXPECT_EQ(pair.oldText().empty(), old.empty());
    EXPECT_EQ(pair.currentLabelCount(), 0);
    EXPECT_EQ(pair.oldLabelCount(), 0);
    EXPECT_TRUE(pair.diffBlocks().empty());
  }
  // A pair with text on both sides is labelled all the same.
  ASSERT_TRUE(compare("a;\nb;\n", "a;\nc;\n"));
  EXPECT_EQ(pair.currentLabelCount(), static_cast<std::int32_t>(pair.currentText().size()));
  EXPECT_EQ(pair.diffBlocks().size(), 1u);
}

TEST_F(SourceCompare, OneChangedLineInTheMiddle) {
  const std::string old = numberedLines(100);
  const std::string current = numberedLines(100, 50, "int value50 = 351;");
  // The changed line starts at the same offset in both texts, so one index serves both sides.
  ASSERT_EQ(numberedLines(100).find("int value50 = 350;"), current.find("int value50 = 351;"));
  ASSERT_TRUE(compare(current, old));
  const std::int32_t lineStart = static_cast<std::int32_t>(current.find("int value50"));
  // "int value50 = 35" is 16 units, so lineStart + 16 is the last digit, '1' against '0'.
  const std::int32_t digit = lineStart + 16; // the last digit of the number
  ASSERT_EQ(current[static_cast<std::size_t>(digit)], '1');
  ASSERT_EQ(old[static_cast<std::size_t>(digit)], '0');
  for (std::int32_t i = 0; i < pair.currentLabelCount(); ++i) {
    // Unchanged run 1, change 2, unchanged run 3: the numbers go up along the text and are shared
    // by both sides.
    const std::int32_t expected = i < digit ? U(1) : i == digit ? 2 : U(3);
    ASSERT_EQ(pair.currentLabel(i), expected) << "current " << i;
    ASSERT_EQ(pair.oldLabel(i), expected) << "old " << i;
  }
  ASSERT_EQ(pair.diffBlocks().size(), 1u);
  // Here the hash of one unit equals its code, '1' and '0'.
  const DiffBlock expected{2, digit, 1, '1', digit, 1, '0'};
  EXPECT_EQ(pair.diffBlocks()[0], expected);
  EXPECT_EQ(pair.findBlock(2), expected);
  // Only change labels have blocks; run 3 is unchanged, and -1 matches nothing.
  EXPECT_FALSE(pair.findBlock(3).has_value());
  EXPECT_FALSE(pair.findBlock(-1).has_value());
}

TEST_F(SourceCompare, SameEditTwiceCountsAsOneDuplicate) {
  std::string old = numberedLines(60);
  std::string current = old;
  for (std::string_view line : {"int value10 = 70;", "int value40 = 280;"}) {
    const std::size_t at = current.find(line);
    // Each ';' becomes " + delta;", so each insertion is " + delta" (8 units) with nothing removed
    // from the old side.
    current.replace(at, line.size(), std::string(line.substr(0, line.size() - 1)) + " + delta;");
  }
  ASSERT_TRUE(compare(current, old));
  ASSERT_EQ(pair.diffBlocks().size(), 2u);
  const DiffBlock first = pair.diffBlocks()[0];
  const DiffBlock second = pair.diffBlocks()[1];
  EXPECT_EQ(first.currentLength, 8);
  EXPECT_EQ(first.currentHash, blockHash(u" + delta"));
  EXPECT_EQ(first.oldLength, 0);
  EXPECT_EQ(second.currentHash, first.currentHash);
  ASSERT_EQ(pair.distinctBlocks().size(), 1u);
  EXPECT_EQ(pair.duplicateCount(first.label), 1);
  // Only the label that holds the distinct slot answers duplicateCount; the duplicate's own label
  // gives nothing.
  EXPECT_FALSE(pair.duplicateCount(second.label).has_value());
  EXPECT_EQ(pair.findBlock(second.label), second);
  EXPECT_FALSE(pair.duplicateCount(0).has_value());
  EXPECT_FALSE(pair.duplicateCount(-1).has_value());
}

TEST_F(SourceCompare, LinesOnlyInTheOldText) {
  const std::string current = numberedLines(30);
  std::string old = current;
  const std::string removed = "remove(me);\nand(me);\n";
  old.insert(current.find("int value12"), removed);
  ASSERT_TRUE(compare(current, old));
  for (std::int32_t label : pair.currentLabels())
    ASSERT_TRUE(isUnchangedLabel(label));
  ASSERT_EQ(pair.diffBlocks().size(), 1u);
  const DiffBlock& block = pair.diffBlocks()[0];
  EXPECT_EQ(block.currentStart, 0);
  EXPECT_EQ(block.currentLength, 0);
  // The empty current side reports start 0 and hash 0.
  EXPECT_EQ(block.currentHash, 0);
  EXPECT_EQ(block.oldStart, static_cast<std::int32_t>(current.find("int value12")));
  EXPECT_EQ(block.oldLength, static_cast<std::int32_t>(removed.size()));
  EXPECT_EQ(block.oldHash, blockHash(widen(removed)));
}

TEST_F(SourceCompare, LinesWithTheSameChecksumDiffer) {
  // "abc" and "acb" have the same checksum, yet unit 4 ('b' against 'c') must still be labelled
  // changed.
  ASSERT_TRUE(compare("x;\nabc\ny;\n", "x;\nacb\ny;\n"));
  EXPECT_EQ(pair.diffBlocks().size(), 1u);
  EXPECT_TRUE(isChangeLabel(pair.currentLabel(4)));
}

TEST_F(SourceCompare, LetterCaseCountsUnlessIgnored) {
  const std::string current = numberedLines(20) + "CALL(x);\n" + numberedLines(5);
  const std::string old = numberedLines(20) + "call(x);\n" + numberedLines(5);
  ASSERT_TRUE(compare(current, old));
  EXPECT_FALSE(pair.diffBlocks().empty());
  // With ignoreCase set, CALL and call compare equal, leaving no blocks.
  pair.setIgnoreCase(true);
  ASSERT_TRUE(compare(current, old));
  EXPECT_TRUE(pair.diffBlocks().empty());
}

TEST(SourceCompareFiles, LoadsBothSidesAndHonoursMissingSides) {
  TempFolder dir;
  writeBytesTo(dir / "new.c", "a();\nb();\n");
  writeBytesTo(dir / "old.c", "a();\n");
  writeBytesTo(dir / "empty.c", "");
  SourcePair pair;
  analysisOptions(pair);
  // With the third argument true, an empty path or empty file is taken as a one-sided pair; with
  // false, an empty path makes compare fail, and an absent file fails in either case.
  ASSERT_TRUE(pair.compare(dir / "new.c", dir / "old.c", true));
  EXPECT_TRUE(pair.currentLoaded() && pair.oldLoaded());
  EXPECT_EQ(pair.currentText(), u"a();\nb();\n");
  ASSERT_EQ(pair.diffBlocks().size(), 1u);
  // "a();\n" is 5 units, so the added line starts at 5.
  EXPECT_EQ(pair.diffBlocks()[0].currentStart, 5);

  ASSERT_TRUE(pair.compare(dir / "new.c", dir / "empty.c", true));
  EXPECT_FALSE(pair.oldLoaded());
  EXPECT_EQ(pair.currentLabel(0), kWholeSideChanged);
  EXPECT_FALSE(pair.compare(dir / "new.c", "", false));

  ASSERT_TRUE(pair.compare("", dir / "empty.c", true)); // nothing on either side
  EXPECT_EQ(pair.currentLabelCount(), 0);
  EXPECT_TRUE(pair.diffBlocks().empty());

  EXPECT_FALSE(pair.compare(dir / "new.c", dir / "absent.c", true));
}

TEST(SourceCompareStop, StopRequestFailsTheComparison) {
  // A stop request already set makes compareTexts return false; after clearing it, the run
  // succeeds and progress ends between 0 and 100.
  std::atomic<bool> stop{true};
  std::atomic<std::int32_t> progress{-1};
  SourcePair pair(&progress, &stop);
  analysisOptions(pair);
  std::u16string a = u"a;\nb;\n", b = u"a;\nc;\n";
  EXPECT_FALSE(pair.compareTexts(a, b));
  stop = false;
  EXPECT_TRUE(pair.compareTexts(a, b));
  EXPECT_GE(progress.load(), 0);
  EXPECT_LE(progress.load(), 100);
}

} // namespace
} // namespace qvx
