// Measures every source file of a folder the way the analysis run does (load, compare, scan,
// time model), without the reports: bench_perf_measure <folder> [<old folder>]. With an old
// folder the run is differential and files pair by relative path. Prints the files, bytes,
// seconds and the counted lines, for the timing script beside it, then the CPU seconds of the
// measuring loop and the throughput by wall and by CPU time (the machine may be shared).

#include "FolderPairs.h"
#include "metering/Analyzer.h"
#include "metering/FileMetrics.h"
#include "metering/Language.h"
#include "model/FilePairAnalysis.h"
#include "model/TimeFactors.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_perf_measure <folder> [<old folder>]\n");
    return 2;
  }
  const bool differential = argc > 2;
  const auto pairs = qvx::bench::FilePairs(argv[1], differential ? argv[2] : nullptr);

  std::atomic<bool> stop{false};
  std::atomic<std::int32_t> progress{0};
  qvx::Analyzer analyzer(&stop, &progress);
  qvx::ProjectTotals totals;
  const qvx::TimeFactors factors = qvx::ComputeFactors(3, 0, 0);
  std::uintmax_t bytes = 0;
  std::uint64_t lines = 0;
  std::size_t failed = 0;
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  for (const auto& [rel, paths] : pairs) {
    qvx::FileRecord record;
    record.Current.Path = paths.first;
    record.Old.Path = paths.second;
    for (const std::string& path : {paths.first, paths.second})
      if (!path.empty())
        bytes += fs::file_size(path);
    if (!qvx::AnalyzeFilePair(analyzer, qvx::LanguageType::Unknown, factors, record, totals, differential)) {
      ++failed;
      continue;
    }
    lines += record.Current.Blocks[qvx::BlockIndex::WholeBlock].Counts[qvx::CounterSlot::LINES];
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  std::printf("files %zu failed %zu bytes %ju seconds %.3f lines %llu cpu %.3f MB/s %.2f cpu-MB/s %.2f\n",
              pairs.size(), failed, bytes, seconds, static_cast<unsigned long long>(lines), cpuSeconds,
              static_cast<double>(bytes) / seconds / 1e6, static_cast<double>(bytes) / cpuSeconds / 1e6);
  return 0;
}
