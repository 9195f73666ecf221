/*
 * Tests the counter arithmetic, whole-file accumulation and result clearing of the metering
 * records, plus the mapping from change state to block. Counter vectors add slot by slot, except
 * the two scope slots, which keep the larger value. Subtraction floors every slot at zero.
 * AccumulateMetrics sums blocks up to NetBlock and most header fields. ClearResults resets only
 * time and percent fields.
 */
#include "metering/FileMetrics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace qvx {
namespace {

// The two scope slots combine by maximum in either direction: target 5 against source 2 keeps 5,
// and target 1 against source 7 takes 7. The last check shows that the source vector is left
// unchanged.
TEST(CounterVector, AddSumsCountersAndKeepsMaximaOfScopeSlots)
{
    CounterVector target;
    CounterVector source;
    target[CounterSlot::LINES] = 3;
    source[CounterSlot::LINES] = 4;
    target[CounterSlot::LICENSE_MARKS] = 1;
    source[CounterSlot::LICENSE_MARKS] = 2;
    target[CounterSlot::SCOPE_DEPTH] = 5;
    source[CounterSlot::SCOPE_DEPTH] = 2;
    target[CounterSlot::SCOPE_CYCLOMATIC] = 1;
    source[CounterSlot::SCOPE_CYCLOMATIC] = 7;

    AddCounters(target, source);

    EXPECT_EQ(target[CounterSlot::LINES], 7u);
    EXPECT_EQ(target[CounterSlot::LICENSE_MARKS], 3u) << "slot 43 is still summed";
    EXPECT_EQ(target[CounterSlot::SCOPE_DEPTH], 5u) << "a smaller depth keeps the target's";
    EXPECT_EQ(target[CounterSlot::SCOPE_CYCLOMATIC], 7u) << "a larger maximum is taken";
    EXPECT_EQ(source[CounterSlot::LINES], 4u);
}

// Each source slot holds its own index and each target slot holds 10, so a summed slot i reads 10
// + i. The maxima show that SCOPE_DEPTH is slot 44 and SCOPE_CYCLOMATIC is slot 45, since max(10,
// 44) = 44 and max(10, 45) = 45.
TEST(CounterVector, AddSumsEverySlotBelowTheMaxima)
{
    CounterVector target;
    CounterVector source;
    for (std::size_t i = 0; i < CounterSlotCount; ++i) {
        target[i] = 10;
        source[i] = static_cast<std::uint32_t>(i);
    }
    AddCounters(target, source);
    for (std::size_t i = 0; i < 44; ++i)
        EXPECT_EQ(target[i], 10 + i) << "slot " << i;
    EXPECT_EQ(target[CounterSlot::SCOPE_DEPTH], 44u);
    EXPECT_EQ(target[CounterSlot::SCOPE_CYCLOMATIC], 45u);
}

// Unlike addition, subtraction treats the scope maxima like any other slot: 2 - 6 becomes 0 rather
// than keeping a maximum.
TEST(CounterVector, SubtractFloorsEverySlotAtZero)
{
    CounterVector target;
    CounterVector source;
    target[CounterSlot::MLCOMMENTS] = 3;
    source[CounterSlot::MLCOMMENTS] = 5;
    target[CounterSlot::CODE_CHARS] = 9;
    source[CounterSlot::CODE_CHARS] = 4;
    target[CounterSlot::SCOPE_CYCLOMATIC] = 2;
    source[CounterSlot::SCOPE_CYCLOMATIC] = 6;

    SubtractCounters(target, source);

    EXPECT_EQ(target[CounterSlot::MLCOMMENTS], 0u) << "3 - 5 must not wrap";
    EXPECT_EQ(target[CounterSlot::CODE_CHARS], 5u);
    EXPECT_EQ(target[CounterSlot::SCOPE_CYCLOMATIC], 0u) << "the maximum slots are subtracted too";
}

// A default record has empty paths for both versions, Unknown state and language, and every block
// equal to a default block with all counts zero.
TEST(FileRecord, DefaultRecordReadsAsUnanalysedFile)
{
    const FileRecord record;
    EXPECT_TRUE(record.Current.Path.empty());
    EXPECT_TRUE(record.Old.Path.empty());
    EXPECT_EQ(record.State, ChangeState::Unknown);
    EXPECT_EQ(record.Language, LanguageType::Unknown);
    for (const FileMetrics* metrics : {&record.Current, &record.Old}) {
        for (const MetricsBlock& block : metrics->Blocks) {
            EXPECT_EQ(block, MetricsBlock{});
            for (std::uint32_t count : block.Counts)
                EXPECT_EQ(count, 0u);
        }
    }
}

// Builds metrics whose block b has LINES = base + b and SCOPE_DEPTH = base. The header fields are
// scaled from base, so each sum or kept value can be told apart after accumulation.
FileMetrics metricsWith(std::uint32_t base)
{
    FileMetrics m;
    for (std::size_t b = 0; b < BlockCount; ++b) {
        m.Blocks[b].Counts[CounterSlot::LINES] = base + static_cast<std::uint32_t>(b);
        m.Blocks[b].Counts[CounterSlot::SCOPE_DEPTH] = base;
    }
    m.StorageSize = static_cast<std::int32_t>(base * 100);
    m.FileTime = base * 1000;
    m.CharSum = static_cast<std::int32_t>(base);
    m.ActualTime = base;
    m.QualityNoteCount = base;
    m.GrowthPercent = base;
    return m;
}

// With bases 2 and 5, block b sums to (2 + b) + (5 + b) = 7 + 2b for blocks 0 through NetBlock.
// ChangeBlock (index 8) and GrowthBlock (index 9) keep the total's 10 and 11. StorageSize becomes
// 200 + 500, while FileTime takes the maximum of 2000 and 5000.
TEST(AccumulateMetrics, AddsBlocksZeroToSevenAndHeaderSums)
{
    FileMetrics total = metricsWith(2);
    const FileMetrics file = metricsWith(5);

    AccumulateMetrics(total, file);

    for (std::size_t b = 0; b <= static_cast<std::size_t>(BlockIndex::NetBlock); ++b) {
        EXPECT_EQ(total.Blocks[b].Counts[CounterSlot::LINES], 7 + 2 * b) << "block " << b;
        EXPECT_EQ(total.Blocks[b].Counts[CounterSlot::SCOPE_DEPTH], 5u) << "block " << b;
    }
    EXPECT_EQ(total.Blocks[BlockIndex::ChangeBlock].Counts[CounterSlot::LINES], 2u + 8)
        << "the change block is derived later, not summed";
    EXPECT_EQ(total.Blocks[BlockIndex::GrowthBlock].Counts[CounterSlot::LINES], 2u + 9);
    EXPECT_EQ(total.StorageSize, 700);
    EXPECT_EQ(total.CharSum, 7);
    EXPECT_EQ(total.ActualTime, 7u);
    EXPECT_EQ(total.QualityNoteCount, 7u);
    EXPECT_EQ(total.FileTime, 5000u) << "the later file time is kept";
    EXPECT_EQ(total.GrowthPercent, 2u) << "percentages are not summed";

    // Adding base 1 (FileTime 1000) must leave the kept maximum of 5000 in place.
    AccumulateMetrics(total, metricsWith(1));
    EXPECT_EQ(total.FileTime, 5000u) << "an earlier file time does not lower it";
}

// The expected sum of INT32_MAX + 2 is INT32_MIN + 1, the two's-complement wrap of a 32-bit add.
TEST(AccumulateMetrics, CharSumWrapsInsteadOfOverflowing)
{
    FileMetrics total;
    total.CharSum = std::numeric_limits<std::int32_t>::max();
    FileMetrics file;
    file.CharSum = 2;
    AccumulateMetrics(total, file);
    EXPECT_EQ(total.CharSum, std::numeric_limits<std::int32_t>::min() + 1);
}

// Every time and percent field is filled in all blocks of both versions, alongside counts and
// category counts. Clearing must zero exactly the time and percent fields, leaving counts, state,
// path, storage size and GrowthPercent as they were.
TEST(ClearResults, ClearsTimesOfBothVersionsAndKeepsCounts)
{
    FileRecord record;
    record.State = ChangeState::Modified;
    record.Current.Path = "/p/a.c";
    record.Old.StorageSize = 12;
    for (FileMetrics* metrics : {&record.Current, &record.Old}) {
        for (MetricsBlock& block : metrics->Blocks) {
            block.TotalTime = 60;
            block.CodingTime = 30;
            block.DebuggingTime = 20;
            block.TestingTime = 10;
            block.Counts[CounterSlot::LINES] = 4;
            block.Times[CounterSlot::LINES] = 60;
            block.TimePercents[CounterSlot::LINES] = 100;
            block.CategoryCounts[CategorySlot::CYCLO] = 3;
            block.CategoryTimes[CategorySlot::CS] = 60;
            block.CategoryPercents[CategorySlot::CS] = 100;
        }
        metrics->GrowthPercent = 40;
    }

    ClearResults(record);

    EXPECT_EQ(record.State, ChangeState::Modified);
    EXPECT_EQ(record.Current.Path, "/p/a.c");
    EXPECT_EQ(record.Old.StorageSize, 12);
    for (const FileMetrics* metrics : {&record.Current, &record.Old}) {
        EXPECT_EQ(metrics->GrowthPercent, 40u);
        for (const MetricsBlock& block : metrics->Blocks) {
            EXPECT_EQ(block.TotalTime, 0u);
            EXPECT_EQ(block.CodingTime, 0);
            EXPECT_EQ(block.DebuggingTime, 0);
            EXPECT_EQ(block.TestingTime, 0);
            EXPECT_EQ(block.Times, CounterVector{});
            EXPECT_EQ(block.TimePercents, CounterVector{});
            EXPECT_EQ(block.CategoryTimes, CategoryValues{});
            EXPECT_EQ(block.CategoryPercents, CategoryValues{});
            EXPECT_EQ(block.Counts[CounterSlot::LINES], 4u);
            EXPECT_EQ(block.CategoryCounts[CategorySlot::CYCLO], 3u);
        }
    }
}

// Three hundred increments must all be kept, so the per-language file counter must be wider than
// one byte. Index 12 is the code of LanguageType::Cpp.
TEST(ProjectTotals, PerLanguageFileCountsPassTwoHundredFiftyFive)
{
    ProjectTotals totals;
    for (int i = 0; i < 300; ++i)
        ++totals.CurrentFilesByLanguage[static_cast<std::size_t>(LanguageType::Cpp)];
    EXPECT_EQ(totals.CurrentFilesByLanguage[12], 300u);
}

// Unknown and Deleted map to no block, so callers must handle an empty optional before indexing
// Blocks.
TEST(BlockOfClass, OnlyTheFourTextClassesHaveABlock)
{
    EXPECT_EQ(BlockOfClass(ChangeState::New), BlockIndex::NewBlock);
    EXPECT_EQ(BlockOfClass(ChangeState::Modified), BlockIndex::ModifiedBlock);
    EXPECT_EQ(BlockOfClass(ChangeState::Refactored), BlockIndex::RefactoredBlock);
    EXPECT_EQ(BlockOfClass(ChangeState::Same), BlockIndex::SameBlock);
    EXPECT_EQ(BlockOfClass(ChangeState::Unknown), std::nullopt);
    EXPECT_EQ(BlockOfClass(ChangeState::Deleted), std::nullopt);
}

} // namespace
} // namespace qvx
