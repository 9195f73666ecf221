// The reference comparison on three typical shapes of change.

#include "text/SourcePair.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

// Maps each byte to one UTF-16 unit, which suits the ASCII text that every generator here
// produces.
std::u16string widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Line i uses i % 97, i % 13 and i * 7, so neighbouring lines differ. For i = 100 it gives "
// total3 = compute(100, x9) + 700;\n".
std::string numberedLine(int i) {
  return "    total" + std::to_string(i % 97) + " = compute(" + std::to_string(i) + ", x" +
         std::to_string(i % 13) + ") + " + std::to_string(i * 7) + ";\n";
}

std::string numberedFile(int lines, int changedLine = -1) {
  std::string text;
  for (int i = 0; i < lines; ++i)
    text += i == changedLine ? "    total = changed(" + std::to_string(i) + ");\n" : numberedLine(i);
  return text;
}

// A function body of plausible statements drawn from one vocabulary: two seeds
// give two versions that share no line but much of their characters.
std::string functionBody(int lines, unsigned seed) {
  static const char* const names[] = {"count", "index", "buffer", "result", "item", "size", "next"};
  static const char* const calls[] = {"read", "append", "find", "check", "update", "release"};
  static const char* const ops[] = {" + ", " - ", " * ", " < ", " == "};
  // mt19937 with a fixed seed yields the same sequence on every run, so each seed always produces
  // the same function body.
  std::mt19937 random(seed);
  const auto pick = [&](const auto& table) { return table[random() % std::size(table)]; };
  std::string text = "int process(Context& context)\n{\n";
  for (int i = 0; i < lines; ++i) {
    // Picks one of three statement forms for each line, so the two bodies mix assignments,
    // conditions and calls in different orders.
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
  return text + "    return 0;\n}\n";
}

// The options and the normalising are applied once, before the loop, so the measured time covers
// compareTexts alone. The same pair is reused in every iteration.
void runCompare(benchmark::State& state, const std::string& current, const std::string& old) {
  qvx::SourcePair pair;
  pair.setPrintableOnly(true);
  pair.setBuildBlocks(true);
  pair.setSortBlocks(true);
  std::u16string a = widen(current), b = widen(old);
  pair.normalize(a);
  pair.normalize(b);
  for (auto _ : state) {
    const bool ok = pair.compareTexts(a, b);
    benchmark::DoNotOptimize(ok);
  }
  // diffBlocks holds the blocks of the last comparison. Every iteration compares the same texts,
  // so this count holds for all of them.
  state.counters["blocks"] = static_cast<double>(pair.diffBlocks().size());
  state.counters["chars"] = static_cast<double>(a.size() + b.size());
}

// Compares a text with itself, which gives the case with no differences at all.
void IdenticalTenThousandLines(benchmark::State& state) {
  const std::string text = numberedFile(10000);
  runCompare(state, text, text);
}

void OneChangedLineInTenThousand(benchmark::State& state) {
  runCompare(state, numberedFile(10000, 5000), numberedFile(10000));
}

void FunctionOfThreeHundredLinesRewritten(benchmark::State& state) {
  runCompare(state, functionBody(300, 2), functionBody(300, 1));
}

} // namespace

BENCHMARK(IdenticalTenThousandLines)->Unit(benchmark::kMillisecond);
BENCHMARK(OneChangedLineInTenThousand)->Unit(benchmark::kMillisecond);
// Runs exactly one iteration, so the reported time is a single comparison rather than an average
// of many.
BENCHMARK(FunctionOfThreeHundredLinesRewritten)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
