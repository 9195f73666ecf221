#pragma once

#include <cstdint>
#include <string_view>

namespace qvx {

/// Labels of lines and characters after a comparison.
///
/// Bit 31 set: unchanged, the low 31 bits number the matched run. Bit 31 clear
/// and at least 1: changed, the value numbers the change region; the regions
/// of both texts that share a number are the two sides of one change.
/// kWholeSideChanged: the other side is empty. 0 and -1 mean "no label".
inline constexpr std::int32_t kUnchangedBit = INT32_MIN;
inline constexpr std::int32_t kWholeSideChanged = INT32_MAX;

/// True for a change number (bit 31 clear and at least 1).
constexpr bool isChangeLabel(std::int32_t label) { return label > 0; }
/// True for an unchanged label (bit 31 set, not -1).
constexpr bool isUnchangedLabel(std::int32_t label) { return label < 0 && label != -1; }
/// The label without bit 31.
constexpr std::int32_t labelNumber(std::int32_t label) { return label & INT32_MAX; }

/// One line of a loaded text.
struct LineRecord {
  std::int32_t start = 0;    ///< index of the first character in the text
  std::int32_t length = 0;   ///< characters, closing line feed included
  std::int32_t checksum = 0; ///< sum of the line's units, line feed included
};

/// One change: the characters with one change number on both sides.
struct DiffBlock {
  std::int32_t label = 0;
  std::int32_t currentStart = 0;  ///< 0 when the current side has no part
  std::int32_t currentLength = 0;
  std::int32_t currentHash = 0;
  std::int32_t oldStart = 0;
  std::int32_t oldLength = 0;
  std::int32_t oldHash = 0;

  friend bool operator==(const DiffBlock&, const DiffBlock&) = default;
};

/// Hash of a run of characters: rotate left by one bit, then exclusive-or the
/// unit, for every unit in order, starting from 0.
constexpr std::int32_t blockHash(std::u16string_view text) {
  std::uint32_t h = 0;
  for (char16_t u : text)
    h = ((h << 1) | (h >> 31)) ^ u;
  return static_cast<std::int32_t>(h);
}

} // namespace qvx
