/*
 * Replaces placeholder names (two underscores, an inside, two underscores) in UTF-16 text.
 * PlaceholderTable gathers names with add and needs finish before any lookup; finish drops repeats
 * and builds the index, the longest length and the character set. substitutePlaceholders scans the
 * text once for names, takes them from a min-heap in table order, and rescans only around each
 * inserted value. PlaceholderTemplate locates a text's names once, so repeated fills can skip the
 * search when the names stand apart.
 */
#include "reports/Placeholders.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <queue>

namespace qvx {

namespace {

// Every name is "__", an inside without "__", and "__". So a name that starts at
// `at` ends at the first "__" found from at + 2 on; returns that candidate's length
// or 0 when there is none within `longest` units.
size_t candidateLength(std::u16string_view text, size_t at, size_t longest) {
  // q starts at at + 2 so the opening underscores are not read as the closing ones. For "__AB__"
  // at 0, q reaches 4, finds "__" and returns 6; a closing pair that ends past at + longest is not
  // seen.
  const size_t limit = std::min(text.size(), at + longest);
  for (size_t q = at + 2; q + 1 < limit; ++q) {
    if (text[q] != u'_') continue;
    if (text[q + 1] == u'_') return q + 2 - at;
  }
  return 0;
}

// A min-heap of table indices with one flag per index. pop gives the smallest queued index, so
// names are replaced in table order; the flag is never cleared, so an index is queued at most once
// per substitution.
class PendingNames {
 public:
  explicit PendingNames(size_t count) : m_queued(count, false) {}
  void push(int index) {
    if (m_queued[index]) return;
    m_queued[index] = true;
    m_heap.push(index);
  }
  bool empty() const { return m_heap.empty(); }
  int pop() {
    const int index = m_heap.top();
    m_heap.pop();
    return index;
  }

