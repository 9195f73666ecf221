/*
 * Turns a file record into the 23 display texts of the results list, pairing each run of columns
 * with a fixed slot table. It also holds the header texts, the default widths and two plain
 * path-text helpers.
 */
#include "ui/ResultColumns.h"

#include "foundation/Arithmetic.h"
#include "metering/FileMetrics.h"
#include "reports/ModelText.h"

#include <algorithm>
#include <cstdio>

namespace qvx {

const std::array<std::u16string_view, kResultColumnCount> kResultColumnHeaders{
    u"File",
    u"Total Time",
    u"Coding",
    u"Debugging",
    u"Testing",
    u"FC Flow Complexity",
    u"OV Object Vocabulary",
    u"OC Object Conjuration",
    u"AI Arithmetic Intricacy",
    u"DT Data Transfer",
    u"CM Comments",
    u"CS Code Structure",
    u"CCR Code to Comment Ratio",
    u"ECF Essential Comment Factor",
    u"CSM Code Structure Modularity",
    u"LD Logic Density",
    u"SDE Source Divergence Entropy",
    u"IDF Information Diversity Factor",
    u"OCF Object Convolution Factor",
    u"SLOC Source Lines of Code",
    u"LLOC Logical Lines of Code",
    u"Strings",
    u"Numeric Constants",
    u"Quality Notes",
};

namespace {

// Quality notes longer than this are cut.
constexpr std::size_t kNotesCapacity = 1023;

// Categories of columns 5 to 11 (times and stored percentages of the change block).
constexpr std::array<CategorySlot, 7> kTimeCategories{CategorySlot::FC, CategorySlot::OV, CategorySlot::OC,
                                                      CategorySlot::AI, CategorySlot::DT, CategorySlot::CM,
                                                      CategorySlot::CS};
// Quality values of columns 12 to 18 (counts of the whole block).
constexpr std::array<CategorySlot, 7> kQualityCategories{CategorySlot::CCR, CategorySlot::ECF, CategorySlot::CSM,
                                                         CategorySlot::LD,  CategorySlot::SDE, CategorySlot::IDF,
                                                         CategorySlot::OCF};
// Counts of columns 19 to 22 (change block).
constexpr std::array<CounterSlot, 4> kCountColumns{CounterSlot::SLOC, CounterSlot::LLOC, CounterSlot::STRINGS,
                                                   CounterSlot::NUMERIC_CONSTANTS};

// Formats into a 64-byte buffer, which snprintf cuts short rather than overruns, then widens each
// byte to one UTF-16 unit. The formats here print only digits and ASCII, so the widening keeps the
// text.
template <typename... Args>
std::u16string printed(const char* format, Args... args) {
  char line[64];
  std::snprintf(line, sizeof line, format, args...);
  const std::string text(line);
  return std::u16string(text.begin(), text.end());
}

}  // namespace

std::array<int, kResultColumnCount> defaultColumnWidths(int listWidth) {
  std::array<int, kResultColumnCount> widths{};
  // Every column gets an equal share of the width less 30 pixels, but at least 75. A 1000-pixel
  // list gives 970 / 24 = 40, which is raised to 75, while 3000 gives 123. The file, total time
  // and notes columns then get fixed widths.
  widths.fill(std::max(75, (listWidth - 30) / kResultColumnCount));
  widths[0] = 300;
  widths[1] = 105;
  widths[kResultColumnCount - 1] = 300;
  return widths;
}

RowImage rowImageOf(ChangeState state) {
  // Refactored and Modified share the changed image; any state not named here shows as listed.
  switch (state) {
    case ChangeState::Deleted: return RowImage::OldOnly;
    case ChangeState::Refactored:
    case ChangeState::Modified: return RowImage::Changed;
    case ChangeState::New: return RowImage::New;
    default: return RowImage::Listed;
  }
}

std::array<std::u16string, kResultColumnCount - 1> resultCells(const FileRecord& record) {
  const MetricsBlock& change = record.Current.Blocks[BlockIndex::ChangeBlock];
  const MetricsBlock& whole = record.Current.Blocks[BlockIndex::WholeBlock];
  std::array<std::u16string, kResultColumnCount - 1> cells;
  std::size_t next = 0;
  // Totals come from the change block: a TotalTime of 7200 prints "1200  [20 hours]".
  cells[next++] = printed("%d  [%d hours]", static_cast<int>(change.TotalTime / 6), static_cast<int>(change.TotalTime / 360));
  for (const std::int32_t part : {change.CodingTime, change.DebuggingTime, change.TestingTime})
    cells[next++] = printed("%d  [%d%%]", part / 6, static_cast<int>(percent(part, change.TotalTime)));
  for (const CategorySlot slot : kTimeCategories)
    cells[next++] = printed("%d  [%d%%]", static_cast<int>(change.CategoryTimes[slot] / 6),
                            static_cast<int>(change.CategoryPercents[slot]));
  // The quality columns read the whole block, not the change block.
  for (const CategorySlot slot : kQualityCategories)
    cells[next++] = printed("%d", static_cast<int>(whole.CategoryCounts[slot]));
  for (const CounterSlot slot : kCountColumns) cells[next++] = printed("%d", static_cast<int>(change.Counts[slot]));
  std::u16string notes;
  qualityNotesText(record, &notes, u"");
  // Cuts the notes to 1023 UTF-16 units.
  if (notes.size() > kNotesCapacity) notes.resize(kNotesCapacity);
  cells[next++] = std::move(notes);
  return cells;
}

std::string folderOfPath(const std::string& path) {
  // "/src/a.c" gives "/src", and "\"/my dir/a.c\"" gives "\"/my dir\"". "/a.c" gives an empty
  // folder, because its slash is at index 0.
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  std::string folder = path.substr(0, slash);
  if (!path.empty() && path.front() == '"') folder += '"';
  return folder;
}

std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  // The search resumes after the inserted text, so a `to` that contains `from` is not replaced
  // again: "a" with "a" to "aa" gives "aa" once.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace qvx
