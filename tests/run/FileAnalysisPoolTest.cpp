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
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace qvx {
namespace {

// Sample trees shared by every test here; the inventory tests need Inventory-1.1 to hold more than
// 5 source files.
const std::string kSamples = std::string(QVX_SOURCE_DIR) + "/data/Samples/";

// Builds one bare record per inventory pair, in the inventory's order, holding only the paths; a
// side the pair lacks keeps an empty path. Both the reference run and the pool start from these
// same records, so any difference comes from the analysis.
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

// Reference result: each record is analysed in index order with one Analyzer, and AnalyzeFilePair
// adds each record to `out.totals` itself.
Analysed oneByOne(std::vector<FileRecord> records, bool differential) {
  // The pool gets the same ComputeFactors(0, 0, 0) in poolOver, so results can be compared with
  // ==.
  const TimeFactors factors = ComputeFactors(0, 0, 0);
  auto analyzer = std::make_unique<Analyzer>();
  Analysed out;
  for (FileRecord& record : records)
    EXPECT_TRUE(AnalyzeFilePair(*analyzer, LanguageType::Unknown, factors, record, out.totals, differential));
  out.records = std::move(records);
  return out;
}

// A pool over copies of `files`, the files taken in the order `sizes` gives.
FileAnalysisPool poolOver(const std::vector<FileRecord>& files, std::vector<std::uint64_t> sizes, int threads,
                          bool differential, FileAnalysisPool::StopTest stop) {
  // The factory lambda captures `files` by reference, so the caller's vector must stay alive as
  // long as the pool can still ask for record i.
  return FileAnalysisPool(
      std::move(sizes), [&files](std::size_t i) { return std::make_unique<FileRecord>(files[i]); }, threads,
      ComputeFactors(0, 0, 0), differential, std::move(stop));
}

// Waits for and takes each index in order, the way the run consumes records. Unlike oneByOne, the
// totals are added here with AddFileToTotals after each take, because the pool hands back records,
// not totals.
Analysed withPool(const std::vector<FileRecord>& files, const std::vector<std::uint64_t>& sizes, int threads,
                  bool differential) {
  Analysed out;
  FileAnalysisPool pool = poolOver(files, sizes, threads, differential, [] { return false; });
  std::atomic<std::int32_t> progress{0};
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(pool.wait(i, progress), FileAnalysisPool::Outcome::Analysed) << i;
    const std::unique_ptr<FileRecord> record = pool.take(i);
    // A missing record is reported and skipped, so the remaining indexes are still checked.
    if (!record) {
      ADD_FAILURE() << "no record " << i;
      continue;
    }
    AddFileToTotals(LanguageType::Unknown, *record, out.totals, differential);
    out.records.push_back(*record);
  }
  return out;
}

TEST(FileAnalysisPool, RecordsAndTotalsEqualTheOneByOneAnalysis) {
  for (const bool differential : {false, true}) {
    ProjectInventory inventory;
    // More than 5 files guarantees that the two last indexes set below exist and differ from the
    // first ones.
    ASSERT_GT(inventory.build(kSamples + "Inventory-1.1", differential ? kSamples + "Inventory-1.0" : "",
                              inventoryExtensions()),
              5);
    const std::vector<FileRecord> records = headers(inventory);
    const Analysed expected = oneByOne(records, differential);
    // Sizes that send the last files to the threads first, and sizes that keep the index order.
    std::vector<std::uint64_t> lastFirst(records.size(), 1);
    lastFirst.back() = 1000;
    lastFirst[lastFirst.size() - 2] = 500;
    const std::vector<std::uint64_t> even(records.size(), 1);
    // 16 threads exceeds the sample's file count, which exercises the cap on threads per file
    // count.
    for (const int threads : {1, 2, 3, 16}) {
      // std::as_const makes both entries const vector pointers, so the braced list deduces one
      // element type.
      for (const std::vector<std::uint64_t>* sizes : {&std::as_const(lastFirst), &even}) {
        const Analysed got = withPool(records, *sizes, threads, differential);
        ASSERT_EQ(got.records.size(), expected.records.size());
        for (std::size_t i = 0; i < got.records.size(); ++i)
          EXPECT_TRUE(got.records[i] == expected.records[i]) << "record " << i << ", " << threads << " threads";
        EXPECT_TRUE(got.totals == expected.totals) << threads << " threads, differential " << differential;
      }
    }
  }
}

// In the first case, with sizes {10, 10, 4000, 10, 10} and 2 threads, index 2 starts first and the
// rest keep index order: {2, 0, 1, 3, 4}. In the second case both larger files go ahead, the 900
// before the 300.
TEST(FileAnalysisPool, LargeFilesAreTakenFirst) {
  struct Case {
    std::vector<std::uint64_t> sizes;
    int threads;
    std::vector<std::size_t> order;
  };
  const Case cases[] = {
      {{10, 10, 4000, 10, 10}, 2, {2, 0, 1, 3, 4}},          // one file holding up the others goes first
      {{10, 300, 10, 900, 10}, 2, {3, 1, 0, 2, 4}},          // the largest of them first
      {{10, 10, 4000, 10, 10}, 1, {0, 1, 2, 3, 4}},          // one thread: index order
      {{100, 100, 100, 100}, 2, {0, 1, 2, 3}},               // all of a size: index order
      {{0, 0, 0}, 4, {0, 1, 2}},                             // empty files
      {{}, 2, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FileAnalysisPool::takingOrder(c.sizes, c.threads), c.order);
}

// Index 2 points at a file that does not exist. Its wait reports Failed, yet take() still returns
// the record with its path, and index 3 is still analysed afterwards.
TEST(FileAnalysisPool, AnUnreadableFileFailsAtItsPlaceInTheOrder) {
  ProjectInventory inventory;
  ASSERT_GT(inventory.build(kSamples + "Inventory-1.1", "", inventoryExtensions()), 3);
  std::vector<FileRecord> records = headers(inventory);
  records[2].Current.Path = kSamples + "no-such-file.c";
  // Equal sizes keep the taking order equal to the index order, as the equal-size case above
  // shows.
  FileAnalysisPool pool = poolOver(records, std::vector<std::uint64_t>(records.size(), 1), 2, false, [] { return false; });
  std::atomic<std::int32_t> progress{0};
  EXPECT_EQ(pool.wait(0, progress), FileAnalysisPool::Outcome::Analysed);
  EXPECT_EQ(pool.wait(1, progress), FileAnalysisPool::Outcome::Analysed);
  EXPECT_EQ(pool.wait(2, progress), FileAnalysisPool::Outcome::Failed);
  const std::unique_ptr<FileRecord> failed = pool.take(2);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->Current.Path, kSamples + "no-such-file.c");
  EXPECT_EQ(pool.wait(3, progress), FileAnalysisPool::Outcome::Analysed);
}

TEST(FileAnalysisPool, AStopEndsTheWaitAndTheThreads) {
  ProjectInventory inventory;
  ASSERT_GT(inventory.build(kSamples + "Inventory-1.1", "", inventoryExtensions()), 3);
  const std::vector<FileRecord> records = headers(inventory);
  // The stop test returns true from the start, so waiting even for the last index must end with
  // Stopped instead of blocking.
  std::atomic<bool> stop{true};
  FileAnalysisPool pool =
      poolOver(records, std::vector<std::uint64_t>(records.size(), 1), 2, false, [&stop] { return stop.load(); });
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
    // About 400,000 lines, enough that the analysis is still running when the stop arrives.
    for (int i = 0; i < 400000; ++i) text += "int value_" + std::to_string(i) + " = f(x, y) + 1; /* note */\n";
    testing::writeBytesTo(path, text);
  }
  std::vector<FileRecord> records(1);
  records[0].Current.Path = path;
  std::atomic<bool> stop{false};
  FileAnalysisPool pool = poolOver(records, {1}, 1, false, [&stop] { return stop.load(); });
  std::atomic<std::int32_t> progress{0};
  // Progress is only moved by pool.wait, so the stop is set once the analysis has reported work,
  // never before it starts.
  std::thread stopper([&] {
    while (progress.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop = true;
  });
  EXPECT_EQ(pool.wait(0, progress), FileAnalysisPool::Outcome::Stopped);
  // Joined after the wait, because the stopper only ends after the wait has reported progress.
  stopper.join();
}

TEST(FileAnalysisPool, ThreadCount) {
  struct Case {
    int requested;
    std::size_t files;
    int expected;
  };
  // The cases show the requested count is cut to the file count (4 with 2 files gives 2), raised
  // to 1 for no files, and capped at 64.
  for (const Case& c : {Case{1, 100, 1}, Case{4, 100, 4}, Case{4, 2, 2}, Case{4, 0, 1}, Case{1000, 5000, 64}}) {
    EXPECT_EQ(FileAnalysisPool::threadCount(c.requested, c.files), c.expected) << c.requested << " " << c.files;
  }
  // A request of 0 is only checked to give at least one thread.
  EXPECT_GE(FileAnalysisPool::threadCount(0, 100), 1);
}

}  // namespace
}  // namespace qvx
