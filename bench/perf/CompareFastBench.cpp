// The program's character comparison against the plain window tables, on a long region
// rewritten entirely and on the three shapes of the reference comparison benchmark.

#include "text/SourcePair.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

// Byte-per-unit widening, correct for the ASCII text generated here.
std::u16string widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Every line contains its own index, so no two lines are equal; i = 100 gives "    total3 =
// compute(100, x9) + 700;".
std::string numberedLine(int i) {
  return "    total" + std::to_string(i % 97) + " = compute(" + std::to_string(i) + ", x" +
         std::to_string(i % 13) + ") + " + std::to_string(i * 7) + ";\n";
}

// The default -1 matches no index and gives an unchanged file; changedLine = 5000 replaces that
// line with "    total = changed(5000);".
std::string numberedFile(int lines, int changedLine = -1) {
  std::string text;
  for (int i = 0; i < lines; ++i)
    text += i == changedLine ? "    total = changed(" + std::to_string(i) + ");\n" : numberedLine(i);
  return text;
}

// Plausible statements from one vocabulary: two seeds give two versions that share no line
// but much of their characters.
std::string functionBody(std::size_t bytes, unsigned seed) {
  static const char* const names[] = {"count", "index", "buffer", "result", "item", "size", "next"};
  static const char* const calls[] = {"read", "append", "find", "check", "update", "release"};
  static const char* const ops[] = {" + ", " - ", " * ", " < ", " == "};
  // The output of std::mt19937 is fixed by the standard for a given seed, so each seed gives the
  // same body on every platform.
  std::mt19937 random(seed);
  // Each call advances the shared generator and picks a table entry by remainder.
  const auto pick = [&](const auto& table) { return table[random() % std::size(table)]; };
  std::string text;
  // Stops at the first statement that reaches bytes, overshooting by at most one line.
  while (text.size() < bytes) {
    const unsigned shape = random() % 3;
    if (shape == 0)
      text += std::string("    ") + pick(names) + " = " + pick(calls) + "(" + pick(names) + pick(ops) +
              std::to_string(random() % 100) + ");\n";
    else if (shape == 1)
      text += std::string("    if (") + pick(names) + pick(ops) + pick(names) + ") " + pick(calls) +
              "(context);\n";
    else
      text += std::string("    context.") + pick(calls) + "(" + pick(names) + ", " + pick(names) + ");\n";
  }
  return text;
}

// Both versions get the same signature, braces and return line, so they share those lines around
// the rewritten body.
std::string wrapped(const std::string& body) {
  return "int process(Context& context)\n{\n" + body + "    return 0;\n}\n";
}

// Normalisation happens before the loop, so only compareTexts is timed, on one pair reused across
// iterations.
void runCompare(benchmark::State& state, bool fast, const std::string& current, const std::string& old) {
  qvx::SourcePair pair;
  pair.setPrintableOnly(true);
  pair.setBuildBlocks(true);
  pair.setSortBlocks(true);
  pair.setFastComparison(fast);
  std::u16string a = widen(current), b = widen(old);
  pair.normalize(a);
  pair.normalize(b);
  for (auto _ : state) {
    const bool ok = pair.compareTexts(a, b);
    benchmark::DoNotOptimize(ok);
  }
  // Reports the change-block count of the last comparison.
  state.counters["blocks"] = static_cast<double>(pair.diffBlocks().size());
  // Counts UTF-16 units of both sides, one per character, not two bytes each.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(a.size() + b.size()));
}

void RegionOf20KBRewritten(benchmark::State& state, bool fast) {
  // About 20 KB of statements on each side, no line in common.
  static const std::string current = wrapped(functionBody(20 * 1024, 2));
  // The statics are built once and shared by the plain and fast variants, so both compare the same
  // texts.
  static const std::string old = wrapped(functionBody(20 * 1024, 1));
  runCompare(state, fast, current, old);
}

void IdenticalTenThousandLines(benchmark::State& state, bool fast) {
  static const std::string text = numberedFile(10000);
  // Both sides are the same text, so every line matches.
  runCompare(state, fast, text, text);
}

void OneChangedLineInTenThousand(benchmark::State& state, bool fast) {
  static const std::string current = numberedFile(10000, 5000);
  static const std::string old = numberedFile(10000);
  runCompare(state, fast, current, old);
}

void FunctionOfThreeHundredLinesRewritten(benchmark::State& state, bool fast) {
  // The reference benchmark's 300 statements: about 9 KB on each side.
  static const std::string current = wrapped(functionBody(300 * 31, 2));
  // The target is 300 × 31 = 9,300 bytes per side before wrapping.
  static const std::string old = wrapped(functionBody(300 * 31, 1));
  runCompare(state, fast, current, old);
}

void MinifiedLineOf100KBChanged(benchmark::State& state, bool fast) {
  // A minified script: one line of 100 KB whose statements were rewritten by a new release,
  // the shape that costs most in real differential runs.
  static const std::string current = [] {
    std::string text = functionBody(100 * 1024, 2);
    // Turning newlines into spaces joins all statements into a single line, closed by one newline.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text + "\n";
  }();
  static const std::string old = [] {
    std::string text = functionBody(100 * 1024, 1);
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text + "\n";
  }();
  runCompare(state, fast, current, old);
}

} // namespace

// The plain form of the rewritten shapes is limited to one iteration; the minified line has only
// the fast form.
BENCHMARK_CAPTURE(RegionOf20KBRewritten, plain, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(RegionOf20KBRewritten, fast, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IdenticalTenThousandLines, plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IdenticalTenThousandLines, fast, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneChangedLineInTenThousand, plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneChangedLineInTenThousand, fast, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FunctionOfThreeHundredLinesRewritten, plain, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(FunctionOfThreeHundredLinesRewritten, fast, true)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(MinifiedLineOf100KBChanged, fast, true)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
