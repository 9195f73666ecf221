/*
 * Turns the character labels of the current and old text into DiffBlocks, then indexes the
 * distinct ones. buildDiffBlocks walks both label arrays in increasing label order. For each
 * change label it takes the run of positions carrying that label on each side, with the run's
 * start, length and text hash. buildDistinctBlocks reads m_diffBlocks, so it has to run after
 * buildDiffBlocks; it sorts the blocks by lengths and hashes and counts repeats.
 */
#include "text/SourcePair.h"

#include <algorithm>
#include <tuple>

namespace qvx {

void SourcePair::buildDiffBlocks() {
  m_diffBlocks.clear();
  const std::int32_t nA = currentLabelCount();
  const std::int32_t nB = oldLabelCount();
  if (nA == 0 && nB == 0)
    return;
  // One side empty: the whole other side is one block with the fixed hash 1.
  if (nB == 0) {
    m_diffBlocks.push_back({m_currentLabels[0], 0, nA, 1, 0, 0, 0});
    return;
  }
  if (nA == 0) {
    m_diffBlocks.push_back({m_oldLabels[0], 0, 0, 0, 0, nB, 1});
    return;
  }

  const std::int32_t* la = m_currentLabels.data();
  const std::int32_t* lb = m_oldLabels.data();
  // 0 stands both for "no block yet" and for "no change number ahead".
  std::int32_t last = 0;
  std::int32_t curA = 0;
  std::int32_t curB = 0;
  std::int32_t a = 0;
  std::int32_t b = 0;
  const auto advance = [&last](const std::int32_t* labels, std::int32_t n, std::int32_t& cursor) {
    // Skips unchanged positions and the rest of the run just taken, stopping at the next change
    // label, or returns 0 at the end.
    while (cursor < n && (!isChangeLabel(labels[cursor]) || labels[cursor] == last))
      ++cursor;
    return cursor < n ? labels[cursor] : 0;
  };
  const auto takePart = [](const std::int32_t* labels, std::int32_t n, std::int32_t& cursor,
                           std::int32_t label, std::u16string_view text, std::int32_t& start,
                           std::int32_t& length, std::int32_t& hash) {
    start = cursor;
    while (cursor < n && labels[cursor] == label)
      ++cursor;
    length = cursor - start;
    hash = blockHash(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
  };

  for (;;) {
    publishProgress(a, nA);
    if (stopRequested())
      return;
    // Only a side whose label went into the last block moves on; the other side keeps its pending
    // label for a later block.
    if (curA == last)
      curA = advance(la, nA, a);
    if (curB == last)
      curB = advance(lb, nB, b);
    const bool okA = isChangeLabel(curA) && curA != last;
    const bool okB = isChangeLabel(curB) && curB != last;
    if (!okA && !okB)
      return;
    // The smaller label goes first, and a label found on one side only makes a block with just
    // that side's part; with current change labels 3 and 5 and old only 5, the first block holds 3
    // from the current side and the second pairs both runs of 5.
    const std::int32_t picked = okA && okB ? std::min(curA, curB) : (okA ? curA : curB);
    DiffBlock block;
    block.label = picked;
    if (okA && curA == picked)
      takePart(la, nA, a, picked, m_currentText, block.currentStart, block.currentLength,
               block.currentHash);
    if (okB && curB == picked)
      takePart(lb, nB, b, picked, m_oldText, block.oldStart, block.oldLength, block.oldHash);
    m_diffBlocks.push_back(block);
    last = picked;
    if (a >= nA && b >= nB)
      return;
  }
}

void SourcePair::buildDistinctBlocks() {
  m_distinct.clear();
  const auto key = [this](std::int32_t index) {
    const DiffBlock& d = m_diffBlocks[static_cast<std::size_t>(index)];
    return std::make_tuple(d.currentLength, d.oldLength, d.currentHash, d.oldHash);
  };
  const std::int32_t count = static_cast<std::int32_t>(m_diffBlocks.size());
  for (std::int32_t i = 0; i < count; ++i) {
    // m_distinct stays sorted by key, so lower_bound finds either the slot holding an equal block
    // or the place to insert a new one.
    auto it = std::lower_bound(m_distinct.begin(), m_distinct.end(), key(i),
                               [&](const DistinctSlot& s, const auto& k) { return key(s.block) < k; });
    if (it != m_distinct.end() && key(it->block) == key(i))
      ++it->duplicates;
    else
      m_distinct.insert(it, DistinctSlot{i, 0});
  }
  // Only the first block of each slot is mapped; blocks counted as duplicates stay at -1.
  m_blockSlot.assign(m_diffBlocks.size(), -1);
  for (std::size_t s = 0; s < m_distinct.size(); ++s)
    m_blockSlot[static_cast<std::size_t>(m_distinct[s].block)] = static_cast<std::int32_t>(s);
}

} // namespace qvx
