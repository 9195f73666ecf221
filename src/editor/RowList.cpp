/*
 * Turns a settings document into list rows and writes edited rows back. buildRows walks the
 * entries section by section and emits comment rows, section title rows and one row per key. Each
 * key row is described from the template entry for the same section and key or, without a
 * template, guessed from its value. Each key row records its position among the document's key
 * lines in keyIndex. applyRows later passes that index with the text from valueToWrite to
 * SetValueOfKey, so the rows belong to the document they were built from.
 */
#include "editor/RowList.h"

#include "editor/EditorText.h"
#include "editor/IniDocument.h"

namespace qvx {

namespace {

// Builds a read-only text row; onLeft puts the text in the name column, otherwise in the value
// column. shownAtStart copies value after the move, so it is empty when the text went to the name.
ListRow textRow(std::u16string text, bool onLeft, CellShade shade, RowType type)
{
    ListRow row;
    row.type = type;
    row.shade = shade;
    row.editor.kind = EditorKind::ReadOnly;
    (onLeft ? row.name : row.value) = std::move(text);
    row.shownAtStart = row.value;
    return row;
}

// Null info covers types with no table entry, such as Plain and Comment, which then get no icon.
TypeIcon iconOf(RowType type)
{
    const RowTypeInfo* info = rowTypeInfo(type);
    return info ? info->icon : TypeIcon::None;
}

} // namespace

std::vector<ListRow> buildRows(IniDocument& settings, const IniDocument* templateDocument,
                               const EditorOptions& options, const RowContext& context)
{
    std::vector<ListRow> rows;
    // Mode 1 lists comments as rows, and mode 2 keeps the latest comment as the next key's tip;
    // any other value reads entries without comments.
    const bool withComments = options.comments == 1 || options.comments == 2;
    std::u16string section, key, value, pending, name, description;
    // Starts at -1 and is bumped for every key line, including skipped @ keys and rows hidden for
    // lacking a template entry, so keyIndex counts the document's key lines, not list rows.
    int keyCounter = -1;
    settings.Rewind();
    for (;;) {
        while (settings.NextEntry(key, value, true, withComments)) {
            // An empty key marks a comment line, whose text arrives in value.
            if (key.empty()) {
                if (options.comments == 1)
                    rows.push_back(textRow(value, options.commentsOnLeft, CellShade::Comment, RowType::Comment));
                else if (options.comments == 2)
                    pending = value;
                continue;
            }
            ++keyCounter;
            // Keys starting with @ get no row but still advance keyCounter.
            if (key[0] == u'@')
                continue;
            ListRow row;
            row.name = rowNameOfKey(key, options.indents);
            // The template is looked up under the current section name; entries before the first
            // section use an empty section.
            if (templateDocument) {
                if (templateDocument->GetText(section, key, description)) {
                    DescribeRow(section, key, value, description, row, context);
                } else if (options.hideNonTemplatedRows) {
                    // Clearing pending keeps a comment from attaching to a later key after this
                    // hidden one.
                    pending.clear();
                    continue;
                } else {
                    row.value = value;
                    row.shownAtStart = value;
                }
                if (options.listTypeIcons)
                    row.icon = iconOf(row.type);
            } else if (options.autoDetectRowTypes) {
                // The guessed type, not row.type, picks the icon, so a Date or Time guess shows
                // its icon while row.type stays Plain.
                const RowType guessed = DetectRowType(row, value, context);
                if (options.listTypeIcons)
                    row.icon = iconOf(guessed);
            } else {
                row.value = value;
                row.shownAtStart = value;
            }
            // A tip from the template wins; the pending comment is used only when the row has
            // none.
            if (options.comments == 2 && !pending.empty() && row.tip.empty())
                row.tip = expandLineBreaks(pending);
            pending.clear();
            row.keyIndex = keyCounter;
            rows.push_back(std::move(row));
        }
        // Entries before the first section are read before this call; each later pass of the outer
        // loop reads one section.
        if (!settings.NextSection(name))
            break;
        section = name;
        if (options.sectionTitles)
            rows.push_back(textRow(underscoresToBlanks(name), options.sectionTitlesOnLeft, CellShade::Title,
                                   RowType::Title));
    }
    return rows;
}

void applyRows(IniDocument& settings, const std::vector<ListRow>& rows, char16_t separator)
{
    for (const auto& row : rows) {
        // Comment and title rows keep keyIndex -1 and are skipped.
        if (row.keyIndex < 0)
            continue;
        if (const auto text = valueToWrite(row, separator))
            settings.SetValueOfKey(row.keyIndex, *text);
    }
}

} // namespace qvx
