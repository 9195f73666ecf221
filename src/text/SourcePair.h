#pragma once

#include "text/FastComparison.h"
#include "text/SourceRecords.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

/// The current and the old version of one source file: loads both into
/// normalised UTF-16 texts and labels every character of both by comparing
/// them line by line, then character by character inside changed lines.
///
/// One object serves one analysis run and is reused for every file pair; its
/// scratch tables grow to the largest comparison window used and stay.
/// The progress value (percent of the current phase) and the stop request are
/// shared with other threads; both may be absent.
class SourcePair {
public:
  /// Result of load for a missing or empty path, or an empty file.
  static constexpr int kNoText = -1;
  /// Result of load for a file that cannot be opened.
  static constexpr int kUnreadable = -2;

  explicit SourcePair(std::atomic<std::int32_t>* progress = nullptr,
                      const std::atomic<bool>* stopRequest = nullptr);

  /// Points the progress value and the stop request elsewhere (either may be
  /// null), for example at the run's before each file.
  void setContext(std::atomic<std::int32_t>* progress, const std::atomic<bool>* stopRequest) {
    m_progress = progress;
    m_stopRequest = stopRequest;
  }

  // Options; printable only and the block lists are off, trimming is on.
  void setPrintableOnly(bool on) { m_printableOnly = on; }
  void setTrimWhiteSpace(bool on) { m_trimWhiteSpace = on; }
  void setIgnoreCase(bool on) { m_ignoreCase = on; }
  void setBuildBlocks(bool on) { m_buildBlocks = on; }
  void setSortBlocks(bool on) { m_sortBlocks = on; }
  /// With one text empty every character of the other is new. On (the default), such a pair
  /// is labelled all the same; off, it is only loaded: no lines, labels or blocks, for a caller
  /// that reads those of two-sided pairs only.
  void setLabelOneSided(bool on) { m_labelOneSided = on; }
  /// Character comparison by bit-parallel rows (the default) or by the plain window tables;
  /// both give the same labels.
  void setFastComparison(bool on) { m_fastComparison = on; }
  bool fastComparison() const { return m_fastComparison; }
  /// Comparison windows in lines or characters (900 and 5000 unless set).
  void setWindows(std::int32_t initial, std::int32_t maximum);
  bool printableOnly() const { return m_printableOnly; }
  bool trimWhiteSpace() const { return m_trimWhiteSpace; }
  bool ignoreCase() const { return m_ignoreCase; }
  bool buildBlocks() const { return m_buildBlocks; }
  bool sortBlocks() const { return m_sortBlocks; }

  /// Loads one source file into `target`, normalised by the options. Units are
  /// the file's bytes zero-extended, or UTF-16LE units when the file starts
  /// with FF FE (the mark is read as the first unit). Returns the number of
  /// units, kNoText (target emptied) or kUnreadable.
  int load(const std::string& path, std::u16string& target) const;

  /// Applies the printable filter and the white-space reduction of the
  /// options to a text in place and closes it with a line feed.
  void normalize(std::u16string& text) const;

  /// Loads both files and compares them. With `allowMissing` a side without
  /// text is an empty side; an unreadable side fails. False also when the stop
  /// request was set during the comparison (what was labelled stays).
  bool compare(const std::string& currentPath, const std::string& oldPath, bool allowMissing);

  /// Compares two texts as given (already normalised); the entry point for
  /// callers that hold the texts. Same result as compare.
  bool compareTexts(std::u16string currentText, std::u16string oldText);

  /// One record per line: a line ends at a line feed, at a 0 unit (which also
  /// ends the walk) or at the last unit. False when stopped.
  bool splitLines(std::u16string_view text, std::vector<LineRecord>& lines) const;

  // Results of the last compare.
  bool currentLoaded() const { return m_currentLoaded; }
  bool oldLoaded() const { return m_oldLoaded; }
  const std::u16string& currentText() const { return m_currentText; }
  const std::u16string& oldText() const { return m_oldText; }
  std::int32_t currentLength() const { return static_cast<std::int32_t>(m_currentText.size()); }
  std::int32_t oldLength() const { return static_cast<std::int32_t>(m_oldText.size()); }
  const std::vector<std::int32_t>& currentLabels() const { return m_currentLabels; }
  const std::vector<std::int32_t>& oldLabels() const { return m_oldLabels; }
  std::int32_t currentLabelCount() const { return static_cast<std::int32_t>(m_currentLabels.size()); }
  std::int32_t oldLabelCount() const { return static_cast<std::int32_t>(m_oldLabels.size()); }
  /// The label of a character, 0 outside the text.
  std::int32_t currentLabel(std::int32_t index) const;
  std::int32_t oldLabel(std::int32_t index) const;

