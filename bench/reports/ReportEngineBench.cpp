// Filling the shipped per-file templates for a project of 2,000 files.

#include "reports/ReportEngine.h"
#include "reports/ReportFixture.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace qvx;

// BigProject builds one project total and 2,000 file records from the sample record. Each file
// gets its own path, line count and net time, and every 50 consecutive files share a module
// folder, so files 0–49 are in module0 and files 1950–1999 are in module39.
struct BigProject {
  BigProject() : run(testing::runSettings(AnalysisType::Normal)) {
    totals.Project = testing::sampleRecord();
    files.reserve(2000);
    for (int i = 0; i < 2000; ++i) {
      FileRecord file = testing::sampleRecord();
      file.Current.Path = "/home/dave/stock/src/module" + std::to_string(i / 50) + "/file" + std::to_string(i) + ".cpp";
      // Each row gets its own values: file 7 has 10 + 7 = 17 lines and a net time of 6 * (100 + 7)
      // = 642.
      file.Current.Blocks[BlockIndex::NetBlock].Counts[CounterSlot::LINES] = 10 + i;
      file.Current.Blocks[BlockIndex::NetBlock].TotalTime = 6 * (100 + i);
      files.push_back(file);
    }
    // The pointers are taken only after every record has been pushed, so later growth of `files`
    // cannot move them. `files` must not change after this point.
    for (const FileRecord& file : files) list.push_back(&file);
    // `inputs` points at this object's own members, so the project is used only as the one static
    // instance and is never copied.
    inputs.Totals = &totals;
    inputs.Run = &run;
    inputs.CostPattern = u"$%d";
  }
  RunSettings run;
  ProjectTotals totals;
  std::vector<FileRecord> files;
  ReportFileList list;
  ReportInputs inputs;
};

void generate(benchmark::State& state, const char* relative) {
  // The project is static, so it is built once, outside any timing, and shared by all four
  // benchmarks.
  static const BigProject project;
  namespace fs = std::filesystem;
  const fs::path source = fs::path(QVX_SOURCE_DIR "/data/Templates") / relative;
  // The process id in the name keeps benchmark processes that run at the same time from writing
  // the same temporary file.
  const fs::path report = fs::temp_directory_path() / ("qvx_bench_" + std::to_string(getpid()) + source.filename().string());
  // A fixed date keeps the generated report the same from run to run.
  ReportEngine engine(project.inputs, {}, DateTime{2026, 12, 16, 9, 0, 0});
  for (auto _ : state) {
    // generateInPlace fills the template inside the file it is given, so each iteration needs a
    // fresh copy. The copy is left out of the measured time.
    state.PauseTiming();
    fs::copy_file(source, report, fs::copy_options::overwrite_existing);
    state.ResumeTiming();
    if (!engine.generateInPlace(report.string(), &project.list)) state.SkipWithError("not generated");
  }
  // Records the size of the report from the last iteration, before the file is removed.
  state.counters["bytes"] = static_cast<double>(fs::file_size(report));
  fs::remove(report);
}

void TimeHtml(benchmark::State& state) { generate(state, "Common/Overwritten/Quorvex_Total_Time.html"); }
void TimeCsv(benchmark::State& state) { generate(state, "Common/Overwritten/Quorvex_Total_Time.csv"); }
void QualityHtml(benchmark::State& state) { generate(state, "Common/Overwritten/Quorvex_Total_Quality.html"); }
void FilesJsonLines(benchmark::State& state) { generate(state, "Common/Overwritten/Quorvex_Files.jsonl"); }

BENCHMARK(TimeHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(TimeCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(QualityHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(FilesJsonLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
