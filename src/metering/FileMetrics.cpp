/*
 * Merges per-file measurements into totals, clears computed times, and serves FileRecord
 * allocations from one process-wide BlockPool sized for a single record. AccumulateMetrics and
 * ClearResults change the given records in place. The allocation operators send requests of
 * exactly one record's size to the pool unless a sanitizer build turns pooling off, and send any
 * other size to the global allocator.
 */
#include "metering/FileMetrics.h"

#include "foundation/BlockPool.h"

#include <algorithm>

namespace qvx {
namespace {

// Sanitizer builds keep the ordinary allocation, whose blocks the sanitizer can watch.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool PooledRecords = false;
#else
constexpr bool PooledRecords = true;
#endif

// Never destroyed: records may outlive every other static object.
BlockPool& recordPool()
{
    static BlockPool* const pool = new BlockPool(sizeof(FileRecord));
    return *pool;
}

/// Adds two signed 32-bit values modulo 2^32, as the record's wrapping sums require.
std::int32_t wrappingAdd(std::int32_t a, std::int32_t b)
{
    // Adding as unsigned keeps overflow defined: for example, INT32_MAX plus 1 gives INT32_MIN.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

void clearTimes(FileMetrics& metrics)
{
    for (MetricsBlock& block : metrics.Blocks) {
        block.TotalTime = 0;
        block.CodingTime = 0;
        block.DebuggingTime = 0;
        block.TestingTime = 0;
        block.Times.clear();
        block.TimePercents.clear();
        block.CategoryTimes.clear();
        block.CategoryPercents.clear();
    }
}

} // namespace

void AccumulateMetrics(FileMetrics& total, const FileMetrics& file)
{
    constexpr auto summedBlocks = static_cast<std::size_t>(BlockIndex::NetBlock) + 1;
    for (std::size_t i = 0; i < summedBlocks; ++i)
        AddCounters(total.Blocks[i].Counts, file.Blocks[i].Counts);
    total.StorageSize = wrappingAdd(total.StorageSize, file.StorageSize);
    total.CharSum = wrappingAdd(total.CharSum, file.CharSum);
    total.ActualTime += file.ActualTime;
    total.QualityNoteCount += file.QualityNoteCount;
    total.FileTime = std::max(total.FileTime, file.FileTime);
}

void ClearResults(FileRecord& record)
{
    clearTimes(record.Current);
    clearTimes(record.Old);
}

void* FileRecord::operator new(std::size_t size)
{
    // A request of any other size, such as from a larger derived type, bypasses the pool, whose
    // blocks are exactly sizeof(FileRecord).
    if (!PooledRecords || size != sizeof(FileRecord))
        return ::operator new(size);
    return recordPool().allocate();
}

void FileRecord::operator delete(void* record, std::size_t size) noexcept
{
    // This repeats the test in operator new, so each block goes back to the allocator that made
    // it.
    if (!PooledRecords || size != sizeof(FileRecord))
        ::operator delete(record);
    else
        recordPool().release(record);
}

} // namespace qvx
