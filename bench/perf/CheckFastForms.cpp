// Checks the fast forms against their plain references on every file of a folder (and every
// pair with an old folder): bench_perf_check <folder> [<old folder>]. For each version the token
// pass (MapText against MapTextPlain: token map, final region, pattern states), and for each
// pair with text on both sides the character comparison (bit-parallel rows against the plain
// window tables: labels of both sides, change blocks, distinct blocks). Files load as the
// analysis loads them. Prints one line per difference and a count; exits 1 on any difference.
// The plain forms are slow (the plain comparison of a rewritten minified script takes minutes).

#include "FolderPairs.h"
#include "metering/KeywordSet.h"
#include "metering/Language.h"
#include "metering/TokenMatcher.h"
#include "metering/Vocabulary.h"
#include "text/SourcePair.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace qvx;

void analysisOptions(SourcePair& pair, bool fast) {
  pair.setPrintableOnly(true);
  pair.setTrimWhiteSpace(true);
  pair.setBuildBlocks(true);
  pair.setSortBlocks(true);
  pair.setFastComparison(fast);
}

/// The token pass's results for one text.
struct Pass {
  bool Ok = false;
  std::vector<std::int32_t> Map;
  ScanRegion Region = ScanRegion::None;
  std::vector<std::pair<std::uint32_t, bool>> States;
  bool operator==(const Pass&) const = default;
};

Pass tokenPass(TokenMatcher& matcher, KeywordSet& keywords, LanguageType language, std::u16string_view text,
               bool plain) {
  PrepareVocabulary(language, matcher, keywords);
  Pass pass;
  pass.Ok = plain ? matcher.MapTextPlain(text) : matcher.MapText(text);
  pass.Map = matcher.TokenMap();
  pass.Region = matcher.Region;
  for (const TokenPattern& pattern : matcher.Patterns()) pass.States.emplace_back(pattern.Progress, pattern.AfterDelimiter);
  return pass;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_perf_check <folder> [<old folder>]\n");
    return 2;
  }
  const auto pairs = bench::FilePairs(argv[1], argc > 2 ? argv[2] : nullptr);
  SourcePair fast;
  SourcePair plain;
  analysisOptions(fast, true);
  analysisOptions(plain, false);
  TokenMatcher matcher;
  KeywordSet keywords;
  std::size_t versions = 0, compared = 0, differences = 0;
  for (const auto& [rel, paths] : pairs) {
    if (!fast.compare(paths.first, paths.second, true)) {
      std::printf("unreadable: %s\n", rel.c_str());
      continue;
    }
    // The kept tables of the fast pass serve the files that follow, as in a run.
    const LanguageType language = LanguageOfPath(paths.first.empty() ? paths.second : paths.first);
    for (const std::u16string* text : {&fast.currentText(), &fast.oldText()}) {
      if (text->empty()) continue;
      ++versions;
      if (!(tokenPass(matcher, keywords, language, *text, false) == tokenPass(matcher, keywords, language, *text, true))) {
        std::printf("token pass differs: %s (%s)\n", rel.c_str(), text == &fast.currentText() ? "current" : "old");
        ++differences;
      }
    }
    if (fast.currentText().empty() || fast.oldText().empty()) continue;
    if (!plain.compare(paths.first, paths.second, true)) continue;
    ++compared;
    if (fast.currentLabels() != plain.currentLabels() || fast.oldLabels() != plain.oldLabels() ||
        fast.diffBlocks() != plain.diffBlocks() || fast.distinctBlocks() != plain.distinctBlocks()) {
      std::printf("comparison differs: %s\n", rel.c_str());
      ++differences;
    }
    std::fflush(stdout);
  }
  std::printf("versions %zu (token pass), pairs %zu (comparison), differences %zu\n", versions, compared,
              differences);
  return differences == 0 ? 0 : 1;
}
