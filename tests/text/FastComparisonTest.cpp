// The program's character comparison against the plain window tables it replaces: the
// same labels, diff blocks and distinct blocks for generated pairs and for the file pairs
// kept in the repository. Generated pairs use small windows as well, so that window growth,
// windows cut by the range end and long changed regions occur in short texts.

#include "text/FastComparison.h"
#include "text/SourcePair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace qvx {
namespace {

// The common-subsequence length of a[i..] and b[j..] for every i, j, as a plain table.
std::vector<std::vector<int>> suffixTable(std::u16string_view a, std::u16string_view b) {
  std::vector<std::vector<int>> t(b.size() + 1, std::vector<int>(a.size() + 1, 0));
  for (std::size_t r = b.size(); r-- > 0;)
    for (std::size_t c = a.size(); c-- > 0;)
      t[r][c] = a[c] == b[r] ? t[r + 1][c + 1] + 1 : std::max(t[r + 1][c], t[r][c + 1]);
  return t;
}

TEST(SuffixLcs, EveryFeedGivesTheSuffixLengthsOfThePlainTable) {
  std::mt19937 random(7);
  SuffixLcs lcs;
  for (int round = 0; round < 300; ++round) {
    const int alphabet = 1 + static_cast<int>(random() % 5);
    std::u16string a(random() % 150, u'a');
    std::u16string b(random() % 150, u'a');
    for (char16_t& ch : a)
      ch = static_cast<char16_t>(u'a' + random() % alphabet);
    for (char16_t& ch : b)
      ch = static_cast<char16_t>(round % 7 == 0 ? 0x4e00 + random() % alphabet : u'a' + random() % alphabet);
    const auto table = suffixTable(a, b);
    lcs.setFirst(a.data(), static_cast<std::int32_t>(a.size()));
    for (std::size_t fed = 0;; ++fed) {
      const std::size_t r = b.size() - fed;
      for (std::size_t n = 0; n <= a.size(); ++n)
        ASSERT_EQ(lcs.suffixLcs(static_cast<std::int32_t>(n)), table[r][a.size() - n])
            << "round " << round << ", fed " << fed << ", n " << n;
      if (fed == b.size())
        break;
      lcs.feed(b[b.size() - 1 - fed]);
    }
  }
}

/// Texts of short lines over a small alphabet: repeated lines, shared characters, changed
/// regions from a few characters up to whole texts.
class PairGenerator {
public:
  explicit PairGenerator(std::uint32_t seed) : m_random(seed) {}
  std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(m_random() % n); }

  std::u16string line(std::uint32_t alphabet) {
    std::u16string text(below(12), u'a');
    for (char16_t& ch : text)
      ch = static_cast<char16_t>(u'a' + below(alphabet));
    return text + u'\n';
  }

  std::u16string text(std::uint32_t alphabet, std::uint32_t lines) {
    std::u16string result;
    for (std::uint32_t i = 0; i < lines; ++i)
      result += below(4) == 0 && !result.empty() ? u"repeated line\n" : line(alphabet);
    return result;
  }

  // Another version: character edits, replaced stretches and sometimes an unrelated text.
  std::u16string edit(std::u16string text, std::uint32_t alphabet) {
    if (below(10) == 0)
      return this->text(alphabet, below(40));
    const std::uint32_t edits = below(6);
    for (std::uint32_t e = 0; e < edits; ++e) {
      const std::size_t at = below(static_cast<std::uint32_t>(text.size() + 1));
      const std::size_t span = below(below(3) == 0 ? 60 : 6);
      std::u16string inserted(below(below(3) == 0 ? 60 : 6), u'a');
      for (char16_t& ch : inserted)
        ch = static_cast<char16_t>(below(8) == 0 ? u'\n' : u'a' + below(alphabet));
      text.replace(at, std::min(span, text.size() - at), inserted);
    }
    return text;
  }

private:
  std::mt19937 m_random;
};

struct ComparisonResult {
  bool Ok = false;
  std::vector<std::int32_t> Current;
  std::vector<std::int32_t> Old;
  std::vector<DiffBlock> Blocks;
  std::vector<SourcePair::DistinctSlot> Distinct;
};

ComparisonResult resultOf(SourcePair& pair, bool ok) {
  ComparisonResult result;
  result.Ok = ok;
  result.Current = pair.currentLabels();
  result.Old = pair.oldLabels();
  result.Blocks = pair.diffBlocks();
  result.Distinct = pair.distinctBlocks();
  return result;
}

::testing::AssertionResult sameResults(const ComparisonResult& plain, const ComparisonResult& fast) {
  if (plain.Ok != fast.Ok)
    return ::testing::AssertionFailure() << "results differ";
  if (plain.Current != fast.Current || plain.Old != fast.Old) {
    const auto first = [](const std::vector<std::int32_t>& x, const std::vector<std::int32_t>& y) {
      std::size_t i = 0;
      while (i < x.size() && i < y.size() && x[i] == y[i])
        ++i;
      return i;
    };
    return ::testing::AssertionFailure() << "labels differ: current at " << first(plain.Current, fast.Current)
                                         << ", old at " << first(plain.Old, fast.Old);
  }
  if (!(plain.Blocks == fast.Blocks))
    return ::testing::AssertionFailure() << "diff blocks differ";
  for (std::size_t i = 0; i < plain.Distinct.size() && i < fast.Distinct.size(); ++i)
    if (plain.Distinct[i].block != fast.Distinct[i].block || plain.Distinct[i].duplicates != fast.Distinct[i].duplicates)
      return ::testing::AssertionFailure() << "distinct slot " << i << " differs";
  if (plain.Distinct.size() != fast.Distinct.size())
    return ::testing::AssertionFailure() << "distinct lists differ in size";
  return ::testing::AssertionSuccess();
}

