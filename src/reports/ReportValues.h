#pragma once
// The value of one placeholder name.

#include "foundation/Stamps.h"
#include "reports/Placeholders.h"

#include <string>

namespace qvx {

struct FileRecord;
struct ReportEstimates;
struct ReportInputs;

/// Everything one value may read.
struct ValueSource {
  const ReportInputs* Inputs = nullptr;
  const FileRecord* Record = nullptr;  ///< the project record or one file
  const ReportEstimates* Estimates = nullptr;
  DateTime Now;
  bool Utf16 = false;  ///< the report is UTF-16 (paths are decoded from UTF-8)
};

/// Appends the value of `ref` to `out`.
void appendPlaceholderValue(const PlaceholderRef& ref, const ValueSource& source,
                            std::u16string& out);

}  // namespace qvx
