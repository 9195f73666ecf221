#pragma once

#include <cstdint>
#include <vector>

namespace qvx {

/// Longest-common-subsequence lengths between the suffixes of two strings, computed
/// bit-parallel: one machine word holds 64 cells of a table row, so a row of a 900-wide
/// window takes 15 word steps instead of 900 cell steps.
///
/// The first string is set once; the second is fed from its last character backwards. After
/// t characters have been fed, suffixLcs(n) is the length of the common subsequence of the
/// last n characters of the first string and the last t characters of the second.
class SuffixLcs {
public:
  /// Sets the first string (the pointer must stay valid until the next call) and clears the
  /// state, as before the first character of the second string.
  void setFirst(const char16_t* text, std::int32_t length);
  /// Drops the first string (call when the text it points into may change).
  void forget() { m_first = nullptr; m_length = 0; }
  /// Clears the state without changing the first string.
  void restart();
  /// Feeds the next character of the second string, going backwards.
  void feed(char16_t ch);
  /// The common-subsequence length of the last `n` characters of the first string
  /// (0 <= n <= its length) and the characters fed so far.
  std::int32_t suffixLcs(std::int32_t n) const { return countZeros(m_state.data(), n); }

  /// Words per row.
  std::int32_t words() const { return m_words; }
  /// The current row, words() words; a copy answers suffixLcs later through countZeros.
  const std::uint64_t* row() const { return m_state.data(); }
  /// The suffixLcs(n) of a saved row.
  static std::int32_t countZeros(const std::uint64_t* row, std::int32_t n);

  /// The first string in use.
  const char16_t* first() const { return m_first; }
  std::int32_t firstLength() const { return m_length; }

private:
  const char16_t* m_first = nullptr;
  std::int32_t m_length = 0;
  std::int32_t m_words = 0;
  std::vector<std::uint64_t> m_state;  ///< bit q stands for the first string's character length-1-q
  std::vector<std::uint64_t> m_masks;  ///< per character slot: where it occurs, as in m_state
  std::vector<std::uint16_t> m_slotOf; ///< per UTF-16 unit: its slot + 1, 0 when absent
  std::vector<char16_t> m_slotChars;   ///< the character of each slot, to clear m_slotOf
};

} // namespace qvx
