// Properties every comparison must keep, checked over generated pairs of
// texts (fixed seeds, so every run sees the same pairs).

#include "text/SourcePair.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace qvx {
namespace {

// Every draw comes from one seeded mt19937, so a seed replays the same lines and edits as long as
// the order of calls stays the same.
class Generator {
public:
  explicit Generator(std::uint32_t seed) : m_random(seed) {}
  // Returns a value in [0, n), so n must be above zero; callers pass sizes only when they are
  // non-empty, or size + 1.
  std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(m_random() % n); }

  // Lines from a small vocabulary, so that repeated and similar lines occur.
  std::u16string line() {
    static const char16_t* const words[] = {u"int", u"x", u"=", u"y", u"+", u"1;", u"return",
                                            u"foo(a,", u"b)", u"{", u"}", u"if", u"(x)", u"//"};
    std::u16string text;
    // Each line has 1 to 6 words, so no generated line is empty.
    const std::uint32_t count = 1 + below(6);
    for (std::uint32_t i = 0; i < count; ++i) {
      if (i > 0)
        text += u' ';
      text += words[below(std::size(words))];
    }
    return text;
  }

  std::vector<std::u16string> lines(std::uint32_t count) {
    std::vector<std::u16string> result;
    for (std::uint32_t i = 0; i < count; ++i)
      result.push_back(line());
    return result;
  }

  // Deletes, inserts and edits lines, and edits characters inside lines.
  std::vector<std::u16string> mutate(std::vector<std::u16string> text) {
    // Zero to seven edits; with zero, the mutated text equals the old one.
    const std::uint32_t edits = below(8);
    for (std::uint32_t e = 0; e < edits; ++e) {
      const std::uint32_t kind = below(4);
      // With empty text, at is 0 so that an insertion still works; the other kinds are skipped.
      const std::size_t at = text.empty() ? 0 : below(static_cast<std::uint32_t>(text.size()));
      if (kind == 0 && !text.empty()) {
        // Removes 1 to 4 lines from at, clamped to the end; e.g. size 5, at 3, draw 3 gives end
        // min(5, 7) = 5, so two lines go.
        text.erase(text.begin() + static_cast<std::ptrdiff_t>(at),
                   text.begin() + static_cast<std::ptrdiff_t>(std::min(text.size(), at + 1 + below(4))));
      } else if (kind == 1) {
        auto added = lines(1 + below(5));
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
      } else if (!text.empty()) {
        std::u16string& l = text[at];
        // pos may equal the line length, so an insertion can append; erase runs only when pos lies
        // inside the line, and std::u16string::erase clamps the count.
        const std::size_t pos = below(static_cast<std::uint32_t>(l.size() + 1));
        if (kind == 2)
          l.insert(pos, line());
        else if (pos < l.size())
          l.erase(pos, 1 + below(5));
      }
    }
    return text;
  }

private:
  std::mt19937 m_random;
};

// Every line, including the last, ends with '\n'; no lines give an empty string.
std::u16string join(const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (const std::u16string& l : lines)
    text += l + u'\n';
  return text;
}

