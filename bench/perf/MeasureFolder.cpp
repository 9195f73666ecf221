// Measures every source file of a folder the way the analysis run does (load, compare, scan,
// time model), without the reports: bench_perf_measure <folder> [<old folder>]. With an old
// folder the run is differential and files pair by relative path. Prints the files, bytes,
// seconds and the counted lines, for the timing script beside it.

#include "metering/Analyzer.h"
#include "metering/FileMetrics.h"
#include "metering/Language.h"
#include "model/FilePairAnalysis.h"
#include "model/TimeFactors.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// Relative path -> full path of the files of a known language under `root`, in name order.
std::map<std::string, std::string> sourceFiles(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file())
      continue;
    const std::string path = entry.path().string();
    if (qvx::LanguageOfPath(path) != qvx::LanguageType::Unknown)
      files.emplace(fs::relative(entry.path(), root).string(), path);
  }
  return files;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_perf_measure <folder> [<old folder>]\n");
    return 2;
  }
  const bool differential = argc > 2;
  const auto current = sourceFiles(argv[1]);
  const auto old = differential ? sourceFiles(argv[2]) : std::map<std::string, std::string>{};
  std::map<std::string, std::pair<std::string, std::string>> pairs;
  for (const auto& [rel, path] : current)
    pairs[rel].first = path;
  for (const auto& [rel, path] : old)
    pairs[rel].second = path;

  std::atomic<bool> stop{false};
  std::atomic<std::int32_t> progress{0};
  qvx::Analyzer analyzer(&stop, &progress);
  qvx::ProjectTotals totals;
  const qvx::TimeFactors factors = qvx::ComputeFactors(3, 0, 0);
  std::uintmax_t bytes = 0;
  std::uint64_t lines = 0;
  std::size_t failed = 0;
  const auto start = std::chrono::steady_clock::now();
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
  std::printf("files %zu failed %zu bytes %ju seconds %.3f lines %llu\n", pairs.size(), failed, bytes, seconds,
              static_cast<unsigned long long>(lines));
  return 0;
}
