#pragma once
/// Analyses the files of a run on several threads at once, each thread with an analyser of its
/// own, while the run takes the finished records one by one in the inventory's order. What the
/// run does with a record (totals, notes, rows) therefore happens in the same order as in a
/// one-thread run, and gives the same results.

#include "model/TimeFactors.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qvx {

struct FileRecord;

class FileAnalysisPool {
 public:
  /// Whether a record was analysed.
  enum class Outcome { Analysed, Failed, Stopped };
  /// Polled between files and while waiting; true ends the work.
  using StopTest = std::function<bool()>;
  /// Makes the record of file `index`, its header filled in. Called once per file, by the thread
  /// that analyses it, so several calls may run at once.
  using MakeRecord = std::function<std::unique_ptr<FileRecord>(std::size_t index)>;

  /// Starts `threads` threads (at least one) on `sizes.size()` files, `sizes` giving each file's
  /// bytes (both versions); they decide the order the threads take the files in (takingOrder).
  /// Throws std::system_error when not even one thread can be started.
  FileAnalysisPool(std::vector<std::uint64_t> sizes, MakeRecord make, int threads, const TimeFactors& factors,
                   bool differential, StopTest stopTest);
  /// Stops the threads within their current file and waits for them.
  ~FileAnalysisPool();
  FileAnalysisPool(const FileAnalysisPool&) = delete;
  FileAnalysisPool& operator=(const FileAnalysisPool&) = delete;

  /// Waits until file `index` is done. While waiting, `progress` follows the percentage of that
  /// file already processed. Stopped when the stop test turned true first.
  Outcome wait(std::size_t index, std::atomic<std::int32_t>& progress);
  /// The record of a file whose wait gave Analysed or Failed; null when it could not be made
  /// (no memory). Only once per file.
  std::unique_ptr<FileRecord> take(std::size_t index);

  /// The number of threads for `files` files when `requested` asks for that many (0: one per
  /// processor): never more than there are files, at least one.
  static int threadCount(int requested, std::size_t files);

  /// The order in which the threads take files of these sizes. A file so large that it alone
  /// would keep one thread busy while the others run out of work (an eighth of a thread's share
  /// of the bytes or more) is taken first, the largest of them first; the rest follow in index
  /// order, so the run can take their records as they come.
  static std::vector<std::size_t> takingOrder(const std::vector<std::uint64_t>& sizes, int threads);

 private:
  enum class State : std::uint8_t { Waiting, Running, Analysed, Failed };
  void work(int thread);

  const MakeRecord m_make;
  const TimeFactors m_factors;
  const bool m_differential;
  const StopTest m_stopTest;
  std::vector<std::size_t> m_order;  // the files in the order they are taken
  std::vector<std::unique_ptr<FileRecord>> m_records;  // written by the analysing thread until done

  std::atomic<bool> m_stop{false};  // the analysers' stop request
  std::atomic<std::size_t> m_next{0};
  std::unique_ptr<std::atomic<std::int32_t>[]> m_progress;  // per thread
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<State> m_states;       // guarded by m_lock
  std::vector<int> m_threadOf;       // guarded by m_lock: the thread analysing each file
  std::size_t m_liveThreads = 0;     // guarded by m_lock: threads still taking files
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t m_awaited = kNone;     // guarded by m_lock: the file the run waits for, if any
  std::vector<std::thread> m_threads;
};

}  // namespace qvx
