/*
 * Implements BlockPool as a bump allocator over huge-page-aligned chunks plus a free list threaded
 * through released blocks. allocate first reuses the most recently released block, then carves
 * from the current chunk, and maps a new chunk only when fewer than blockSize bytes remain; the
 * old chunk's leftover tail is left unused. Chunks are never unmapped.
 */
#include "foundation/BlockPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace qvx {
namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;
constexpr std::size_t ChunkSize = 4 * HugePage;

std::size_t roundUp(std::size_t value, std::size_t unit)
{
    return (value + unit - 1) / unit * unit;
}

/// A chunk of `size` bytes starting on a huge-page boundary, advised for huge pages (a kernel
/// without them just uses small ones). Null when the memory cannot be mapped.
char* mapChunk(std::size_t size)
{
    // Maps one huge page extra, then unmaps the unaligned head and the surplus tail, leaving
    // exactly size bytes from a 2 MiB boundary.
    const std::size_t span = size + HugePage;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    char* const start = static_cast<char*>(mapped);
    char* const aligned = reinterpret_cast<char*>(roundUp(reinterpret_cast<std::uintptr_t>(start), HugePage));
    if (aligned > start)
        munmap(start, static_cast<std::size_t>(aligned - start));
    char* const end = aligned + size;
    if (start + span > end)
        munmap(end, static_cast<std::size_t>(start + span - end));
    madvise(aligned, size, MADV_HUGEPAGE);
    return aligned;
}

} // namespace

BlockPool::BlockPool(std::size_t blockSize)
    : m_blockSize(roundUp(std::max(blockSize, sizeof(FreeBlock)), alignof(std::max_align_t)))
{
}

void* BlockPool::allocate()
{
    std::lock_guard lock(m_lock);
    if (m_free) {
        FreeBlock* const block = m_free;
        m_free = block->Next;
        return block;
    }
    if (static_cast<std::size_t>(m_end - m_next) < m_blockSize) {
        // A block larger than a chunk gets a chunk of its own size, rounded up to 2 MiB.
        const std::size_t size = roundUp(std::max(ChunkSize, m_blockSize), HugePage);
        char* const chunk = mapChunk(size);
        if (!chunk)
            throw std::bad_alloc();
        m_next = chunk;
        m_end = chunk + size;
    }
    void* const block = m_next;
    m_next += m_blockSize;
    return block;
}

void BlockPool::release(void* block) noexcept
{
    if (!block)
        return;
    std::lock_guard lock(m_lock);
    // The link is stored in the released block's own first bytes, so the free list needs no extra
    // memory.
    m_free = ::new (block) FreeBlock{m_free};
}

} // namespace qvx
