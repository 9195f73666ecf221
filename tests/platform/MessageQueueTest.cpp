/*
 * Tests MessageQueue as a first-in first-out queue of messages with two parameters. Any thread may
 * post, and the reading side uses drain, tryNext, or waitNext with a timeout. Parameters left out
 * are posted as 0, and a wakeup callback, when set, runs once per post.
 */
#include "platform/MessageQueue.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace qvx {
namespace {

using namespace std::chrono_literals;

TEST(MessageQueue, KeepsPostedOrderAndParameters)
{
    MessageQueue queue;
    queue.post(UM_LIST_UPDATE, kListUpdateAddRow, 7);
    queue.post(PBM_SETPOS, 50);
    queue.post(UM_ANALYSIS_DONE);
    EXPECT_EQ(queue.pending(), 3u);
    const std::vector<Message> messages = queue.drain();
    const std::vector<Message> expected = {
        {UM_LIST_UPDATE, kListUpdateAddRow, 7}, {PBM_SETPOS, 50, 0}, {UM_ANALYSIS_DONE, 0, 0}};
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(queue.pending(), 0u);
    EXPECT_FALSE(queue.tryNext().has_value());
    // With a zero timeout on an empty queue, waitNext returns at once with nothing.
    EXPECT_FALSE(queue.waitNext(0ms).has_value());
}

TEST(MessageQueue, PostsFromSeveralThreadsArriveInEachThreadsOrder)
{
    MessageQueue queue;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    std::atomic<int> wakeups{0};
    queue.setWakeup([&] { ++wakeups; });
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        // wparam carries the poster's index and lparam its sequence number, so order is checked
        // per thread while the threads interleave freely.
        posters.emplace_back([&queue, t] {
            for (int i = 0; i < kPerThread; ++i)
                queue.post(UM_LIST_UPDATE, std::uintptr_t(t), i);
        });
    }
    std::vector<int> next(kThreads, 0);
    int received = 0;
    while (received < kThreads * kPerThread) {
        // The 10 s limit turns a lost message into a failure instead of a hang.
        const std::optional<Message> m = queue.waitNext(10s);
        ASSERT_TRUE(m.has_value());
        ASSERT_EQ(m->message, UM_LIST_UPDATE);
        ASSERT_EQ(m->lparam, next[m->wparam]) << "thread " << m->wparam;
        ++next[m->wparam];
        ++received;
    }
    for (std::thread& t : posters)
        t.join();
    // 4 threads x 2000 posts = 8000 wakeups, one per post.
    EXPECT_EQ(wakeups.load(), kThreads * kPerThread);
    EXPECT_EQ(queue.pending(), 0u);
}

TEST(MessageQueue, WaitReturnsWhenAnotherThreadPosts)
{
    MessageQueue queue;
    std::thread poster([&] { queue.post(UM_FILE_LIST_DONE); });
    // Blocks until the other thread posts. The long limit only guards against a hang.
    const std::optional<Message> m = queue.waitNext(60s);
    poster.join();
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->message, UM_FILE_LIST_DONE);
}

}  // namespace
}  // namespace qvx
