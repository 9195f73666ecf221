// Blocks handed out by the pool must be separate, aligned and reusable, also from several threads.
#include "foundation/BlockPool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace qvx {
namespace {

// Blocks must meet the alignment of std::max_align_t, so that any fundamental type can be placed
// in them.
bool aligned(const void* block)
{
    return reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t) == 0;
}

TEST(BlockPool, BlocksAreSeparateAlignedAndWritableAcrossChunks)
{
    // 1,000 blocks of an odd size need more than one chunk.
    BlockPool pool(17'001);
    // The pool may round the block size up, so only a lower bound is checked.
    ASSERT_GE(pool.blockSize(), 17'001u);
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 1000; ++i) {
        auto* block = static_cast<unsigned char*>(pool.allocate());
        ASSERT_TRUE(aligned(block)) << i;
        // Filling with i % 251 gives neighbouring blocks different bytes, so blocks that overlap
        // would show a wrong first or last byte in the loop below.
        std::memset(block, i % 251, 17'001);
        blocks.push_back(block);
    }
    for (int i = 0; i < 1000; ++i) {
        const unsigned char expected = static_cast<unsigned char>(i % 251);
        ASSERT_EQ(blocks[i][0], expected) << i;
        ASSERT_EQ(blocks[i][17'000], expected) << i;
    }
    for (unsigned char* block : blocks)
        pool.release(block);
}

TEST(BlockPool, AReleasedBlockIsHandedOutAgain)
{
    BlockPool pool(64);
    void* first = pool.allocate();
    void* second = pool.allocate();
    EXPECT_NE(first, second);
    pool.release(first);
    // The block given back last is the next one handed out.
    EXPECT_EQ(pool.allocate(), first);
    pool.release(nullptr); // nothing to give back
    // Releasing nullptr must not disturb the pool, and second is still held, so it may not come
    // out again.
    EXPECT_NE(pool.allocate(), second);
}

TEST(BlockPool, ThreadsGetBlocksOfTheirOwn)
{
    BlockPool pool(256);
    constexpr int Threads = 4;
    constexpr int Rounds = 2000;
    std::vector<std::vector<void*>> kept(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&pool, &kept, t] {
            for (int r = 0; r < Rounds; ++r) {
                auto* block = static_cast<unsigned char*>(pool.allocate());
                std::memset(block, t + 1, 256);
                // Even rounds keep their block and odd rounds give it back, so released blocks are
                // reused while kept blocks must keep the thread's own byte t + 1.
                if (r % 2 == 0)
                    kept[t].push_back(block);
                else
                    pool.release(block);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::set<void*> distinct;
    for (int t = 0; t < Threads; ++t) {
        for (void* block : kept[t]) {
            // A failed insert would mean one block went out twice, whether to two threads or to
            // one.
            EXPECT_TRUE(distinct.insert(block).second);
            const auto* bytes = static_cast<const unsigned char*>(block);
            EXPECT_EQ(bytes[0], t + 1);
            EXPECT_EQ(bytes[255], t + 1);
        }
    }
    // 4 threads times 2000 rounds, halved, give 4000 kept blocks, all distinct.
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(Threads * Rounds / 2));
}

} // namespace
} // namespace qvx
