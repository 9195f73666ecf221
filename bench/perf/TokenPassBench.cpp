// The token pass in MB/s: the plain pass (every pattern stepped at every position) against
// the program's pass, on generated C and JavaScript of realistic size.

#include "../metering/SampleSources.h"

#include "metering/Language.h"
#include "metering/TokenMatcher.h"
#include "metering/Vocabulary.h"
#include "text/SourcePair.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace qvx;

constexpr std::size_t kSampleBytes = 120 * 1024;

// Normalised once per language and cached; unlike the scanner benchmark, the byte count below is
// this normalised text's length in UTF-16 units.
const std::u16string& sampleFor(LanguageType language) {
  static const auto normalised = [](const std::string& raw) {
    SourcePair pair;
    pair.setPrintableOnly(true);
    std::u16string text(raw.begin(), raw.end());
    pair.normalize(text);
    return text;
  };
  static const std::u16string c = normalised(bench::MakeCSample(kSampleBytes));
  static const std::u16string js = normalised(bench::MakeJavaScriptSample(kSampleBytes));
  return language == LanguageType::C ? c : js;
}

// The matcher and its patterns are built once per benchmark; only the passes run in the loop.
void TokenPass(benchmark::State& state, LanguageType language, bool fast) {
  const std::u16string& text = sampleFor(language);
  TokenMatcher matcher;
  BuildPatterns(language, matcher);
  // The region left by BuildPatterns; restoring it before each pass makes every pass start where
  // the first did, not in whatever region the previous pass left.
  const ScanRegion start = matcher.Region;
  for (auto _ : state) {
    matcher.Region = start;
    benchmark::DoNotOptimize(fast ? matcher.MapText(text) : matcher.MapTextPlain(text));
  }
  // Reports how many patterns the language built, for comparing runs.
  state.counters["patterns"] = static_cast<double>(matcher.Patterns().size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

} // namespace

// Plain and fast forms for each language, side by side in the report.
BENCHMARK_CAPTURE(TokenPass, c_plain, LanguageType::C, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TokenPass, c_fast, LanguageType::C, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TokenPass, javascript_plain, LanguageType::JavaScript, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TokenPass, javascript_fast, LanguageType::JavaScript, true)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
