// Loads two arbitrary files as the current and the old version of a source file,
// compares them and scans both in the language the first byte picks.

#include "FuzzFiles.h"
#include "metering/Analyzer.h"
#include "metering/FileMetrics.h"
#include "model/FilePairAnalysis.h"
#include "model/TimeFactors.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace {

// The first value consumed picks one of these 18 extensions, which names both written files.
constexpr std::array<const char*, 18> Extensions = {
    "java", "c", "cpp", "html", "cs", "jsl", "js", "d", "m", "as",
    "mxml", "php", "uc", "h", "mq4", "ino", "ts", "txt",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace qvx;
    static fuzz::ScratchFolder folder("pair");
    static const TimeFactors factors = ComputeFactors(3, 0, 0);

    FuzzedDataProvider in(data, size);
    const char* extension = Extensions[in.ConsumeIntegralInRange<std::size_t>(0, Extensions.size() - 1)];
    const std::uint8_t options = in.ConsumeIntegral<std::uint8_t>();
    // The two window sizes are drawn independently, so the initial one can exceed the maximum.
    const std::int32_t initialWindow = in.ConsumeIntegralInRange<std::int32_t>(1, 64);
    const std::int32_t maximumWindow = in.ConsumeIntegralInRange<std::int32_t>(1, 256);
    // The current text takes a random length of up to the whole input. The old text gets the rest,
    // which may be empty.
    const std::string current = in.ConsumeRandomLengthString(size);
    const std::string old = in.ConsumeRemainingBytesAsString();

    const std::string currentPath = folder.path(std::string("new.") + extension);
    const std::string oldPath = folder.path(std::string("old.") + extension);
    fuzz::writeBytes(currentPath, current);
    fuzz::writeBytes(oldPath, old);

    // One analyzer serves every input, as one serves every file pair of a run.
    static std::atomic<bool> stop{false};
    static std::atomic<std::int32_t> progress{0};
    // The analyzer is static and keeps its state between inputs, so every option below is set
    // afresh for each input.
    static Analyzer analyzer(&stop, &progress);
    // Each of the low seven bits of options switches one thing. Bits 0 to 4 set the pair's
    // options, bit 5 makes the run differential and bit 6 leaves the old file out.
    analyzer.Pair.setPrintableOnly((options & 1) != 0);
    analyzer.Pair.setTrimWhiteSpace((options & 2) != 0);
    analyzer.Pair.setIgnoreCase((options & 4) != 0);
    analyzer.Pair.setBuildBlocks((options & 8) != 0);
    analyzer.Pair.setSortBlocks((options & 16) != 0);
    analyzer.Pair.setWindows(initialWindow, maximumWindow);
    const bool differential = (options & 32) != 0;
    const bool missingOld = (options & 64) != 0;

    FileRecord record;
    record.Current.Path = currentPath;
    record.Current.StorageSize = static_cast<std::uint32_t>(current.size());
    // The old file is named only in a differential run without the missing-old bit; otherwise
    // record.Old keeps its defaults.
    if (differential && !missingOld) {
        record.Old.Path = oldPath;
        record.Old.StorageSize = static_cast<std::uint32_t>(old.size());
    }
    ProjectTotals totals;
    AnalyzeFilePair(analyzer, LanguageType::Unknown, factors, record, totals, differential);

    // Every character of both texts carries a label.
    const SourcePair& pair = analyzer.Pair;
    // An empty label list is accepted. Otherwise there must be exactly one label per character.
    if (pair.currentLabelCount() != pair.currentLength() && pair.currentLabelCount() != 0)
        fuzz::fail("current labels do not cover the current text");
    if (pair.oldLabelCount() != pair.oldLength() && pair.oldLabelCount() != 0)
        fuzz::fail("old labels do not cover the old text");
    return 0;
}