// A failed ASSERT here returns only from this helper, so the caller must check HasFatalFailure.
void checkProperties(const SourcePair& pair) {
  const std::u16string& textA = pair.currentText();
  const std::u16string& textB = pair.oldText();
  const std::vector<std::int32_t>& la = pair.currentLabels();
  const std::vector<std::int32_t>& lb = pair.oldLabels();
  // One label per UTF-16 unit on each side.
  ASSERT_EQ(la.size(), textA.size());
  ASSERT_EQ(lb.size(), textB.size());

  // Every character carries a label, and numbers never go down along a text.
  for (const auto* labels : {&la, &lb}) {
    // Starting at 0 means the first label only needs a number of 0 or more.
    std::int32_t previous = 0;
    for (std::int32_t label : *labels) {
      ASSERT_NE(label, 0);
      ASSERT_NE(label, -1);
      // If either side is empty, every label must be kWholeSideChanged and the order check does
      // not apply.
      if (textA.empty() || textB.empty()) {
        ASSERT_EQ(label, kWholeSideChanged);
        continue;
      }
      // Label numbers never decrease along a text.
      ASSERT_GE(labelNumber(label), previous);
      previous = labelNumber(label);
    }
  }

  // Unchanged characters of one run are the same text, in the same order, on
  // both sides.
  const auto unchangedRuns = [](const std::u16string& text, const std::vector<std::int32_t>& labels) {
    // Collects unchanged characters into (label, text) runs in text order; a changed stretch is
    // skipped, and the next run starts only when the unchanged label differs.
    std::vector<std::pair<std::int32_t, std::u16string>> runs;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (!isUnchangedLabel(labels[i]))
        continue;
      if (runs.empty() || runs.back().first != labels[i])
        runs.emplace_back(labels[i], std::u16string());
      runs.back().second += text[i];
    }
    return runs;
  };
  // The two run lists must match label for label and character for character.
  ASSERT_EQ(unchangedRuns(textA, la), unchangedRuns(textB, lb));

  // The blocks cover exactly the changed characters, each part with its label
  // and hash.
  std::int64_t changedA = 0, changedB = 0, blockA = 0, blockB = 0;
  for (std::int32_t label : la)
    changedA += isChangeLabel(label);
  for (std::int32_t label : lb)
    changedB += isChangeLabel(label);
  for (const DiffBlock& block : pair.diffBlocks()) {
    // Empty blocks are not allowed.
    ASSERT_TRUE(block.currentLength > 0 || block.oldLength > 0);
    blockA += block.currentLength;
    blockB += block.oldLength;
    for (std::int32_t i = 0; i < block.currentLength; ++i)
      ASSERT_EQ(la[static_cast<std::size_t>(block.currentStart + i)], block.label);
    for (std::int32_t i = 0; i < block.oldLength; ++i)
      ASSERT_EQ(lb[static_cast<std::size_t>(block.oldStart + i)], block.label);
    // Hashes are checked only when both sides have text; whole-side blocks carry fixed hashes.
    if (!textA.empty() && !textB.empty()) {
      const auto part = [](const std::u16string& text, std::int32_t start, std::int32_t length) {
        return std::u16string_view(text).substr(static_cast<std::size_t>(start),
                                                static_cast<std::size_t>(length));
      };
      ASSERT_EQ(block.currentHash, blockHash(part(textA, block.currentStart, block.currentLength)));
      ASSERT_EQ(block.oldHash, blockHash(part(textB, block.oldStart, block.oldLength)));
    }
  }
  // Every block character carries the block label, and the block lengths add up to the count of
  // change-labelled characters on each side.
  ASSERT_EQ(blockA, changedA);
  ASSERT_EQ(blockB, changedB);

  // Every block is in the distinct list once or counted as a duplicate.
  std::int64_t counted = 0;
  // Each distinct slot stands for itself plus its duplicates.
  for (const SourcePair::DistinctSlot& slot : pair.distinctBlocks())
    counted += 1 + slot.duplicates;
  ASSERT_EQ(counted, static_cast<std::int64_t>(pair.diffBlocks().size()));
}

// One window setting: initial and maximum go to setWindows, and lines bounds the number of old
// lines.
struct WindowCase {
  const char* name;
  std::int32_t initial;
  std::int32_t maximum;
  std::uint32_t lines;
};

TEST(ComparisonProperties, HoldForGeneratedPairs) {
  // Small windows make the window doubling and the window edges happen on
  // short texts.
  const WindowCase windows[] = {
      {"default windows", 900, 5000, 40},
      {"small windows", 3, 12, 40},
      {"tiny windows", 1, 2, 25},
  };
  for (const WindowCase& w : windows) {
    SCOPED_TRACE(w.name);
    for (std::uint32_t seed = 1; seed <= 150; ++seed) {
      SCOPED_TRACE(seed);
      Generator gen(seed);
      // Every seventh seed has an empty old text; otherwise 1 to lines lines.
      const auto old = gen.lines(seed % 7 == 0 ? 0 : 1 + gen.below(w.lines));
      // Every eleventh seed has an empty current text; seed 77 empties both sides.
      const auto current = seed % 11 == 0 ? std::vector<std::u16string>() : gen.mutate(old);
      SourcePair pair;
      pair.setPrintableOnly(true);
      pair.setBuildBlocks(true);
      pair.setSortBlocks(true);
      pair.setWindows(w.initial, w.maximum);
      std::u16string a = join(current), b = join(old);
      // normalize runs only on text that is not empty.
      if (!a.empty())
        pair.normalize(a);
      if (!b.empty())
        pair.normalize(b);
      ASSERT_TRUE(pair.compareTexts(a, b));
      checkProperties(pair);
      // Stops every loop after a failed property, so one fault does not repeat for each later
      // seed.
      if (HasFatalFailure())
        return;
    }
  }
}

} // namespace
} // namespace qvx
