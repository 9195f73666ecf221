#pragma once
// Placeholder substitution: a table of names in their replacement order and the
// routines that replace every occurrence of every name in a text.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qvx {

/// What a placeholder stands for; interpreted by the caller's value function.
/// The fields are free for the caller to use (see ReportNames.h).
struct PlaceholderRef {
  uint16_t kind = 0;
  uint8_t version = 0;
  uint8_t block = 0;
  uint8_t slot = 0;
  uint8_t format = 0;
  uint8_t model = 0;
  uint8_t extra = 0;
};

/// Names in their replacement order. A name added a second time keeps its first
/// place and value (the first replacement leaves nothing for the later ones).
class PlaceholderTable {
 public:
  /// Appends a name; ignored when the name is already in the table.
  void add(std::u16string name, PlaceholderRef ref);
  /// Builds the lookup index; call once after the last add.
  void finish();

  /// The entry index of an exact name, or -1.
  int find(std::u16string_view name) const;

  size_t size() const { return m_names.size(); }
  const std::u16string& name(size_t index) const { return m_names[index]; }
  const PlaceholderRef& ref(size_t index) const { return m_refs[index]; }
  size_t longestName() const { return m_longest; }
  /// True when some name holds `ch` (the underscore always counts).
  bool isNameCharacter(char16_t ch) const {
    return ch < 128 ? ((m_nameAscii[ch >> 6] >> (ch & 63)) & 1) != 0 : m_nameBeyondAscii;
  }

 private:
  std::vector<std::u16string> m_names;
  std::vector<PlaceholderRef> m_refs;
  std::unordered_map<std::u16string_view, int> m_index;
  size_t m_longest = 0;
  uint64_t m_nameAscii[2] = {0, 0};
  bool m_nameBeyondAscii = false;
};

/// Computes the value of the table entry `index` into `out` (which arrives empty).
using PlaceholderValue = std::function<void(size_t index, std::u16string& out)>;

/// Replaces, for every name of the table in table order, every occurrence of the
/// name (left to right, resuming after the inserted value). Only the names that
/// occur in the text are looked at: one scan of the text for "__" finds them, and
/// after each replacement the surroundings of the inserted values are scanned for
/// names that the replacement has formed. Returns the number of replacements.
size_t substitutePlaceholders(std::u16string& text, const PlaceholderTable& table,
                              const PlaceholderValue& value);

/// A text filled many times with different values, such as the row of a report repeated for
/// every file: its names are found once. Each fill gives what substitutePlaceholders gives for
/// a copy of the text. When the names stand apart (no two share a character, and each has on
/// both sides a character no name holds, or the end of the text), a value without "__" can
/// neither form a name nor break one, so the text is filled in one pass; otherwise, or when
/// a value holds "__", the fill goes name by name as substitutePlaceholders does.
class PlaceholderTemplate {
 public:
  /// `table` must outlive the template.
  PlaceholderTemplate(std::u16string text, const PlaceholderTable& table);

  /// Appends the filled text to `out`.
  void appendFilled(const PlaceholderValue& value, std::u16string& out) const;
  /// True when the names stand apart, so that fills with plain values take one pass.
  bool namesStandApart() const { return m_apart; }

 private:
  struct Occurrence {
    size_t at;
    size_t length;
    int index;    ///< the table entry
    size_t value; ///< the entry's place among the distinct names of the text
  };
  std::u16string m_text;
  const PlaceholderTable& m_table;
  std::vector<Occurrence> m_occurrences;  // by position
  size_t m_distinct = 0;
  bool m_apart = true;
};

/// The plain form of substitutePlaceholders: one replace-all pass over the text per
/// table name. Gives the same text; kept to check the fast form against.
size_t substitutePlaceholdersPlain(std::u16string& text, const PlaceholderTable& table,
                                   const PlaceholderValue& value);

/// Replaces every occurrence of `name` left to right, resuming after each inserted
/// value. Returns the count.
size_t replaceAllText(std::u16string& text, std::u16string_view name, std::u16string_view value);

}  // namespace qvx
