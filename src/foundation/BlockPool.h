#pragma once
// Blocks of one size for objects that a run makes by the thousand and keeps to its end, such as
// the record of each file (17 KB, one per file).

#include <cstddef>
#include <mutex>

namespace qvx {

/// Hands out blocks of one size, carved out of large chunks that the kernel is asked to back with
/// huge pages. Every page is faulted in at its first touch, and a run over 2,000 files kept
/// 10,000 pages of records; with huge pages that is some twenty faults. A released block is kept
/// for the next allocation; chunks stay until the program ends. Safe to use from several threads.
class BlockPool {
public:
    explicit BlockPool(std::size_t blockSize);
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    /// A block of blockSize() bytes, aligned for any object; throws std::bad_alloc.
    void* allocate();
    /// Gives back a block that allocate() returned.
    void release(void* block) noexcept;

    std::size_t blockSize() const { return m_blockSize; }

private:
    struct FreeBlock {
        FreeBlock* Next;
    };

    const std::size_t m_blockSize;
    std::mutex m_lock;
    FreeBlock* m_free = nullptr;  // released blocks
    char* m_next = nullptr;       // the unused rest of the newest chunk
    char* m_end = nullptr;
};

} // namespace qvx
