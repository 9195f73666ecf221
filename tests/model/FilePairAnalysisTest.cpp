/*
 * Tests AnalyzeFilePair. It reads a file's current and old versions, picks the language, measures
 * both versions, settles the change state, deltas and percentages, and adds the file to
 * ProjectTotals. The fixture gives each test an analyzer bound to a stop flag and a progress
 * counter, empty totals, and factors from ComputeFactors(3, 0, 0). pairOf fills paths, file times
 * and storage sizes from the fixture folders, and an empty name leaves that version unset. The
 * last test checks that one analyzer reused across files of several languages produces exactly the
 * records a fresh analyzer would.
 */
#include "metering/Analyzer.h"
#include "metering/FileMetrics.h"
#include "model/FilePairAnalysis.h"
#include "model/TimeFactors.h"
#include "model/VersionMeasure.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>
#include <string>

namespace qvx {
namespace {

using B = BlockIndex;
using S = CounterSlot;
using D = DeltaSlot;

const std::string Fixtures = std::string(QVX_FIXTURES_DIR) + "/model/";

// The file times 1000 and 400 give the 600 time span, and the sizes 180 and 50 give the storage
// delta of 130 checked below.
FileRecord pairOf(const std::string& currentName, const std::string& oldName)
{
    FileRecord r;
    if (!currentName.empty()) {
        r.Current.Path = Fixtures + "new/" + currentName;
        r.Current.FileTime = 1000;
        r.Current.StorageSize = 180;
    }
    if (!oldName.empty()) {
        r.Old.Path = Fixtures + "old/" + oldName;
        r.Old.FileTime = 400;
        r.Old.StorageSize = 50;
    }
    return r;
}

std::uint32_t count(const FileMetrics& m, BlockIndex b, CounterSlot s)
{
    return m.Blocks[b].Counts[s];
}

class FilePairAnalysis : public ::testing::Test {
protected:
    std::atomic<bool> stop{false};
    std::atomic<std::int32_t> progress{0};
    // The analyzer holds pointers to stop and progress, so setting stop in a test makes its next
    // AnalyzeFilePair fail.
    Analyzer analyzer{&stop, &progress};
    ProjectTotals totals;
    // Per the TimeFactors table, (3, 0, 0) gives 100 percent for all three parts, so times here
    // equal the unscaled weights.
    const TimeFactors factors = ComputeFactors(3, 0, 0);
};

TEST_F(FilePairAnalysis, GrownFileInADifferentialRun)
{
    FileRecord r = pairOf("calc.c", "calc.c");
    // Unknown lets the analysis pick the language itself (C here), and true selects the
    // differential run that compares both versions.
    ASSERT_TRUE(AnalyzeFilePair(analyzer, LanguageType::Unknown, factors, r, totals, true));

    EXPECT_EQ(r.Language, LanguageType::C);
    EXPECT_EQ(r.State, ChangeState::Modified);
    // The span is the current file time minus the old one: 1000 - 400.
    EXPECT_EQ(r.TimeSpan, 600u);

    // The blank line is dropped by the loader: 10 lines now, 4 before.
    EXPECT_EQ(count(r.Current, B::WholeBlock, S::LINES), 10u);
    EXPECT_EQ(count(r.Old, B::WholeBlock, S::LINES), 4u);
    // The only loop is in the added function, so it shows up in NewBlock and not in SameBlock or
    // in the old version.
    EXPECT_EQ(count(r.Current, B::WholeBlock, S::LOOPS), 1u);
    EXPECT_EQ(count(r.Current, B::NewBlock, S::LOOPS), 1u);
    EXPECT_EQ(count(r.Current, B::SameBlock, S::LOOPS), 0u);
    EXPECT_EQ(count(r.Old, B::WholeBlock, S::LOOPS), 0u);
    EXPECT_GT(count(r.Current, B::SameBlock, S::TOTAL_CHARS), 0u);

    // Both versions are marked modified: the old one was all unchanged text beside new text.
    EXPECT_EQ(count(r.Current, B::ModifiedBlock, S::FILES), 1u);
    EXPECT_EQ(count(r.Old, B::ModifiedBlock, S::FILES), 1u);
    EXPECT_EQ(count(r.Old, B::SameBlock, S::FILES), 0u);

    // Times are measured from the counts; the growth is the new function.
    const MetricsBlock& whole = r.Current.Blocks[B::WholeBlock];
    EXPECT_GT(whole.TotalTime, r.Old.Blocks[B::WholeBlock].TotalTime);
    // The total is the sum of the three parts, cast to unsigned.
    EXPECT_EQ(whole.TotalTime, static_cast<std::uint32_t>(whole.CodingTime + whole.DebuggingTime + whole.TestingTime));
    EXPECT_EQ(r.Current.Blocks[B::NetBlock].Counts[S::LLOC], count(r.Current, B::WholeBlock, S::LLOC));
    const MetricsBlock& growth = r.Current.Blocks[B::GrowthBlock];
    // The growth block carries the same counts as the new-text block but has times of its own.
    EXPECT_EQ(growth.Counts, r.Current.Blocks[B::NewBlock].Counts);
    EXPECT_GT(growth.TotalTime, 0u);
    EXPECT_GT(r.Current.GrowthPercent, 100u) << "the new function outweighs the old file";
    EXPECT_EQ(r.Current.DeletedPercent, 0u);
    EXPECT_GT(r.Current.ChangePercent, 50u);
    EXPECT_LT(r.Current.ChangePercent, 100u);
    // Deltas are current minus old: 10 - 4 lines = 6 and 180 - 50 bytes = 130. The old version
    // holds the negated line delta.
    EXPECT_EQ(r.Current.Deltas[D::LINES], 6);
    EXPECT_EQ(r.Current.Deltas[D::LOOPS], 1);
    EXPECT_EQ(r.Current.Deltas[D::StorageDelta], 130);
    EXPECT_EQ(r.Old.Deltas[D::LINES], -6);

    // The project holds the one file.
    EXPECT_EQ(totals.Project.State, ChangeState::Modified);
    EXPECT_EQ(totals.CurrentFilesByLanguage[static_cast<std::size_t>(LanguageType::C)], 1u);
    EXPECT_EQ(totals.OldFilesByLanguage[static_cast<std::size_t>(LanguageType::C)], 1u);
    EXPECT_EQ(totals.Project.Current.Blocks[B::WholeBlock].Counts, whole.Counts);
    EXPECT_EQ(totals.Project.Current.StorageSize, 180);
    // The project's times are compared only after RecomputeTimes measures its summed counts.
    RecomputeTimes(factors, totals.Project);
    EXPECT_EQ(totals.Project.Current.Blocks[B::WholeBlock].TotalTime, whole.TotalTime);
    EXPECT_EQ(totals.Project.Current.GrowthPercent, r.Current.GrowthPercent);
}

TEST_F(FilePairAnalysis, ProjectTotalsSumTheFiles)
{
    FileRecord grown = pairOf("calc.c", "calc.c");
    // An empty current name gives a file that exists only in the old version.
    FileRecord deleted = pairOf("", "gone.c");
    ASSERT_TRUE(AnalyzeFilePair(analyzer, LanguageType::Unknown, factors, grown, totals, true));
    ASSERT_TRUE(AnalyzeFilePair(analyzer, LanguageType::Unknown, factors, deleted, totals, true));

    EXPECT_EQ(deleted.State, ChangeState::Deleted);
    EXPECT_EQ(deleted.Current.Blocks[B::WholeBlock].Counts, CounterVector{});
    EXPECT_EQ(deleted.Current.GrowthPercent, 0u);
    // With no current text, all of the old text counts as deleted, which is why the old version's
    // NewBlock holds its statements.
    EXPECT_EQ(deleted.Current.DeletedPercent, 100u) << "the whole old file is deleted text";
    // The span is 0 when only one version has a file time.
    EXPECT_EQ(deleted.TimeSpan, 0u);
    EXPECT_GT(count(deleted.Old, B::NewBlock, S::LLOC), 0u);

    EXPECT_EQ(totals.Project.State, ChangeState::Modified);
    EXPECT_EQ(totals.CurrentFilesByLanguage[static_cast<std::size_t>(LanguageType::C)], 1u);
    // Both old versions are C files, while only one current version exists.
    EXPECT_EQ(totals.OldFilesByLanguage[static_cast<std::size_t>(LanguageType::C)], 2u);
    const auto& projectOld = totals.Project.Old.Blocks[B::WholeBlock].Counts;
    EXPECT_EQ(projectOld[S::FILES], 2u);
    EXPECT_EQ(projectOld[S::LINES], 4u + count(deleted.Old, B::WholeBlock, S::LINES));
    // The old storage sizes add up to 50 + 50. Both old versions carry file time 400.
    EXPECT_EQ(totals.Project.Old.StorageSize, 100);
    EXPECT_EQ(totals.Project.Old.FileTime, 400u);
}

TEST_F(FilePairAnalysis, IdenticalVersionsAreSame)
{
    FileRecord r = pairOf("calc.c", "");
    // Both versions read the same file, so all of the text is unchanged.
    r.Old.Path = r.Current.Path;
    ASSERT_TRUE(AnalyzeFilePair(analyzer, LanguageType::Unknown, factors, r, totals, true));
    EXPECT_EQ(r.State, ChangeState::Same);
    EXPECT_EQ(count(r.Current, B::SameBlock, S::FILES), 1u);
    EXPECT_EQ(count(r.Old, B::SameBlock, S::FILES), 1u);
    EXPECT_EQ(r.Current.ChangePercent, 0u);
    EXPECT_EQ(r.Current.Blocks[B::GrowthBlock].TotalTime, 0u);
    EXPECT_EQ(totals.Project.State, ChangeState::Same);
}

TEST_F(FilePairAnalysis, NormalRunCountsEverythingAsNew)
{
    FileRecord r = pairOf("calc.c", "");
    // With false (not differential), the old version is never read. All current text counts as
    // new, so the net and change blocks equal the new block and every share is 100.
    ASSERT_TRUE(AnalyzeFilePair(analyzer, LanguageType::Unknown, factors, r, totals, false));
    EXPECT_EQ(r.State, ChangeState::New);
    EXPECT_EQ(r.TimeSpan, 0u);
    EXPECT_EQ(r.Current.Blocks[B::NetBlock].Counts, r.Current.Blocks[B::NewBlock].Counts);
    EXPECT_EQ(r.Current.Blocks[B::ChangeBlock].Counts, r.Current.Blocks[B::NewBlock].Counts);
    EXPECT_EQ(r.Current.NewPercentOfNet, 100u);
    EXPECT_EQ(r.Current.NewPercentOfChange, 100u);
    EXPECT_EQ(r.Current.ChangePercent, 100u);
    EXPECT_EQ(r.Old.Blocks[B::WholeBlock].Counts, CounterVector{});
    EXPECT_EQ(totals.Project.State, ChangeState::New);
    EXPECT_EQ(totals.OldFilesByLanguage[static_cast<std::size_t>(LanguageType::C)], 0u);
}

TEST_F(FilePairAnalysis, LanguageOverrideWins)
{
    FileRecord r = pairOf("calc.c", "");
    // The language passed in replaces the C that the analysis would otherwise pick, and the
    // project counts the file under Java.
    ASSERT_TRUE(AnalyzeFilePair(analyzer, LanguageType::Java, factors, r, totals, false));
    EXPECT_EQ(r.Language, LanguageType::Java);
    EXPECT_EQ(totals.CurrentFilesByLanguage[static_cast<std::size_t>(LanguageType::Java)], 1u);
}

TEST_F(FilePairAnalysis, Failures)
{
    FileRecord none;
    // No paths at all fails.
    EXPECT_FALSE(AnalyzeFilePair(analyzer, LanguageType::Unknown, factors, none, totals, true));

    FileRecord unreadable = pairOf("calc.c", "");
    unreadable.Old.Path = Fixtures + "old/missing.c";
    // A missing old file fails the whole pair.
    EXPECT_FALSE(AnalyzeFilePair(analyzer, LanguageType::Unknown, factors, unreadable, totals, true));

    // Setting stop before the call makes the analysis give up, leaving the state Unknown.
    stop = true;
    FileRecord stopped = pairOf("calc.c", "calc.c");
    EXPECT_FALSE(AnalyzeFilePair(analyzer, LanguageType::Unknown, factors, stopped, totals, true));
    EXPECT_EQ(stopped.State, ChangeState::Unknown);

    // None of the failed calls added anything to the totals.
    EXPECT_EQ(totals.Project.State, ChangeState::Unknown) << "nothing was accumulated";
    EXPECT_EQ(totals.Project.Current.Blocks[B::WholeBlock].Counts, CounterVector{});
}

} // namespace
} // namespace qvx