  /// The diff blocks in text order.
  const std::vector<DiffBlock>& diffBlocks() const { return m_diffBlocks; }
  /// One slot of the distinct blocks: a diff block and how many further
  /// blocks equal to it were met.
  struct DistinctSlot {
    std::int32_t block = 0; ///< index into diffBlocks()
    std::int32_t duplicates = 0;
    friend bool operator==(const DistinctSlot&, const DistinctSlot&) = default;
  };
  /// The distinct blocks, ordered by current length, old length, current hash,
  /// old hash.
  const std::vector<DistinctSlot>& distinctBlocks() const { return m_distinct; }
  /// The diff block with that change number; none for a negative label or
  /// when there is no such block.
  std::optional<DiffBlock> findBlock(std::int32_t label) const;
  /// The duplicate count of the distinct slot holding that label; none for 0,
  /// -1 or a label not in the distinct list (a block equal to an earlier one).
  std::optional<std::int32_t> duplicateCount(std::int32_t label) const;

private:
  bool stopRequested() const;
  void publishProgress(std::int64_t done, std::int64_t total) const;
  /// Empties the results; the label arrays are sized to the texts unless `sized` is false.
  void resetResults(bool sized = true);
  void dropResults(); ///< empties the results without allocating
  bool loadAndCompare(const std::string& currentPath, const std::string& oldPath, bool allowMissing);
  bool runComparison();

  // Comparison steps (LineComparison.cpp).
  bool lineEqual(const LineRecord& a, std::u16string_view textA, const LineRecord& b,
                 std::u16string_view textB) const;
  void labelLines();
  void labelCharacters();
  void compareCharacterRanges(std::int32_t sA, std::int32_t eA, std::int32_t sB, std::int32_t eB);
  // The same step by step without tables (FastComparison.cpp).
  void compareCharacterRangesFast(std::int32_t sA, std::int32_t eA, std::int32_t sB, std::int32_t eB);
  void markUnchanged(std::int32_t* labels, std::int32_t from, std::int32_t count);
  void markChanged(std::int32_t* labels, std::int32_t from, std::int32_t count);
  void reserveTable(std::int32_t rows, std::int32_t columns);

  // Block lists (DiffBlocks.cpp).
  void buildDiffBlocks();
  void buildDistinctBlocks();

  std::atomic<std::int32_t>* m_progress;
  const std::atomic<bool>* m_stopRequest;
  bool m_currentLoaded = false;
  bool m_oldLoaded = false;
  std::u16string m_currentText;
  std::u16string m_oldText;
  std::vector<std::int32_t> m_currentLabels;
  std::vector<std::int32_t> m_oldLabels;
  std::vector<DiffBlock> m_diffBlocks;
  std::vector<DistinctSlot> m_distinct;
  std::vector<std::int32_t> m_blockSlot; ///< per diff block: its distinct slot or -1

  bool m_printableOnly = false;
  bool m_trimWhiteSpace = true;
  bool m_ignoreCase = false;
  bool m_buildBlocks = false;
  bool m_sortBlocks = false;
  bool m_labelOneSided = true;

  std::int32_t m_labelCounter = 1;
  bool m_inChangedRun = false;
  std::int32_t m_maximumWindow = 5000;
  std::int32_t m_initialWindow = 900;
  std::int32_t m_minimumRun = 2;

  // Scratch of the comparison: lines of both texts and their labels, and the
  // table of common lengths with its match flags, laid out row by row with
  // the width of the window in use.
  std::vector<LineRecord> m_currentLines;
  std::vector<LineRecord> m_oldLines;
  std::vector<std::int32_t> m_currentLineLabels;
  std::vector<std::int32_t> m_oldLineLabels;
  std::vector<std::int32_t> m_lengths;
  std::vector<std::uint8_t> m_matches;

  // Scratch of the fast character comparison.
  bool m_fastComparison = true;
  SuffixLcs m_suffixLcs;
  std::vector<std::int32_t> m_belowRun;
  std::vector<std::uint64_t> m_keptRows;
};

} // namespace qvx
