#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qvx {

struct FileRecord;

/// Tests the quality rules on a measured record and returns how many notes apply. When `out` is
/// not null it is emptied and receives every note as "* ", its text and `separator`. A record
/// whose current version was not scanned (no FILES) has no notes.
std::uint32_t QualityNotes(const FileRecord& record, std::u16string* out, std::u16string_view separator = {});

} // namespace qvx
