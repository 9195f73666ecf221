#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace qvx {

/// The job's side of a WorkerThread: its data, the stop signal it polls, and the progress and
/// completion it reports. It belongs to one run of the job and outlives the WorkerThread when
/// the job was abandoned, so an abandoned job never touches freed state.
class WorkerJob {
public:
    /// The data pointer given to start.
    void* data() const;
    /// True once stop was asked for; long loops test it between steps.
    bool isStopSignalled() const;
    /// Records the percentage of work done.
    void setProgress(int percent);
    /// Marks the job as having reached its normal end.
    void setDone();

private:
    friend class WorkerThread;
    struct State;
    explicit WorkerJob(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};

/// Runs one background job at a time: start, poll and stop it from the owning thread.
///
/// A job that does not stop within the time given to stop is detached and abandoned (it keeps
/// running on its own state until it returns); the object is then idle and can start again.
class WorkerThread {
public:
    using Routine = std::function<void(WorkerJob&)>;

    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    /// Signals stop and waits for the job to end, abandoning it when it does not end at once.
    ~WorkerThread();

    /// Starts the routine on a new thread; false (nothing started) while a job still runs or
    /// when the thread cannot be created. Clears done, stop signal and progress.
    bool start(Routine routine, void* data = nullptr);
    /// True while a job has been started and has not returned.
    bool isRunning() const;
    /// True when there is no job, or the job has marked itself done.
    bool isDoneOrIdle() const;
    /// Sets the stop signal and waits up to `milliseconds` for the job to return; a job still
    /// running after that (and 1 ms more) is abandoned. Always true; the object is idle after.
    bool stop(std::uint32_t milliseconds);
    /// Releases a job that has returned (nothing happens while it runs).
    void closeHandle();

    /// The last percentage the job reported (0 before it reports).
    int progress() const;
    /// True when the current or last job marked itself done.
    bool isDone() const;
    /// The current job's stop signal.
    bool isStopSignalled() const;

private:
    std::shared_ptr<WorkerJob::State> m_state;
    std::thread m_thread;
};

}  // namespace qvx
