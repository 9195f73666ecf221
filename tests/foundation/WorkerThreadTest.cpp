/*
 * Runs WorkerThread through its life cycle. A job given to start runs on another thread, reads the
 * stop signal through WorkerJob, and reports progress and completion. stop waits up to a limit and
 * abandons a job that has not ended by then. cooperativeJob and waitFor keep test and job in step
 * through atomic flags polled every millisecond. The tests check the worker before its first
 * start, during a run, after a normal end, after an end without setDone and after abandonment.
 */
#include "foundation/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace qvx {
namespace {

using namespace std::chrono_literals;

// A job that runs until it is told to stop, then marks itself done.
void cooperativeJob(WorkerJob& job)
{
    // The pointer given to start comes back as job.data(). Setting it tells the test the job is
    // running before it asks it to stop.
    auto* started = static_cast<std::atomic<bool>*>(job.data());
    started->store(true);
    while (!job.isStopSignalled())
        std::this_thread::sleep_for(1ms);
    // setDone is reached only after the stop signal, so isDone after stop shows the job returned
    // along this path.
    job.setDone();
}

void waitFor(const std::atomic<bool>& flag)
{
    while (!flag.load())
        std::this_thread::sleep_for(1ms);
}

TEST(WorkerThread, IdleBeforeTheFirstStart)
{
    WorkerThread worker;
    EXPECT_TRUE(worker.isDoneOrIdle());
    EXPECT_FALSE(worker.isRunning());
    // Stopping when nothing runs succeeds, even with a zero wait.
    EXPECT_TRUE(worker.stop(0));
    EXPECT_EQ(worker.progress(), 0);
}

TEST(WorkerThread, RefusesASecondStartWhileRunning)
{
    WorkerThread worker;
    std::atomic<bool> started{false};
    ASSERT_TRUE(worker.start(cooperativeJob, &started));
    waitFor(started);
    std::atomic<int> secondRuns{0};
    // A second start while a job runs is refused. Its job must never run, which is checked after
    // stop.
    EXPECT_FALSE(worker.start([&](WorkerJob&) { ++secondRuns; }));
    EXPECT_TRUE(worker.isRunning());
    EXPECT_FALSE(worker.isDoneOrIdle());
    EXPECT_TRUE(worker.stop(60000));
    EXPECT_EQ(secondRuns.load(), 0);
    EXPECT_TRUE(worker.isDone());
}

TEST(WorkerThread, CooperativeJobStopsWithinTheLimitAndReportsDone)
{
    WorkerThread worker;
    std::atomic<bool> started{false};
    ASSERT_TRUE(worker.start(cooperativeJob, &started));
    waitFor(started);
    worker.stop(60000);
    EXPECT_FALSE(worker.isRunning());
    EXPECT_TRUE(worker.isDone());  // the job returned normally, it was not abandoned
    EXPECT_TRUE(worker.isDoneOrIdle());
}

TEST(WorkerThread, JobReportsProgressAndEndsWithoutDone)
{
    WorkerThread worker;
    std::promise<void> ended;
    ASSERT_TRUE(worker.start([&](WorkerJob& job) {
        job.setProgress(42);
        ended.set_value();
    }));
    ended.get_future().wait();
    // The promise only shows the job body returned; the thread may still be ending, so the test
    // polls until isRunning turns false.
    while (worker.isRunning())
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(worker.progress(), 42);
    EXPECT_FALSE(worker.isDone());
    EXPECT_FALSE(worker.isDoneOrIdle());  // ended without completing: not done until released
    // closeHandle releases the ended thread, and afterwards the worker counts as idle.
    worker.closeHandle();
    EXPECT_TRUE(worker.isDoneOrIdle());
}

TEST(WorkerThread, AbandonsAJobThatIgnoresStopAndStartsAgain)
{
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> started{false};
    {
        WorkerThread worker;
        // released and finished are captured by value as shared state, so the job can still use
        // them after the worker is destroyed. started is captured by reference but written only
        // before waitFor returns.
        ASSERT_TRUE(worker.start([released, finished, &started](WorkerJob& job) {
            started.store(true);
            released.wait();  // ignores the stop signal
            job.setProgress(100);  // touches its state after the owner has gone
            finished->store(true);
        }));
        waitFor(started);
        // The 10 ms limit runs out while the job waits, so stop abandons the job and still returns
        // true.
        EXPECT_TRUE(worker.stop(10));
        EXPECT_FALSE(worker.isRunning());
        EXPECT_TRUE(worker.isDoneOrIdle());

        std::atomic<bool> secondStarted{false};
        ASSERT_TRUE(worker.start(cooperativeJob, &secondStarted));
        waitFor(secondStarted);
        // The new job starts with a cleared stop signal, although the abandoned one was signalled.
        EXPECT_FALSE(worker.isStopSignalled());
        worker.stop(60000);
        EXPECT_TRUE(worker.isDone());
    }
    release->set_value();  // the abandoned job finishes after its WorkerThread was destroyed
    // Waiting here keeps the test from ending while the abandoned job still runs.
    while (!finished->load())
        std::this_thread::sleep_for(1ms);
}

}  // namespace
}  // namespace qvx
