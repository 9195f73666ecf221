#pragma once

#include "editor/EditorOptions.h"
#include "editor/RowTypes.h"

#include <vector>

namespace qvx {

class IniDocument;

/// Builds the list rows of a settings document: its entries in file order, with
/// comment rows and section title rows as the options ask, each key described by
/// its template entry (when a template was loaded) or guessed.
std::vector<ListRow> buildRows(IniDocument& settings, const IniDocument* templateDocument,
                               const EditorOptions& options, const RowContext& context);

/// Writes the value of every row that writes one back into the document.
void applyRows(IniDocument& settings, const std::vector<ListRow>& rows, char16_t separator);

} // namespace qvx