 private:
  std::vector<bool> m_queued;
  std::priority_queue<int, std::vector<int>, std::greater<int>> m_heap;
};

// Queues every table name starting in [from, to) whose index is above `after`.
void collectNames(std::u16string_view text, size_t from, size_t to, const PlaceholderTable& table,
                  int after, PendingNames& pending) {
  const size_t longest = table.longestName();
  // Steps one unit past each hit, so in "___AB__" starts at both 0 and 1 are tried. A name may
  // begin before `to` and end after it.
  for (size_t p = text.find(u"__", from); p != std::u16string_view::npos && p < to;
       p = text.find(u"__", p + 1)) {
    const size_t length = candidateLength(text, p, longest);
    if (length == 0) continue;
    const int index = table.find(text.substr(p, length));
    if (index > after) pending.push(index);
  }
}

}  // namespace

// Duplicates are kept here and dropped by finish. The assertions run only without NDEBUG and
// require at least five units, with the inside starting on a non-underscore.
void PlaceholderTable::add(std::u16string name, PlaceholderRef ref) {
  assert(name.size() >= 5 && name.compare(0, 2, u"__") == 0 &&
         name.compare(name.size() - 2, 2, u"__") == 0 && "a name is delimited by two underscores");
  assert(name.find(u"__", 2) == name.size() - 2 && name[2] != u'_' &&
         "the inside of a name holds no double underscore");
  m_names.push_back(std::move(name));
  m_refs.push_back(ref);
}

// The first entry of a repeated name keeps its place and ref. The index keys are views into
// m_names, so they are built only after the deduplicated vector has replaced the old one.
void PlaceholderTable::finish() {
  m_index.clear();
  m_index.reserve(m_names.size() * 2);
  std::vector<std::u16string> names;
  std::vector<PlaceholderRef> refs;
  names.reserve(m_names.size());
  refs.reserve(m_refs.size());
  std::unordered_map<std::u16string, bool> seen;
  for (size_t i = 0; i < m_names.size(); ++i) {
    if (!seen.emplace(m_names[i], true).second) continue;
    names.push_back(std::move(m_names[i]));
    refs.push_back(m_refs[i]);
  }
  m_names = std::move(names);
  m_refs = std::move(refs);
  m_longest = 0;
  m_nameAscii[0] = m_nameAscii[1] = 0;
  m_nameBeyondAscii = false;
  m_nameAscii[u'_' >> 6] |= uint64_t{1} << (u'_' & 63);
  for (size_t i = 0; i < m_names.size(); ++i) {
    m_index.emplace(std::u16string_view(m_names[i]), static_cast<int>(i));
    m_longest = std::max(m_longest, m_names[i].size());
    for (const char16_t ch : m_names[i]) {
      // A 128-bit mask split over two words: 'A' (65) sets bit 1 of word 1. Every non-ASCII unit
      // shares one flag.
      if (ch < 128)
        m_nameAscii[ch >> 6] |= uint64_t{1} << (ch & 63);
      else
        m_nameBeyondAscii = true;
    }
  }
}

int PlaceholderTable::find(std::u16string_view name) const {
  const auto it = m_index.find(name);
  return it == m_index.end() ? -1 : it->second;
}

// Returns 0 without copying when the name is absent. For "aXXb", "XX" and "X" the text becomes
// "aXb" with count 1, and the inserted "X" is never searched again.
size_t replaceAllText(std::u16string& text, std::u16string_view name, std::u16string_view value) {
  size_t at = text.find(name);
  if (at == std::u16string::npos || name.empty()) return 0;
  std::u16string out;
  out.reserve(text.size() + value.size());
  size_t from = 0;
  size_t count = 0;
  for (; at != std::u16string::npos; at = text.find(name, from)) {
    out.append(text, from, at - from);
    out.append(value);
    from = at + name.size();
    ++count;
  }
  out.append(text, from, std::u16string::npos);
  text.swap(out);
  return count;
}

// Only the names found in the text cost a pass; with about 20,000 known names the
// shipped per-file HTML template fills for 2,000 files in about 28 ms of CPU time
// (bench_reports), where one pass per known name would take minutes.
size_t substitutePlaceholders(std::u16string& text, const PlaceholderTable& table,
                              const PlaceholderValue& value) {
  if (table.size() == 0) return 0;
  PendingNames pending(table.size());
  collectNames(text, 0, text.size(), table, -1, pending);

  const size_t reach = table.longestName();
  size_t total = 0;
  std::u16string result;
  std::u16string current;
  std::vector<size_t> inserted;
  while (!pending.empty()) {
    const int index = pending.pop();
    const std::u16string& name = table.name(index);
    // Each name is searched from the start, since earlier replacements have moved every position.
    size_t at = text.find(name);
    if (at == std::u16string::npos) continue;  // destroyed by an earlier replacement
    current.clear();
    value(index, current);

    result.clear();
    result.reserve(text.size() + current.size());
    inserted.clear();
    size_t from = 0;
    for (; at != std::u16string::npos; at = text.find(name, from)) {
      result.append(text, from, at - from);
      inserted.push_back(result.size());
      result.append(current);
      from = at + name.size();
    }
    result.append(text, from, std::u16string::npos);
    text.swap(result);
    total += inserted.size();

    // A name formed by this replacement overlaps an inserted value or the joint of
    // an empty one, so it starts within `reach` units before the value's end.
    size_t scanned = 0;
    for (const size_t start : inserted) {
      // With reach 10 and a 5-unit value inserted at 100, the window is [91, 106). `scanned`
      // starts each window after the last one, so no position is scanned twice. Passing `index`
      // queues only later table entries, as the plain form would.
      const size_t from = std::max(scanned, start >= reach ? start - reach + 1 : 0);
      const size_t to = std::min(text.size(), start + current.size() + 1);
      if (from < to) collectNames(text, from, to, table, index, pending);
      scanned = std::max(scanned, to);
    }
  }
  return total;
}

// Records every known name with its position and numbers the distinct names. m_apart is cleared
// when a name overlaps the previous one or touches a name character on either side.
PlaceholderTemplate::PlaceholderTemplate(std::u16string text, const PlaceholderTable& table)
    : m_text(std::move(text)), m_table(table) {
  const std::u16string_view view(m_text);
  const size_t longest = table.longestName();
  std::unordered_map<int, size_t> distinct;
  for (size_t p = view.find(u"__"); p != std::u16string_view::npos; p = view.find(u"__", p + 1)) {
    const size_t length = candidateLength(view, p, longest);
    if (length == 0) continue;
    const int index = table.find(view.substr(p, length));
    if (index < 0) continue;
    // A repeated name gets the number of its first occurrence: names A, B, A are numbered 0, 1, 0.
    const size_t value = distinct.emplace(index, distinct.size()).first->second;
    m_occurrences.push_back({p, length, index, value});
  }
  m_distinct = distinct.size();
  size_t end = 0;  // of the last name
  for (const Occurrence& name : m_occurrences) {
    const size_t after = name.at + name.length;
    const bool shares = end > 0 && name.at < end;
    const bool touchedBefore = name.at > 0 && table.isNameCharacter(view[name.at - 1]);
    const bool touchedAfter = after < view.size() && table.isNameCharacter(view[after]);
    if (shares || touchedBefore || touchedAfter) m_apart = false;
    end = after;
  }
}

void PlaceholderTemplate::appendFilled(const PlaceholderValue& value, std::u16string& out) const {
  if (m_apart) {
    // The distinct names are numbered in the order they first occur.
    std::vector<std::u16string> values(m_distinct);
    size_t computed = 0;
    bool plain = true;
    for (const Occurrence& name : m_occurrences) {
      // Numbers follow first occurrence, so the occurrence carrying the next unused number is
      // where that value is computed, once per distinct name.
      if (name.value != computed) continue;
      ++computed;
      value(static_cast<size_t>(name.index), values[name.value]);
      if (values[name.value].find(u"__") != std::u16string::npos) plain = false;
    }
    if (plain) {
      size_t from = 0;
      for (const Occurrence& name : m_occurrences) {
        out.append(m_text, from, name.at - from);
        out.append(values[name.value]);
        from = name.at + name.length;
      }
      out.append(m_text, from, std::u16string::npos);
      return;
    }
  }
  // Values already computed are dropped and computed again by the full substitution on a copy of
  // the text.
  std::u16string text = m_text;
  substitutePlaceholders(text, m_table, value);
  out += text;
}

// Each table name present in the text gets one replaceAllText pass, in table order.
size_t substitutePlaceholdersPlain(std::u16string& text, const PlaceholderTable& table,
                                   const PlaceholderValue& value) {
  size_t total = 0;
  std::u16string current;
  for (size_t i = 0; i < table.size(); ++i) {
    if (text.find(table.name(i)) == std::u16string::npos) continue;
    current.clear();
    value(i, current);
    total += replaceAllText(text, table.name(i), current);
  }
  return total;
}

}  // namespace qvx
