// Throughput of measuring one file version: token pass and scan together (ScanVersion), and the
// scan alone over a ready token map, on generated C and JavaScript files of realistic size.
// Bytes processed are the bytes of the generated file before normalisation.

#include "SampleSources.h"

#include "metering/FileMetrics.h"
#include "metering/KeywordSet.h"
#include "metering/Scanner.h"
#include "metering/TextScanner.h"
#include "metering/TokenMatcher.h"
#include "metering/Vocabulary.h"
#include "text/SourcePair.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace qvx;

// Target size for both samples, 122,880 bytes, which each sample exceeds by up to one generated
// function.
constexpr std::size_t kSampleBytes = 120 * 1024;

// Holds the raw text, whose size is the benchmarks' byte count, and a pair prepared once so the
// timed loops only measure.
struct Sample {
    std::string raw;
    SourcePair pair;

    Sample(const std::string& source)
        : raw(source)
    {
        pair.setPrintableOnly(true);
        // Each byte widens to one UTF-16 unit, which is exact for the ASCII samples.
        std::u16string text(raw.begin(), raw.end());
        pair.normalize(text);
        // The empty second text leaves the pair with only its current text, which the scans below
        // read.
        pair.compareTexts(std::move(text), std::u16string());
    }
};

// Both samples are built on the first call, before that benchmark's timing loop, and shared by all
// benchmarks; any language other than C gets the JavaScript sample.
const Sample& sampleFor(LanguageType language)
{
    static const Sample c(bench::MakeCSample(kSampleBytes));
    static const Sample js(bench::MakeJavaScriptSample(kSampleBytes));
    return language == LanguageType::C ? c : js;
}

void BM_ScanVersion(benchmark::State& state, LanguageType language)
{
    const Sample& sample = sampleFor(language);
    TokenMatcher matcher;
    KeywordSet keywords;
    ScanTools tools{matcher, keywords, nullptr, nullptr};
    FileMetrics metrics;
    metrics.Path = "sample";
    for (auto _ : state) {
        // Reset each iteration, since ScanVersion receives it by reference.
        ChangeState changeState = ChangeState::Unknown;
        const bool ok = ScanVersion(tools, sample.pair, true, language, &metrics, changeState);
        benchmark::DoNotOptimize(ok);
        // Keeps the whole-file LLOC count observed so the scan is not discarded.
        benchmark::DoNotOptimize(metrics.Blocks[BlockIndex::WholeBlock].Counts[CounterSlot::LLOC]);
    }
    // Counts the raw bytes, not the normalised UTF-16 text.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sample.raw.size()));
}

// The token pass alone, for comparison with the whole measurement.
void BM_TokenPass(benchmark::State& state, LanguageType language)
{
    const Sample& sample = sampleFor(language);
    TokenMatcher matcher;
    // Patterns are built once; only MapText is timed.
    BuildPatterns(language, matcher);
    for (auto _ : state)
        benchmark::DoNotOptimize(matcher.MapText(sample.pair.currentText()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sample.raw.size()));
}

// The scan alone: the token map and keyword set are built once outside the loop.
void BM_ScanOnly(benchmark::State& state, LanguageType language)
{
    const Sample& sample = sampleFor(language);
    TokenMatcher matcher;
    KeywordSet keywords;
    BuildKeywords(language, keywords);
    BuildPatterns(language, matcher);
    matcher.MapText(sample.pair.currentText());
    std::vector<ScanToken> tokens;
    // One ScanToken per pattern, in pattern order, carrying its code and a flag set only for the
    // patterns whose text is case or default.
    for (const TokenPattern& pattern : matcher.Patterns())
        tokens.push_back({static_cast<int32_t>(pattern.Code), pattern.Text == u"case" || pattern.Text == u"default"});
    // Adapts KeywordSet to the KeywordLookup interface by reference, so keywords must outlive
    // lookup, as both locals here do.
    struct Keywords final : KeywordLookup {
        const KeywordSet& set;
        explicit Keywords(const KeywordSet& s) : set(s) {}
        bool isKeyword(std::u16string_view word) const override { return set.Contains(word); }
    } lookup(keywords);
    ScanInput input;
    input.Text = sample.pair.currentText();
    input.TokenMap = matcher.TokenMap();
    input.Tokens = tokens;
    input.Language = language;
    input.Keywords = &lookup;
    for (auto _ : state) {
        // Constructed anew each pass so each scan writes into a default output.
        ScanOutput output;
        benchmark::DoNotOptimize(ScanText(input, output));
        benchmark::DoNotOptimize(output.Blocks[0][CounterSlot::LLOC]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sample.raw.size()));
}

// Each capture registers one named run per language, reported in milliseconds.
BENCHMARK_CAPTURE(BM_ScanVersion, C, LanguageType::C)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanVersion, JavaScript, LanguageType::JavaScript)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TokenPass, C, LanguageType::C)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TokenPass, JavaScript, LanguageType::JavaScript)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanOnly, C, LanguageType::C)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanOnly, JavaScript, LanguageType::JavaScript)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
