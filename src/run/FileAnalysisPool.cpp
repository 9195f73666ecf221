#include "run/FileAnalysisPool.h"

#include "metering/Analyzer.h"
#include "metering/FileMetrics.h"
#include "model/FilePairAnalysis.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <system_error>

namespace qvx {

namespace {
// How often a waiting run looks at the stop test and the progress of the file it waits for.
constexpr auto kPollPeriod = std::chrono::milliseconds(40);
constexpr int kMaxThreads = 64;
}  // namespace

int FileAnalysisPool::threadCount(int requested, std::size_t files) {
  int threads = requested > 0 ? requested : static_cast<int>(std::thread::hardware_concurrency());
  threads = std::clamp(threads, 1, kMaxThreads);
  if (files < static_cast<std::size_t>(threads)) threads = static_cast<int>(std::max<std::size_t>(files, 1));
  return threads;
}

std::vector<std::size_t> FileAnalysisPool::takingOrder(const std::vector<std::uint64_t>& sizes, int threads) {
  std::uint64_t total = 0;
  for (const std::uint64_t size : sizes) total += size;
  const std::uint64_t large = total / static_cast<std::uint64_t>(std::max(threads, 1)) / 8;
  const auto isLarge = [&](std::uint64_t size) { return threads > 1 && size > 0 && size >= large; };

  std::vector<std::size_t> order;
  order.reserve(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i)
    if (isLarge(sizes[i])) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
  for (std::size_t i = 0; i < sizes.size(); ++i)
    if (!isLarge(sizes[i])) order.push_back(i);
  return order;
}

FileAnalysisPool::FileAnalysisPool(std::vector<std::uint64_t> sizes, MakeRecord make, int threads,
                                   const TimeFactors& factors, bool differential, StopTest stopTest)
    : m_make(std::move(make)),
      m_factors(factors),
      m_differential(differential),
      m_stopTest(std::move(stopTest)),
      m_order(takingOrder(sizes, std::max(threads, 1))),
      m_records(sizes.size()),
      m_states(sizes.size(), State::Waiting),
      m_threadOf(sizes.size(), -1) {
  threads = std::max(threads, 1);
  m_progress = std::make_unique<std::atomic<std::int32_t>[]>(static_cast<std::size_t>(threads));
  m_threads.reserve(static_cast<std::size_t>(threads));
  for (int t = 0; t < threads; ++t) {
    {
      std::lock_guard lock(m_lock);
      ++m_liveThreads;
    }
    try {
      m_threads.emplace_back([this, t] { work(t); });
    } catch (const std::system_error&) {
      std::lock_guard lock(m_lock);
      --m_liveThreads;  // fewer threads do the same work
      break;
    }
  }
  if (m_threads.empty()) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

FileAnalysisPool::~FileAnalysisPool() {
  m_stop = true;
  for (std::thread& thread : m_threads) thread.join();
}

void FileAnalysisPool::work(int thread) {
  // The analyser is large (comparison tables, matcher, keyword set): one per thread, built here.
  std::unique_ptr<Analyzer> analyzer;
  try {
    analyzer = std::make_unique<Analyzer>(&m_stop, &m_progress[static_cast<std::size_t>(thread)]);
  } catch (const std::bad_alloc&) {
    analyzer.reset();  // the other threads take the files; with none left, wait reports a failure
  }
  while (analyzer && !m_stop.load() && !m_stopTest()) {
    const std::size_t next = m_next.fetch_add(1);
    if (next >= m_order.size()) break;
    const std::size_t index = m_order[next];
    {
      std::lock_guard lock(m_lock);
      m_states[index] = State::Running;
      m_threadOf[index] = thread;
    }
    m_progress[static_cast<std::size_t>(thread)] = 0;
    bool analysed = false;
    try {
      // The record is made here rather than by the run, so that its memory is cleared and
      // first touched by the threads, not one after the other before they start.
      m_records[index] = m_make(index);
      analysed = m_records[index] &&
                 AnalyzeFileRecord(*analyzer, LanguageType::Unknown, m_factors, *m_records[index], m_differential);
    } catch (const std::bad_alloc&) {
      analysed = false;
    }
    bool awaited = false;
    {
      std::lock_guard lock(m_lock);
      m_states[index] = analysed ? State::Analysed : State::Failed;
      awaited = index == m_awaited;
    }
    // Only the file the run waits for wakes it: a wake-up per file cost a system call each.
    if (awaited) m_changed.notify_all();
  }
  // The run may be waiting for a file no thread will take any more.
  {
    std::lock_guard lock(m_lock);
    --m_liveThreads;
  }
  m_changed.notify_all();
}

std::unique_ptr<FileRecord> FileAnalysisPool::take(std::size_t index) {
  std::lock_guard lock(m_lock);
  if (m_states[index] != State::Analysed && m_states[index] != State::Failed) return nullptr;
  return std::move(m_records[index]);
}

FileAnalysisPool::Outcome FileAnalysisPool::wait(std::size_t index, std::atomic<std::int32_t>& progress) {
  std::unique_lock lock(m_lock);
  for (;;) {
    const State state = m_states[index];
    if (state == State::Analysed) return Outcome::Analysed;
    if (state == State::Failed) return m_stop.load() || m_stopTest() ? Outcome::Stopped : Outcome::Failed;
    if (m_stopTest()) {
      m_stop = true;  // the analysers stop within their current file
      return Outcome::Stopped;
    }
    if (state == State::Waiting && m_liveThreads == 0) return Outcome::Failed;  // no analyser could be built
    if (state == State::Running) progress = m_progress[static_cast<std::size_t>(m_threadOf[index])].load();
    m_awaited = index;
    m_changed.wait_for(lock, kPollPeriod);
    m_awaited = kNone;
  }
}

}  // namespace qvx
