#pragma once
/// The columns of the results list: their headers, default widths and the texts of a measured
/// file's cells. Plain text, no widgets.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

struct FileRecord;
enum class ChangeState : std::uint8_t;

inline constexpr int kResultColumnCount = 24;

/// Headers of the 24 columns, in their order.
extern const std::array<std::u16string_view, kResultColumnCount> kResultColumnHeaders;

/// Default widths for a list `listWidth` pixels wide.
std::array<int, kResultColumnCount> defaultColumnWidths(int listWidth);

/// Row images: the file as listed, only in the old version, changed, new.
enum class RowImage : int { Listed = 0, OldOnly = 1, Changed = 2, New = 3 };

/// The image of an analysed file.
RowImage rowImageOf(ChangeState state);

/// Texts of columns 1 to 23 of an analysed file (index 0 of the result is column 1).
std::array<std::u16string, kResultColumnCount - 1> resultCells(const FileRecord& record);

/// Text of column 1 for a file that could not be read.
inline constexpr std::u16string_view kUnreadableCell = u"Can't read file";

/// The folder of a file path: cut at its last "/", which goes too; a path starting with a double
/// quote gets a closing one instead. Empty when there is no "/".
std::string folderOfPath(const std::string& path);

/// Every occurrence of `from` in `text` replaced by `to` (case-sensitive); empty `from` changes nothing.
std::string replacedAll(std::string text, const std::string& from, const std::string& to);

}  // namespace qvx
