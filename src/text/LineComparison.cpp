// The reference comparison: a longest-common-subsequence comparison in
// bounded windows, first over lines, then over characters inside the changed
// line regions. Written plainly, window by window; a faster form must give the
// same labels.
//
// Measured (bench_text_compare, CPU time on a busy 2-core machine): identical
// 10,000-line files 1.4 ms, one changed line in 10,000 lines 2.8 ms, a
// 300-line function rewritten entirely 440 ms. The last is the character
// comparison, which fills a whole window table for every step of one or a few
// characters.

#include "text/SourcePair.h"

#include <algorithm>

namespace qvx {

namespace {

// Only ASCII letters are folded; every other character compares as it is.
char16_t lowerAscii(char16_t u) { return (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u; }

} // namespace

bool SourcePair::lineEqual(const LineRecord& a, std::u16string_view textA, const LineRecord& b,
                           std::u16string_view textB) const {
  // Lines of different length differ in both modes, since folding keeps the length.
  if (a.length != b.length)
    return false;
  const char16_t* pa = textA.data() + a.start;
  const char16_t* pb = textB.data() + b.start;
  if (!m_ignoreCase)
    return a.checksum == b.checksum && std::equal(pa, pa + a.length, pb);
  // The checksums of lines that differ in letter case differ, so they cannot
  // decide here.
  for (std::int32_t i = 0; i < a.length; ++i)
    if (lowerAscii(pa[i]) != lowerAscii(pb[i]))
      return false;
  return true;
}

void SourcePair::reserveTable(std::int32_t rows, std::int32_t columns) {
  // The buffer only grows, and no cell is cleared here, so each caller fills every cell it reads.
  const std::size_t need = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  if (m_lengths.size() < need) {
    m_lengths.resize(need);
    m_matches.resize(need);
  }
}

void SourcePair::labelLines() {
  const std::vector<LineRecord>& A = m_currentLines;
  const std::vector<LineRecord>& B = m_oldLines;
  const std::int32_t nA = static_cast<std::int32_t>(A.size());
  const std::int32_t nB = static_cast<std::int32_t>(B.size());
  // Each label holds a run number f, with kUnchangedBit on equal lines; f rises at every switch
  // between equal and changed lines, so runs that pair up share one number on both sides.
  m_currentLineLabels.assign(A.size(), 0);
  m_oldLineLabels.assign(B.size(), 0);
  std::int32_t* la = m_currentLineLabels.data();
  std::int32_t* lb = m_oldLineLabels.data();
  // With one side empty, every line of the other side is changed, all with label 1.
  if (nA == 0 || nB == 0) {
    std::fill(m_currentLineLabels.begin(), m_currentLineLabels.end(), 1);
    std::fill(m_oldLineLabels.begin(), m_oldLineLabels.end(), 1);
    return;
  }
  const std::u16string_view textA = m_currentText;
  const std::u16string_view textB = m_oldText;
  const auto equal = [&](std::int32_t i, std::int32_t j) {
    return lineEqual(A[static_cast<std::size_t>(i)], textA, B[static_cast<std::size_t>(j)], textB);
  };

  std::int32_t window = m_initialWindow;
  std::int32_t f = 1;
  bool changed = false;
  // f starts at 1 with changed false, so a leading equal run keeps 1 and a leading changed run
  // gets 2.
  const auto enterUnchanged = [&] {
    if (changed) {
      ++f;
      changed = false;
    }
  };
  const auto enterChanged = [&] {
    if (!changed) {
      ++f;
      changed = true;
    }
  };
  std::int32_t a = 0;
  std::int32_t b = 0;
  for (;;) {
    publishProgress(a, nA);
    if (stopRequested())
      break;
    // Leading equal lines.
    std::int32_t j = 0;
    // Equal lines at the top of both sides are taken directly, without a table.
    while (a + j < nA && b + j < nB && equal(a + j, b + j))
      ++j;
    if (j > 0) {
      enterUnchanged();
      for (std::int32_t k = 0; k < j; ++k)
        la[a + k] = lb[b + k] = f | kUnchangedBit;
      a += j;
      b += j;
    }
    if (a == nA || b == nB)
      break;

    // Common-length table of the window, filled from the bottom right.
    const std::int32_t wA = std::min(window, nA - a);
    const std::int32_t wB = std::min(window, nB - b);
    // T[r][c] is the common length of current lines from a+c and old lines from b+r within the
    // window; rows follow the old side and columns the current side, with a zero row and a zero
    // column past the ends.
    const std::int32_t cols = wA + 1;
    reserveTable(wB + 1, cols);
    std::int32_t* T = m_lengths.data();
    std::uint8_t* M = m_matches.data();
    for (std::int32_t c = 0; c <= wA; ++c) {
      T[wB * cols + c] = 0;
      M[wB * cols + c] = 0;
    }
    for (std::int32_t r = wB - 1; r >= 0; --r) {
      T[r * cols + wA] = 0;
      M[r * cols + wA] = 0;
      for (std::int32_t c = wA - 1; c >= 0; --c) {
        if (equal(a + c, b + r)) {
          T[r * cols + c] = T[(r + 1) * cols + c + 1] + 1;
          M[r * cols + c] = 1;
        } else {
          T[r * cols + c] = std::max(T[(r + 1) * cols + c], T[r * cols + c + 1]);
          M[r * cols + c] = 0;
        }
      }
    }
    std::int32_t L = T[0];

    // Little in common: look further before deciding.
    const std::int32_t limit = std::min(m_maximumWindow, nA - a);
    // The limit follows the current side only; a window of w grows to 2w while fewer than 10 lines
    // are shared.
    if (L < 10 && window < limit) {
      window = std::min(2 * window, limit);
      continue;
    }
    // Nothing is shared even at the largest window, so one line from each side is paired as
    // changed and the next step starts right after them.
    if (L == 0) {
      enterChanged();
      la[a++] = f;
      lb[b++] = f;
    } else {
      // Follow the common lines from the top left until all L are used.
      std::int32_t r = 0;
      std::int32_t c = 0;
      for (;;) {
        if (M[r * cols + c]) {
          enterUnchanged();
          la[a++] = lb[b++] = f | kUnchangedBit;
          ++r;
          ++c;
          // Tracing stops at the last shared line, so the lines after it in the window are left
          // for the next window, which starts there.
          if (--L == 0)
            break;
        } else {
          enterChanged();
          // Stepping down keeps L only if skipping the old line loses nothing, so the old line is
          // the changed one, and otherwise the current line is; with a window of 2 or more, for
          // current "x","a" and old "a", T[1][0] is 0, not 1, so "x" is changed and then "a"
          // matches.
          if (T[(r + 1) * cols + c] == L) {
            lb[b++] = f;
            ++r;
          } else {
            la[a++] = f;
            ++c;
          }
        }
      }
    }
    // Once either side is used up the loop ends, and the loops below label what the other side has
    // left.
    if (a == nA || b == nB)
      break;
  }
  // What is left on either side joins the last label as it stands.
  for (; a < nA; ++a)
    la[a] = f;
  for (; b < nB; ++b)
    lb[b] = f;
}

void SourcePair::markUnchanged(std::int32_t* labels, std::int32_t from, std::int32_t count) {
  // m_labelCounter and m_inChangedRun are shared by both sides, so marking a stretch on the
  // current side and then on the old side with the same kind gives both one label; only a switch
  // of kind moves the counter.
  if (m_inChangedRun) {
    ++m_labelCounter;
    m_inChangedRun = false;
  }
  std::fill(labels + from, labels + from + count, m_labelCounter | kUnchangedBit);
}

void SourcePair::markChanged(std::int32_t* labels, std::int32_t from, std::int32_t count) {
  if (!m_inChangedRun) {
    ++m_labelCounter;
    m_inChangedRun = true;
  }
  std::fill(labels + from, labels + from + count, m_labelCounter);
}

void SourcePair::labelCharacters() {
  // The counter restarts at 1 for each character pass, so the first unchanged stretch gets 1 and
  // the first changed stretch gets 2.
  m_labelCounter = 1;
  m_inChangedRun = false;
  const std::vector<LineRecord>& A = m_currentLines;
  const std::vector<LineRecord>& B = m_oldLines;
  const std::int32_t nA = static_cast<std::int32_t>(A.size());
  const std::int32_t nB = static_cast<std::int32_t>(B.size());
  if (nA == 0) {
    // With no current lines the whole old text is one changed stretch, and the reverse holds
    // below; the empty side's labels are not touched.
    std::fill(m_oldLabels.begin(), m_oldLabels.end(), kWholeSideChanged);
    return;
  }
  if (nB == 0) {
    std::fill(m_currentLabels.begin(), m_currentLabels.end(), kWholeSideChanged);
    return;
  }
  const std::vector<std::int32_t>& lineA = m_currentLineLabels;
  const std::vector<std::int32_t>& lineB = m_oldLineLabels;
  // A run is a stretch of consecutive lines with one line label.
  const auto runEnd = [](const std::vector<std::int32_t>& labels, std::int32_t start) {
    std::int32_t end = start + 1;
    while (end < static_cast<std::int32_t>(labels.size()) && labels[end] == labels[start])
      ++end;
    return end;
  };
  const auto firstChar = [](const std::vector<LineRecord>& lines, std::int32_t line) {
    return lines[static_cast<std::size_t>(line)].start;
  };
  const auto endChar = [](const std::vector<LineRecord>& lines, std::int32_t lineEnd) {
    const LineRecord& last = lines[static_cast<std::size_t>(lineEnd - 1)];
    return last.start + last.length;
  };

  std::int32_t startA = 0, endA = runEnd(lineA, 0);
  std::int32_t startB = 0, endB = runEnd(lineB, 0);
  bool hasLast = false;
  std::int32_t last = 0;
  for (;;) {
    publishProgress(startA, nA);
    if (stopRequested())
      return;
    // A side moves to its next run only when its current run was used in the last step.
    if (hasLast && startA < nA && lineA[startA] == last) {
      startA = endA;
      if (startA < nA)
        endA = runEnd(lineA, startA);
    }
    if (hasLast && startB < nB && lineB[startB] == last) {
      startB = endB;
      if (startB < nB)
        endB = runEnd(lineB, startB);
    }
    const bool hasA = startA < nA;
    const bool hasB = startB < nB;
    if (!hasA && !hasB)
      return;
    std::int32_t picked;
    // Runs are taken in order of their number, with the current side first on a tie, which follows
    // the order labelLines gave them.
    if (hasA && hasB)
      picked = labelNumber(lineA[startA]) <= labelNumber(lineB[startB]) ? lineA[startA] : lineB[startB];
    else
      picked = hasA ? lineA[startA] : lineB[startB];
    const bool carryA = hasA && lineA[startA] == picked;
    const bool carryB = hasB && lineB[startB] == picked;
    // A range spans from its first line's start to its last line's end, so any characters between
    // those lines belong to it.
    const std::int32_t sA = carryA ? firstChar(A, startA) : 0;
    const std::int32_t eA = carryA ? endChar(A, endA) : 0;
    const std::int32_t sB = carryB ? firstChar(B, startB) : 0;
    const std::int32_t eB = carryB ? endChar(B, endB) : 0;
    if (carryA && carryB) {
      // A run present on both sides is marked unchanged whole when its lines are equal; a changed
      // run is compared character by character, in the bit-parallel form when m_fastComparison is
      // set.
      if (isUnchangedLabel(picked)) {
        markUnchanged(m_currentLabels.data(), sA, eA - sA);
        markUnchanged(m_oldLabels.data(), sB, eB - sB);
      } else {
        if (m_fastComparison)
          compareCharacterRangesFast(sA, eA, sB, eB);
        else
          compareCharacterRanges(sA, eA, sB, eB);
      }
    } else if (carryA) {
      // A run found on one side only is a change as a whole.
      markChanged(m_currentLabels.data(), sA, eA - sA);
    } else {
      markChanged(m_oldLabels.data(), sB, eB - sB);
    }
    last = picked;
    hasLast = true;
  }
}

void SourcePair::compareCharacterRanges(std::int32_t sA, std::int32_t eA, std::int32_t sB,
                                        std::int32_t eB) {
  const char16_t* ta = m_currentText.data();
  const char16_t* tb = m_oldText.data();
  std::int32_t* la = m_currentLabels.data();
  std::int32_t* lb = m_oldLabels.data();
  std::int32_t window = m_initialWindow;
  std::int32_t m = m_minimumRun;

  for (;;) {
    if (sA >= eA)
      break; // only B may have characters left
    if (sB >= eB)
      break;
    if (stopRequested())
      break;
    // m never exceeds what is left on either side, so a short tail can still count as a long
    // enough run.
    m = std::min({m, eA - sA, eB - sB});
    // Leading equal characters, as one step when the run is long enough.
    std::int32_t p = 0;
    // The run stops at a 0 unit on the current side, so such units are never taken by this quick
    // step.
    while (sA + p < eA && sB + p < eB && ta[sA + p] != 0 && ta[sA + p] == tb[sB + p])
      ++p;
    if (p >= m) {
      markUnchanged(la, sA, p);
      markUnchanged(lb, sB, p);
      sA += p;
      sB += p;
    }
    if (sA >= eA || sB >= eB)
      break;

    const std::int32_t wA = std::min(window, eA - sA);
    const std::int32_t wB = std::min(window, eB - sB);
    const std::int32_t cols = wA + 1;
    reserveTable(wB + 1, cols);
    std::int32_t* T = m_lengths.data();
    std::uint8_t* M = m_matches.data();
    for (std::int32_t c = 0; c <= wA; ++c) {
      T[wB * cols + c] = 0;
      M[wB * cols + c] = 0;
    }
    for (std::int32_t r = wB - 1; r >= 0; --r) {
      T[r * cols + wA] = 0;
      M[r * cols + wA] = 0;
      const char16_t ub = tb[sB + r];
      for (std::int32_t c = wA - 1; c >= 0; --c) {
        if (ta[sA + c] == ub) {
          T[r * cols + c] = T[(r + 1) * cols + c + 1] + 1;
          M[r * cols + c] = 1;
        } else {
          T[r * cols + c] = std::max(T[(r + 1) * cols + c], T[r * cols + c + 1]);
          M[r * cols + c] = 0;
        }
      }
    }
    const std::int32_t L = T[0];
    const std::int32_t limit = std::min(m_maximumWindow, eA - sA);
    // The window grows while fewer than 2 characters are shared, up to m_maximumWindow or the rest
    // of the current range.
    if (L < 2 && window < limit) {
      window = std::min(2 * window, limit);
      continue;
    }
    m = std::min({m, eA - sA, eB - sB});
    // Too little is shared to trust, so one character from each side is marked changed.
    if (L < m) {
      markChanged(la, sA++, 1);
      markChanged(lb, sB++, 1);
      continue;
    }
    // Matches on the diagonal from the top left, then one step off it.
    std::int32_t k = 0;
    // k counts the matches on the diagonal from the top left; they are taken as unchanged only
    // when there are at least m of them.
    while (k < L && M[k * cols + k])
      ++k;
    const std::int32_t R = L - k;
    if (k >= m) {
      markUnchanged(la, sA, k);
      markUnchanged(lb, sB, k);
      sA += k;
      sB += k;
    }
    // The cell below the end of the diagonal tells whether dropping the next old character keeps
    // the remaining R; with a window of at least 3, current "ab" and old "xab" give L=2, k=0, R=2
    // and T[1][0]=2, so "x" is marked changed.
    const std::int32_t below = k + 1 <= wB ? T[(k + 1) * cols + k] : -1;
    if (below == R) {
      if (sB < eB)
        markChanged(lb, sB++, 1);
    } else {
      // The current range is used up, so the remaining old characters are left to the tail below.
      if (sA >= eA)
        break;
      markChanged(la, sA++, 1);
    }
  }
  // Whatever either side has left when the loop ends, whether by a stop request or because the
  // other side ran out, becomes one changed stretch.
  if (sA < eA)
    markChanged(la, sA, eA - sA);
  if (sB < eB)
    markChanged(lb, sB, eB - sB);
}

} // namespace qvx