namespace qvx {
namespace {

// An analyser keeps its vocabulary between files of one language: files of several languages
// in a row, some of them ending inside a PHP block or an open comment (so that the pass ends
// in another region than it starts in), must measure exactly as each does with an analyser
// of its own.
TEST(FilePairAnalysisReuse, AnAnalyserUsedAcrossLanguagesMeasuresLikeAFreshOne)
{
    const std::string samples = std::string(QVX_SOURCE_DIR) + "/data/Samples/Inventory-1.1/";
    // The process id keeps concurrent test runs from sharing the folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qvx-reuse-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, const char* text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    };
    // This PHP text ends inside an unclosed block, and the C text below ends inside an open
    // comment.
    const std::string openPhp = write("open.php", "<p>list</p>\n<?php\n$total = count($items);\nif ($total > 2) {\n");
    const std::string openComment = write("open.c", "int main(void)\n{\n  return 0; /* not closed\n");
    // Each short file appears twice in a row, so the second pass reuses the vocabulary of its
    // language after a pass that ended outside the starting region.
    const std::vector<std::string> files{openPhp,
                                         openPhp,
                                         samples + "web/checkout.php",
                                         openComment,
                                         openComment,
                                         samples + "src/stock.c",
                                         samples + "src/Order.java",
                                         samples + "web/cart.js",
                                         samples + "web/cart.js",
                                         samples + "src/report.cpp"};
    // ComputeFactors(0, 0, 0) scales the parts unequally, so the comparison also covers scaled
    // times.
    const TimeFactors factors = ComputeFactors(0, 0, 0);
    Analyzer shared;
    for (const std::string& file : files) {
        FileRecord reused;
        reused.Current.Path = file;
        // The copy is taken before analysis, so both records start identical.
        FileRecord fresh = reused;
        ProjectTotals sharedTotals, freshTotals;
        ASSERT_TRUE(AnalyzeFilePair(shared, LanguageType::Unknown, factors, reused, sharedTotals, false)) << file;
        Analyzer own;
        ASSERT_TRUE(AnalyzeFilePair(own, LanguageType::Unknown, factors, fresh, freshTotals, false)) << file;
        // Whole-record equality checks every block, percentage and delta, not only the state.
        EXPECT_TRUE(reused == fresh) << file;
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace qvx
