#include "ScanTestHelper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace qvx {
namespace {

using testing::Scanned;
using testing::ScanHarness;
using enum CounterSlot;
using enum BlockIndex;

// Source files are read byte by byte into units, as the loader does.
std::u16string ReadFixture(const char* name)
{
    std::ifstream in(std::string(QVX_FIXTURES_DIR) + "/metering/" + name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty()) << name;
    return std::u16string(bytes.begin(), bytes.end());
}

class ScannerOnTwoVersions : public ::testing::Test {
protected:
    const std::u16string m_old = ReadFixture("ring_old.c");
    const std::u16string m_new = ReadFixture("ring_new.c");
    ScanHarness m_harness;
};

// Every count reaches the whole block and the duplicate block whatever its class, so comparing with
// an old version may move counts between class blocks but never change these two; only the
// commented-out counts, which are defined by classes, may differ.
CounterVector WithoutCommentedOut(CounterVector counts)
{
    counts[COMMENTED_OUT_MLCOMMENTS] = 0;
    counts[COMMENTED_OUT_SLCOMMENTS] = 0;
    return counts;
}

TEST_F(ScannerOnTwoVersions, WholeAndDuplicateBlocksDoNotDependOnTheOtherVersion)
{
    const Scanned currentAlone = m_harness.scanCurrent(m_new, LanguageType::C);
    const Scanned currentCompared = m_harness.scanCurrent(m_new, LanguageType::C, m_old);
    const Scanned oldAlone = m_harness.scanCurrent(m_old, LanguageType::C);
    const Scanned oldCompared = m_harness.scanOld(m_new, m_old, LanguageType::C);
    ASSERT_TRUE(currentAlone.Ok && currentCompared.Ok && oldAlone.Ok && oldCompared.Ok);
    for (const BlockIndex block : {WholeBlock, DuplicateBlock}) {
        EXPECT_EQ(WithoutCommentedOut(currentAlone.Metrics.Blocks[block].Counts),
                  WithoutCommentedOut(currentCompared.Metrics.Blocks[block].Counts))
            << "current, block " << static_cast<int>(block);
        EXPECT_EQ(WithoutCommentedOut(oldAlone.Metrics.Blocks[block].Counts),
                  WithoutCommentedOut(oldCompared.Metrics.Blocks[block].Counts))
            << "old, block " << static_cast<int>(block);
    }
    EXPECT_EQ(currentAlone.Metrics.CharSum, currentCompared.Metrics.CharSum);
}

// Every line, code line and statement has exactly one class.
TEST_F(ScannerOnTwoVersions, LinesCodeLinesAndStatementsSplitExactlyOverTheClassBlocks)
{
    const Scanned current = m_harness.scanCurrent(m_new, LanguageType::C, m_old);
    const Scanned old = m_harness.scanOld(m_new, m_old, LanguageType::C);
    for (const Scanned* version : {&current, &old}) {
        ASSERT_TRUE(version->Ok);
        for (const CounterSlot slot : {LINES, SLOC, LLOC, FILES}) {
            uint32_t sum = 0;
            for (const BlockIndex block : {NewBlock, ModifiedBlock, RefactoredBlock, SameBlock})
                sum += version->count(block, slot);
            EXPECT_EQ(sum, version->whole(slot)) << "slot " << static_cast<int>(slot);
        }
        EXPECT_EQ(version->State, ChangeState::Modified);
        EXPECT_EQ(version->count(ModifiedBlock, FILES), 1u);
        EXPECT_GT(version->count(SameBlock, LINES), version->count(NewBlock, LINES))
            << "most of the file is unchanged";
    }
    EXPECT_EQ(current.whole(COMMENTED_OUT_SLCOMMENTS), 1u) << "the commented-out declaration";
    EXPECT_EQ(current.whole(UNFINISHED_TASKS), 1u);
    EXPECT_EQ(old.whole(UNFINISHED_TASKS), 0u);
    EXPECT_EQ(current.whole(LINES), 47u) << "blank lines do not count";
    EXPECT_EQ(old.whole(LINES), 40u);
}

} // namespace
} // namespace qvx
