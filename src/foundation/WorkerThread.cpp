/*
 * Runs one job per start on a std::thread. Each run gets a fresh State that is shared through
 * shared_ptr by the owner and by the thread's WorkerJob, and all its fields are guarded by its
 * mutex. The thread wrapper sets ended after the routine returns and signals the condition
 * variable that stop waits on. Because the thread holds its own reference, a detached job keeps
 * its State alive after the owner moves on.
 */
#include "foundation/WorkerThread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>

namespace qvx {

// ended is set only by the thread wrapper, and done and progress only through the job.
struct WorkerJob::State {
    mutable std::mutex lock;
    std::condition_variable endedSignal;
    void* data = nullptr;
    int progress = 0;
    bool stopSignal = false;
    bool done = false;
    bool ended = false;
};

void* WorkerJob::data() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->data;
}

bool WorkerJob::isStopSignalled() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->stopSignal;
}

void WorkerJob::setProgress(int percent)
{
    std::lock_guard guard(m_state->lock);
    m_state->progress = percent;
}

void WorkerJob::setDone()
{
    std::lock_guard guard(m_state->lock);
    m_state->done = true;
}

WorkerThread::~WorkerThread()
{
    stop(0);
}

bool WorkerThread::start(Routine routine, void* data)
{
    if (isRunning() || !routine)
        return false;
    // A finished earlier thread is joined first, because assigning to a std::thread that is still
    // joinable calls std::terminate.
    closeHandle();
    // A fresh State starts with zero progress and no done or stop flags, and leaves an abandoned
    // job's state untouched.
    auto state = std::make_shared<WorkerJob::State>();
    state->data = data;
    try {
        m_thread = std::thread([state, routine = std::move(routine)]() {
            WorkerJob job(state);
            routine(job);
            {
                std::lock_guard guard(state->lock);
                // Setting ended under the lock means stop's predicate check cannot miss it between
                // checking and waiting.
                state->ended = true;
            }
            state->endedSignal.notify_all();
        });
    } catch (const std::system_error&) {
        return false;
    }
    m_state = std::move(state);
    return true;
}

bool WorkerThread::isRunning() const
{
    // A never-started, joined or detached thread counts as not running.
    if (!m_state || !m_thread.joinable())
        return false;
    std::lock_guard guard(m_state->lock);
    return !m_state->ended;
}

bool WorkerThread::isDoneOrIdle() const
{
    if (!m_state || !m_thread.joinable())
        return true;
    std::lock_guard guard(m_state->lock);
    return m_state->done;
}

bool WorkerThread::stop(std::uint32_t milliseconds)
{
    if (!m_state)
        return true;
    std::unique_lock guard(m_state->lock);
    // The stop signal is set even when the thread was already joined or detached.
    m_state->stopSignal = true;
    if (!m_thread.joinable())
        return true;
    // The extra millisecond means stop(0), as the destructor calls it, still waits up to 1 ms for
    // a job that is just returning.
    const bool ended = m_state->endedSignal.wait_for(guard, std::chrono::milliseconds(milliseconds) + std::chrono::milliseconds(1),
                                                     [this] { return m_state->ended; });
    guard.unlock();
    if (ended)
        m_thread.join();
    else
        m_thread.detach();  // abandoned: the thread keeps its own share of the state
    return true;
}

void WorkerThread::closeHandle()
{
    // Only a thread that has returned is joined, so this never blocks on a running job.
    if (!m_thread.joinable() || isRunning())
        return;
    m_thread.join();
}

int WorkerThread::progress() const
{
    if (!m_state)
        return 0;
    std::lock_guard guard(m_state->lock);
    return m_state->progress;
}

bool WorkerThread::isDone() const
{
    // This reads m_state even after a detach, so it reports the abandoned job's own flag.
    if (!m_state)
        return false;
    std::lock_guard guard(m_state->lock);
    return m_state->done;
}

bool WorkerThread::isStopSignalled() const
{
    if (!m_state)
        return false;
    std::lock_guard guard(m_state->lock);
    return m_state->stopSignal;
}

}  // namespace qvx
