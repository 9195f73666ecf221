#pragma once

#include "metering/ChangeState.h"
#include "metering/CounterVector.h"
#include "metering/IndexedArray.h"
#include "metering/Language.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace qvx {

/// Counts and results of one region of a file. Every time is a count of 10-second ticks.
struct MetricsBlock {
    std::uint32_t TotalTime = 0;  ///< CodingTime + DebuggingTime + TestingTime
    std::int32_t CodingTime = 0;
    std::int32_t DebuggingTime = 0;
    std::int32_t TestingTime = 0;
    CounterVector Counts;         ///< the counts of the region
    CounterVector Times;          ///< weighted time of each counter
    CounterVector TimePercents;   ///< each slot of Times as a percentage of TotalTime
    CategoryValues CategoryCounts;
    CategoryValues CategoryTimes;
    CategoryValues CategoryPercents;

    friend bool operator==(const MetricsBlock&, const MetricsBlock&) = default;
};

/// The ten blocks of a FileMetrics, in their fixed order.
enum class BlockIndex : std::uint8_t {
    WholeBlock = 0,            ///< everything counted in the file
    ChangedDuplicateBlock = 1, ///< repeated statements of class New, Modified or Refactored
    DuplicateBlock = 2,        ///< repeated statements of any class
    NewBlock = 3,              ///< text of class New (deleted text in an old version)
    ModifiedBlock = 4,         ///< text of class Modified
    RefactoredBlock = 5,       ///< text of class Refactored
    SameBlock = 6,             ///< text of class Same
    NetBlock = 7,              ///< blocks 3 + 4 + 5 + 6
    ChangeBlock = 8,           ///< blocks 3 + 4 + 5
    GrowthBlock = 9,           ///< growth against the other version
};

/// Number of blocks of a FileMetrics.
inline constexpr std::size_t BlockCount = 10;
static_assert(static_cast<std::size_t>(BlockIndex::GrowthBlock) + 1 == BlockCount);

/// The block that collects text of class `cls`: New, Modified, Refactored and Same have one;
/// Unknown and Deleted have none.
constexpr std::optional<BlockIndex> BlockOfClass(ChangeState cls)
{
    switch (cls) {
    case ChangeState::New: return BlockIndex::NewBlock;
    case ChangeState::Modified: return BlockIndex::ModifiedBlock;
    case ChangeState::Refactored: return BlockIndex::RefactoredBlock;
    case ChangeState::Same: return BlockIndex::SameBlock;
    default: return std::nullopt;
    }
}

/// The differences held by DeltaValues, this version minus the other, in their fixed order.
enum class DeltaSlot : std::uint8_t {
    StorageDelta = 0,
    LINES, SLOC, LLOC,
    DUPLICATE_LLOC, ///< LLOC of the DuplicateBlock
    MLCOMMENTS, SLCOMMENTS, HQMLCOMMENTS, HQSLCOMMENTS,
    COMMENTED_OUT_MLCOMMENTS, COMMENTED_OUT_SLCOMMENTS,
    STRINGS, NUMERIC_CONSTANTS,
    CYCLO, ///< from CategoryCounts
    BRANCHES, CONDITIONALS, LOOPS, ARITHMETIC_OPERATIONS, UNIQUE_CODE_WORDS, CODE_WORDS,
    BITWISE_OPERATIONS, CHECK_OPERATIONS, CODE_CHARS, NONCODE_CHARS, STRING_CHARS,
    MLCOMMENT_CHARS, SLCOMMENT_CHARS,
    CCR, ECF, OCF, LD, SDE, IDF, CSM, ///< from CategoryCounts
    PERCENT_FC, PERCENT_AI, PERCENT_CM, PERCENT_DT, ///< from CategoryPercents
    PERCENT_OV, PERCENT_OC, PERCENT_ID, PERCENT_CS,
};

/// Number of slots of DeltaValues.
inline constexpr std::size_t DeltaSlotCount = 42;
static_assert(static_cast<std::size_t>(DeltaSlot::PERCENT_CS) + 1 == DeltaSlotCount);

