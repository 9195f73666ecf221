// Several threads analyse the files; the run takes the records in the inventory's order. The
// records and totals must be exactly those of the one-by-one analysis.
#include "run/FileAnalysisPool.h"
#include "run/ProjectInventory.h"

#include "metering/Analyzer.h"
#include "metering/FileMetrics.h"
#include "model/FilePairAnalysis.h"
#include "text/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <memory>
#include <string>
#include <vector>

namespace qvx {
namespace {

const std::string kSamples = std::string(QVX_SOURCE_DIR) + "/data/Samples/";

std::vector<FileRecord> headers(const ProjectInventory& inventory) {
  std::vector<FileRecord> records;
  for (const InventoryPair& pair : inventory.pairs()) {
    FileRecord& record = records.emplace_back();
    if (pair.current.present()) record.Current.Path = pair.current.path;
    if (pair.old.present()) record.Old.Path = pair.old.path;
  }
  return records;
}

struct Analysed {
  std::vector<FileRecord> records;
  ProjectTotals totals;
};

Analysed oneByOne(std::vector<FileRecord> records, bool differential) {
  const TimeFactors factors = ComputeFactors(0, 0, 0);
  auto analyzer = std::make_unique<Analyzer>();
  Analysed out;
  for (FileRecord& record : records)
    EXPECT_TRUE(AnalyzeFilePair(*analyzer, LanguageType::Unknown, factors, record, out.totals, differential));
  out.records = std::move(records);
  return out;
}

Analysed withPool(std::vector<FileRecord> records, int threads, bool differential) {
  const TimeFactors factors = ComputeFactors(0, 0, 0);
  std::vector<FileRecord*> work;
  for (FileRecord& record : records) work.push_back(&record);
  Analysed out;
  {
    FileAnalysisPool pool(work, threads, factors, differential, [] { return false; });
    std::atomic<std::int32_t> progress{0};
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(pool.wait(i, progress), FileAnalysisPool::Outcome::Analysed) << i;
      AddFileToTotals(LanguageType::Unknown, records[i], out.totals, differential);
    }
  }
  out.records = std::move(records);
  return out;
}

TEST(FileAnalysisPool, RecordsAndTotalsEqualTheOneByOneAnalysis) {
  for (const bool differential : {false, true}) {
    ProjectInventory inventory;
    ASSERT_GT(inventory.build(kSamples + "Inventory-1.1", differential ? kSamples + "Inventory-1.0" : "",
                              inventoryExtensions()),
              5);
    const std::vector<FileRecord> records = headers(inventory);
    const Analysed expected = oneByOne(records, differential);
    for (const int threads : {1, 2, 3, 16}) {
      const Analysed got = withPool(records, threads, differential);
      ASSERT_EQ(got.records.size(), expected.records.size());
      for (std::size_t i = 0; i < got.records.size(); ++i)
        EXPECT_TRUE(got.records[i] == expected.records[i]) << "record " << i << ", " << threads << " threads";
      EXPECT_TRUE(got.totals == expected.totals) << threads << " threads, differential " << differential;
    }
  }
}

TEST(FileAnalysisPool, AnUnreadableFileFailsAtItsPlaceInTheOrder) {
  ProjectInventory inventory;
  ASSERT_GT(inventory.build(kSamples + "Inventory-1.1", "", inventoryExtensions()), 3);
  std::vector<FileRecord> records = headers(inventory);
  records[2].Current.Path = kSamples + "no-such-file.c";
  std::vector<FileRecord*> work;
  for (FileRecord& record : records) work.push_back(&record);
  FileAnalysisPool pool(work, 2, ComputeFactors(0, 0, 0), false, [] { return false; });
  std::atomic<std::int32_t> progress{0};
  EXPECT_EQ(pool.wait(0, progress), FileAnalysisPool::Outcome::Analysed);
  EXPECT_EQ(pool.wait(1, progress), FileAnalysisPool::Outcome::Analysed);
  EXPECT_EQ(pool.wait(2, progress), FileAnalysisPool::Outcome::Failed);
  EXPECT_EQ(pool.wait(3, progress), FileAnalysisPool::Outcome::Analysed);
}

TEST(FileAnalysisPool, AStopEndsTheWaitAndTheThreads) {
  ProjectInventory inventory;
  ASSERT_GT(inventory.build(kSamples + "Inventory-1.1", "", inventoryExtensions()), 3);
  std::vector<FileRecord> records = headers(inventory);
  std::vector<FileRecord*> work;
  for (FileRecord& record : records) work.push_back(&record);
  std::atomic<bool> stop{true};
  FileAnalysisPool pool(work, 2, ComputeFactors(0, 0, 0), false, [&stop] { return stop.load(); });
  std::atomic<std::int32_t> progress{0};
  EXPECT_EQ(pool.wait(records.size() - 1, progress), FileAnalysisPool::Outcome::Stopped);
}

TEST(FileAnalysisPool, AStopEndsTheFileBeingAnalysed) {
  // One file large enough to take seconds: the stop comes once its analysis is under way, and
  // the wait ends with the file unfinished instead of after it.
  const testing::TempFolder folder;
  const std::string path = folder.path() + "/big.c";
  {
    std::string text;
    for (int i = 0; i < 400000; ++i) text += "int value_" + std::to_string(i) + " = f(x, y) + 1; /* note */\n";
    testing::writeBytesTo(path, text);
  }
  std::vector<FileRecord> records(1);
  records[0].Current.Path = path;
  std::atomic<bool> stop{false};
  FileAnalysisPool pool({&records[0]}, 1, ComputeFactors(0, 0, 0), false, [&stop] { return stop.load(); });
  std::atomic<std::int32_t> progress{0};
  std::thread stopper([&] {
    while (progress.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop = true;
  });
  EXPECT_EQ(pool.wait(0, progress), FileAnalysisPool::Outcome::Stopped);
  stopper.join();
}

TEST(FileAnalysisPool, ThreadCount) {
  struct Case {
    int requested;
    std::size_t files;
    int expected;
  };
  for (const Case& c : {Case{1, 100, 1}, Case{4, 100, 4}, Case{4, 2, 2}, Case{4, 0, 1}, Case{1000, 5000, 64}}) {
    EXPECT_EQ(FileAnalysisPool::threadCount(c.requested, c.files), c.expected) << c.requested << " " << c.files;
  }
  EXPECT_GE(FileAnalysisPool::threadCount(0, 100), 1);
}

}  // namespace
}  // namespace qvx
