// Prints a digest of every record a measuring run gives for a folder (and optionally an old
// folder): bench_perf_digest <folder> [<old folder>]. One line per file pair with a 64-bit
// FNV-1a hash over the state, the language and every field of both versions (all counts,
// times, percentages and deltas of every block), then one line for the project totals. Two
// builds measure alike when their outputs are the same; a speed change is checked this way.

#include "FolderPairs.h"
#include "metering/Analyzer.h"
#include "metering/FileMetrics.h"
#include "model/FilePairAnalysis.h"
#include "model/TimeFactors.h"

#include <atomic>
#include <cstdint>
#include <cstdio>

namespace {

class Digest {
public:
    void add(std::uint64_t value)
    {
        for (int b = 0; b < 8; ++b) {
            m_hash ^= (value >> (8 * b)) & 0xFF;
            m_hash *= 0x100000001B3ull;
        }
    }
    template <typename Array>
    void addAll(const Array& values)
    {
        for (auto value : values)
            add(static_cast<std::uint64_t>(value));
    }
    std::uint64_t value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xCBF29CE484222325ull;
};

void addMetrics(Digest& digest, const qvx::FileMetrics& m)
{
    digest.add(m.StorageSize);
    digest.add(m.FileTime);
    digest.add(static_cast<std::uint32_t>(m.CharSum));
    digest.add(m.ActualTime);
    digest.add(m.QualityNoteCount);
    for (const qvx::MetricsBlock& block : m.Blocks) {
        digest.add(block.TotalTime);
        digest.add(static_cast<std::uint32_t>(block.CodingTime));
        digest.add(static_cast<std::uint32_t>(block.DebuggingTime));
        digest.add(static_cast<std::uint32_t>(block.TestingTime));
        digest.addAll(block.Counts);
        digest.addAll(block.Times);
        digest.addAll(block.TimePercents);
        digest.addAll(block.CategoryCounts);
        digest.addAll(block.CategoryTimes);
        digest.addAll(block.CategoryPercents);
    }
    for (std::uint32_t value : {m.GrowthPercent, m.DeletedPercent, m.NewPercentOfNet, m.NewPercentOfChange,
                                m.ModifiedPercentOfNet, m.ModifiedPercentOfChange, m.SamePercentOfNet,
                                m.RefactoredPercentOfNet, m.RefactoredPercentOfChange, m.DuplicatePercent,
                                m.ChangePercent})
        digest.add(value);
    digest.addAll(m.SettingsSnapshot);
    for (std::int32_t value : m.Deltas)
        digest.add(static_cast<std::uint32_t>(value));
}

std::uint64_t recordDigest(const qvx::FileRecord& record)
{
    Digest digest;
    digest.add(record.TimeSpan);
    digest.add(static_cast<std::uint64_t>(record.State));
    digest.add(static_cast<std::uint64_t>(record.Language));
    addMetrics(digest, record.Current);
    addMetrics(digest, record.Old);
    return digest.value();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_perf_digest <folder> [<old folder>]\n");
        return 2;
    }
    const bool differential = argc > 2;
    const auto pairs = qvx::bench::FilePairs(argv[1], differential ? argv[2] : nullptr);

    std::atomic<bool> stop{false};
    std::atomic<std::int32_t> progress{0};
    qvx::Analyzer analyzer(&stop, &progress);
    qvx::ProjectTotals totals;
    const qvx::TimeFactors factors = qvx::ComputeFactors(3, 0, 0);
    for (const auto& [rel, paths] : pairs) {
        qvx::FileRecord record;
        record.Current.Path = paths.first;
        record.Old.Path = paths.second;
        const bool done = qvx::AnalyzeFilePair(analyzer, qvx::LanguageType::Unknown, factors, record, totals,
                                               differential);
        std::printf("%016llx %s %s\n", static_cast<unsigned long long>(recordDigest(record)),
                    done ? "ok" : "failed", rel.c_str());
    }
    Digest all;
    all.add(recordDigest(totals.Project));
    all.addAll(totals.CurrentFilesByLanguage);
    all.addAll(totals.OldFilesByLanguage);
    std::printf("%016llx totals\n", static_cast<unsigned long long>(all.value()));
    return 0;
}
