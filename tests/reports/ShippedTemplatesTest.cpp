/*
 * Scans every file under the shipped template folder and checks each double-underscore name in it.
 * A name runs from one "__" to the next and counts only if its inside is upper-case letters,
 * digits and underscores. It must then be one of the four block markers, a file placeholder lying
 * between the all-files markers, or a project placeholder. Each template needs at least one name,
 * and at least 19 templates must exist.
 */
#include "reports/ReportNames.h"
#include "text/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace qvx {
namespace {

// An empty inside is rejected, so "____" is never counted as a name.
bool isNameText(std::u16string_view inside) {
  return !inside.empty() && std::all_of(inside.begin(), inside.end(), [](char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
  });
}

// Every "__NAME__" of every shipped template is a name the engine replaces (or one
// of its markers), and "__F_" names stand inside the all-files block.
TEST(ShippedTemplates, UseOnlyKnownNames) {
  const std::u16string markers[] = {u"__ALLFILES_BEGIN__", u"__ALLFILES_END__", u"__APPEND_START__",
                                    u"__APPEND_END__"};
  size_t templates = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(QVX_SOURCE_DIR "/data/Templates")) {
    if (!entry.is_regular_file()) continue;
    ++templates;
    TextFile file;
    ASSERT_TRUE(file.openRead(entry.path().string()));
    std::u16string text;
    file.readUnits(text, static_cast<size_t>(file.charCount()));
    const size_t blockBegin = text.find(u"__ALLFILES_BEGIN__");
    const size_t blockEnd = text.find(u"__ALLFILES_END__");
    size_t names = 0;
    // When the text between two "__" is not a name, the next search starts one unit later, so that
    // closing "__" can still open a real name.
    for (size_t p = text.find(u"__"); p != std::u16string::npos; p = text.find(u"__", p + 1)) {
      const size_t end = text.find(u"__", p + 2);
      if (end == std::u16string::npos) break;
      const std::u16string name = text.substr(p, end + 2 - p);
      if (!isNameText(std::u16string_view(name).substr(2, name.size() - 4))) continue;
      ++names;
      if (std::find(std::begin(markers), std::end(markers), name) != std::end(markers)) continue;
      const std::string shown(name.begin(), name.end());
      if (name.rfind(u"__F_", 0) == 0) {
        EXPECT_GE(filePlaceholders().find(name), 0) << entry.path() << ": " << shown;
        // In a template with no all-files block blockBegin is npos and p > npos is false, so any
        // file placeholder there fails.
        EXPECT_TRUE(p > blockBegin && p < blockEnd) << entry.path() << ": " << shown << " outside the block";
      } else {
        EXPECT_GE(projectPlaceholders().find(name), 0) << entry.path() << ": " << shown;
      }
      p = end + 1;  // continue after the name, as the engine does
    }
    EXPECT_GT(names, 0u) << entry.path();
  }
  EXPECT_GE(templates, 19u);
}

}  // namespace
}  // namespace qvx
