#pragma once
// The value of one placeholder name.

#include "foundation/Stamps.h"
#include "reports/Placeholders.h"

#include <string>
#include <string_view>

namespace qvx {

struct FileRecord;
struct ReportEstimates;
struct ReportInputs;

/// How text taken from outside (paths, file names, the currency text) is written into a report,
/// so that a file name cannot add markup or break the report's format.
enum class TextEscape : unsigned char {
  None,    ///< as it stands (plain text, CSV)
  Markup,  ///< HTML and spreadsheet XML: & < > " ' become character references
  Json,    ///< JSON: \ and " escaped, control characters as \u00XX
};

/// The escape a report needs, from its file name's extension.
TextEscape TextEscapeFor(std::string_view reportPath);

/// Appends `text` to `out` escaped for `escape`.
void appendEscaped(std::u16string& out, std::u16string_view text, TextEscape escape);

/// Everything one value may read.
struct ValueSource {
  const ReportInputs* Inputs = nullptr;
  const FileRecord* Record = nullptr;  ///< the project record or one file
  const ReportEstimates* Estimates = nullptr;
  DateTime Now;
  bool Utf16 = false;  ///< the report is UTF-16 (paths are decoded from UTF-8)
  TextEscape Escape = TextEscape::None;
};

/// Appends the value of `ref` to `out`.
void appendPlaceholderValue(const PlaceholderRef& ref, const ValueSource& source,
                            std::u16string& out);

}  // namespace qvx