void configure(SourcePair& pair, bool fast, std::int32_t initial, std::int32_t maximum) {
  pair.setFastComparison(fast);
  pair.setBuildBlocks(true);
  pair.setSortBlocks(true);
  pair.setWindows(initial, maximum);
}

TEST(FastComparison, EqualsTheWindowTablesOnGeneratedPairs) {
  struct Windows {
    std::int32_t Initial, Maximum;
  };
  // Small windows put growth and range-end cuts into short texts; the last is the default.
  const Windows windows[] = {{2, 5}, {3, 24}, {8, 40}, {16, 200}, {900, 5000}};
  PairGenerator generator(20261216);
  SourcePair plain;
  SourcePair fast;
  int pairs = 0;
  for (int round = 0; round < 2200; ++round) {
    const std::uint32_t alphabet = 1 + generator.below(round % 3 == 0 ? 3 : 26);
    const std::u16string current = generator.text(alphabet, generator.below(30));
    const std::u16string old = generator.edit(current, alphabet);
    for (const Windows& w : windows) {
      configure(plain, false, w.Initial, w.Maximum);
      configure(fast, true, w.Initial, w.Maximum);
      const bool plainOk = plain.compareTexts(current, old);
      const bool fastOk = fast.compareTexts(current, old);
      ASSERT_TRUE(sameResults(resultOf(plain, plainOk), resultOf(fast, fastOk)))
          << "round " << round << ", windows " << w.Initial << "/" << w.Maximum;
      ++pairs;
    }
  }
  EXPECT_GE(pairs, 10000);
}

TEST(FastComparison, EqualsTheWindowTablesOnLongRewrittenRegions) {
  // One long changed line region of several windows on each side: the windows slide along
  // it, grow where little is common and end at the range ends. (Windows of 100 to 500 keep
  // the plain tables quick; the shapes are those of 900 to 5000 over larger regions.)
  PairGenerator generator(99);
  SourcePair plain;
  SourcePair fast;
  for (std::uint32_t alphabet : {1u, 2u, 6u, 40u}) {
    std::u16string current = u"same start\n";
    std::u16string old = current;
    for (int i = 0; i < 3; ++i) {
      current += generator.line(alphabet) + generator.line(alphabet);
      old += generator.line(alphabet);
    }
    std::u16string a(700 + generator.below(400), u'a');
    std::u16string b(700 + generator.below(400), u'a');
    for (char16_t& ch : a)
      ch = static_cast<char16_t>(u'a' + generator.below(alphabet));
    for (char16_t& ch : b)
      ch = static_cast<char16_t>(u'a' + generator.below(alphabet));
    current += a + u"\nsame end\n";
    old += b + u"\nsame end\n";
    configure(plain, false, 100, 500);
    configure(fast, true, 100, 500);
    const bool plainOk = plain.compareTexts(current, old);
    const bool fastOk = fast.compareTexts(current, old);
    EXPECT_TRUE(sameResults(resultOf(plain, plainOk), resultOf(fast, fastOk))) << "alphabet " << alphabet;
  }
}

TEST(FastComparison, EqualsTheWindowTablesOnTheRepositoryFilePairs) {
  const std::filesystem::path root(QVX_SOURCE_DIR);
  struct FilePair {
    std::filesystem::path Current, Old;
  };
  std::vector<FilePair> pairs{{root / "tests/fixtures/metering/ring_new.c", root / "tests/fixtures/metering/ring_old.c"}};
  const std::filesystem::path newer = root / "data/Samples/Inventory-1.1";
  const std::filesystem::path older = root / "data/Samples/Inventory-1.0";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(newer))
    if (entry.is_regular_file())
      pairs.push_back({entry.path(), older / std::filesystem::relative(entry.path(), newer)});
  ASSERT_GT(pairs.size(), 5u);

  for (const FilePair& files : pairs) {
    for (bool ignoreCase : {false, true}) {
      SourcePair plain;
      SourcePair fast;
      configure(plain, false, 900, 5000);
      configure(fast, true, 900, 5000);
      plain.setIgnoreCase(ignoreCase);
      fast.setIgnoreCase(ignoreCase);
      const bool plainOk = plain.compare(files.Current.string(), files.Old.string(), true);
      const bool fastOk = fast.compare(files.Current.string(), files.Old.string(), true);
      EXPECT_TRUE(sameResults(resultOf(plain, plainOk), resultOf(fast, fastOk))) << files.Current;
      // The old version against the new one as well: the other direction of every edit.
      const bool plainBack = plain.compare(files.Old.string(), files.Current.string(), true);
      const bool fastBack = fast.compare(files.Old.string(), files.Current.string(), true);
      EXPECT_TRUE(sameResults(resultOf(plain, plainBack), resultOf(fast, fastBack))) << files.Old;
    }
  }
}

} // namespace
} // namespace qvx