/// Signed differences of one version against the other; all zero when default-constructed.
using DeltaValues = IndexedArray<std::int32_t, DeltaSlotCount, DeltaSlot>;

/// The ten blocks of a FileMetrics, indexed by BlockIndex.
using MetricsBlocks = IndexedArray<MetricsBlock, BlockCount, BlockIndex>;

/// The measurement of one version of one file. A default-constructed value is an empty record.
struct FileMetrics {
    std::string Path;                 ///< full path (UTF-8); empty: the version does not exist
    std::int32_t StorageSize = 0;     ///< size in bytes, from the inventory
    std::uint32_t FileTime = 0;       ///< modification time as the inventory gives it
    std::int32_t CharSum = 0;         ///< wrapping sum of the UTF-16 units scanned
    std::uint32_t ActualTime = 0;     ///< actual work time in ticks; never set by the analysis
    std::uint32_t QualityNoteCount = 0;
    MetricsBlocks Blocks;
    std::uint32_t GrowthPercent = 0;            ///< GROWTH_PERCENT
    std::uint32_t DeletedPercent = 0;           ///< DELETED_PERCENT
    std::uint32_t NewPercentOfNet = 0;          ///< NEW_GPERCENT
    std::uint32_t NewPercentOfChange = 0;       ///< NEW_NPERCENT
    std::uint32_t ModifiedPercentOfNet = 0;     ///< MODIFIED_GPERCENT
    std::uint32_t ModifiedPercentOfChange = 0;  ///< MODIFIED_NPERCENT
    std::uint32_t SamePercentOfNet = 0;         ///< SAME_GPERCENT
    std::uint32_t RefactoredPercentOfNet = 0;   ///< REFACTORED_GPERCENT
    std::uint32_t RefactoredPercentOfChange = 0;///< REFACTORED_NPERCENT
    std::uint32_t DuplicatePercent = 0;         ///< DUPLICATE_GPERCENT
    std::uint32_t ChangePercent = 0;            ///< NCHANGE_PERCENT
    /// QualityGuarantee, PlatformMaturity and DebuggingTools indices in force when the times
    /// were computed, in that order.
    std::array<std::uint8_t, 3> SettingsSnapshot{};
    DeltaValues Deltas;

    friend bool operator==(const FileMetrics&, const FileMetrics&) = default;
};

/// One analysed file: its current and old version.
struct FileRecord {
    std::uint32_t TimeSpan = 0;                  ///< current minus old FileTime, floored at 0
    ChangeState State = ChangeState::Unknown;    ///< change state of the file
    LanguageType Language = LanguageType::Unknown; ///< Unknown before analysis: detect from the path
    FileMetrics Current;
    FileMetrics Old;                             ///< differential mode only

    friend bool operator==(const FileRecord&, const FileRecord&) = default;

    /// A run keeps one record per file: records made with new come from a BlockPool.
    static void* operator new(std::size_t size);
    static void operator delete(void* record, std::size_t size) noexcept;
};

/// Number of language codes a per-language count can hold.
inline constexpr std::size_t LanguageCodeCount = 256;

/// The project-wide results of a run.
struct ProjectTotals {
    FileRecord Project; ///< Current and Old are the sums over all files
    std::array<std::uint32_t, LanguageCodeCount> CurrentFilesByLanguage{};
    std::array<std::uint32_t, LanguageCodeCount> OldFilesByLanguage{};
    friend bool operator==(const ProjectTotals&, const ProjectTotals&) = default;
};

/// Merges `file` into `total`: the Counts of blocks 0 to 7 are added with AddCounters,
/// StorageSize, CharSum, ActualTime and QualityNoteCount are added (wrapping), FileTime
/// keeps the larger value. Blocks 8 and 9 and all times are left alone.
void AccumulateMetrics(FileMetrics& total, const FileMetrics& file);

/// Clears the times of both versions of `record` in all ten blocks (the four block times,
/// Times, TimePercents, CategoryTimes, CategoryPercents); counts and header fields stay.
void ClearResults(FileRecord& record);

} // namespace qvx
