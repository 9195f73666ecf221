/*
 * Tests buildRows and applyRows. buildRows turns a settings document, and optionally a template
 * document, into the ListRow entries the editor shows. applyRows writes row values back into the
 * same settings document by key index. Title and comment rows carry no key, and a key can exist
 * without a row.
 */
#include "editor/RowList.h"

#include "editor/IniDocument.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

// Keeps the settings document alongside its rows, because applyRows writes into that same
// document.
struct Built {
    IniDocument settings;
    std::vector<ListRow> rows;
};

// Copies the separator, indents and title placement from the options into the context. A null
// template pointer means no template is used.
Built build(std::u16string settingsText, const EditorOptions& options, const char16_t* templateText = nullptr)
{
    Built built;
    built.settings.setText(std::move(settingsText));
    IniDocument templ;
    if (templateText)
        templ.setText(templateText);
    RowContext context;
    context.separator = options.separator;
    context.indents = options.indents;
    context.titlesOnLeft = options.sectionTitlesOnLeft;
    built.rows = buildRows(built.settings, templateText ? &templ : nullptr, options, context);
    return built;
}

std::vector<std::u16string> cells(const std::vector<ListRow>& rows)
{
    std::vector<std::u16string> out;
    for (const auto& row : rows)
    {
        std::u16string text = row.name;
        text += u'|';
        text += row.value;
        out.push_back(text);
    }
    return out;
}

TEST(RowList, SectionTitlesComeBeforeTheirKeys)
{
    EditorOptions options;
    const Built built = build(u"top=1\n[First_Part]\na=2\n[Second]\nb=x\n", options);
    // Underscores in section names become spaces, and key names get a trailing colon. Title rows
    // have keyIndex -1; "b" is key 2 after "top" and "a".
    EXPECT_EQ(cells(built.rows), (std::vector<std::u16string>{u"top:|1", u"|First Part", u"a:|2", u"|Second", u"b:|x"}));
    EXPECT_EQ(built.rows[1].shade, CellShade::Title);
    EXPECT_EQ(built.rows[1].keyIndex, -1);
    EXPECT_EQ(built.rows[4].keyIndex, 2);

    options.sectionTitlesOnLeft = true;
    // With titles on the left, the section name fills the name column and the value column is
    // empty.
    EXPECT_EQ(cells(build(u"[S]\na=2\n", options).rows), (std::vector<std::u16string>{u"S|", u"a:|2"}));
    options.sectionTitles = false;
    EXPECT_EQ(cells(build(u"[S]\na=2\n", options).rows), (std::vector<std::u16string>{u"a:|2"}));
}

TEST(RowList, CommentRowsLeaveTheKeyIndexAlone)
{
    EditorOptions options;
    options.comments = 1;
    Built built = build(u"; first note\r\nA=1\r\n#second\r\nB=2\r\n", options);
    // With comments set to 1, each comment gets its own row, with the marker removed.
    ASSERT_EQ(cells(built.rows), (std::vector<std::u16string>{u"| first note", u"A:|1", u"|second", u"B:|2"}));
    EXPECT_EQ(built.rows[0].shade, CellShade::Comment);
    built.rows[3].value = u"9";
    // Only key 1 ("B") changes; the comment lines and "A" stay as they were.
    applyRows(built.settings, built.rows, u'|');
    EXPECT_EQ(built.settings.text(), u"; first note\r\nA=1\r\n#second\r\nB=9\r\n");
}

TEST(RowList, CommentsCanBecomeTipsOfTheNextKey)
{
    EditorOptions options;
    options.comments = 2;
    // With comments set to 2, a comment becomes the tip of the key below it and gets no row. The
    // "\\n" in it becomes a line break.
    const Built built = build(u";Days in a week\\nwith work\nDays=5\nHours=8\n", options, u"Hours=STRING||Own tip\n");
    ASSERT_EQ(built.rows.size(), 2u);
    EXPECT_EQ(built.rows[0].tip, u"Days in a week\nwith work");
    EXPECT_EQ(built.rows[1].tip, u"Own tip");
}

TEST(RowList, TemplateDescribesRowsAndHidesTheRest)
{
    EditorOptions options;
    options.hideNonTemplatedRows = true;
    const char16_t* templ = u"[App]\nMode=SELECTINDEX|Mode||0|Fast|Safe\nDays=REAL|Days||1|7|0|1\n";
    // "@hidden" and "Extra" get no rows.
    Built built = build(u"[App]\n@hidden=1\nMode=1\nExtra=x\nDays=5.0\n", options, templ);
    // "Mode" shows the choice at position 1, and the template names replace the keys.
    ASSERT_EQ(cells(built.rows), (std::vector<std::u16string>{u"|App", u"Mode|Safe", u"Days|5.0"}));
    EXPECT_EQ(built.rows[1].keyIndex, 1); // "@hidden" has no row but is still a key
    EXPECT_EQ(built.rows[2].keyIndex, 3);
    EXPECT_EQ(built.rows[1].icon, TypeIcon::Select);

    built.rows[1].value = u"Fast";
    built.rows[2].value = u"4.5";
    // "Fast" is written back as its position, 0.
    applyRows(built.settings, built.rows, u'|');
    EXPECT_EQ(built.settings.text(), u"[App]\n@hidden=1\nMode=0\nExtra=x\nDays=4.5\n");

    options.hideNonTemplatedRows = false;
    built = build(u"[App]\nExtra=12\n", options, templ);
    EXPECT_EQ(cells(built.rows), (std::vector<std::u16string>{u"|App", u"Extra:|12"}));
    // With a template loaded and hiding off, the non-templated "Extra" gets a plain row with a
    // colon.
    EXPECT_EQ(built.rows[1].type, RowType::Plain); // no guessing when a template is loaded
}

TEST(RowList, WithoutTemplateValuesAreGuessedOrPlain)
{
    EditorOptions options;
    Built built = build(u"N=42\nC=#ff0000\nL=a|b\n", options);
    EXPECT_EQ(built.rows[0].type, RowType::Integer);
    // A guessed colour is shown in upper case with its colour icon.
    EXPECT_EQ(built.rows[1].value, u"#FF0000");
    EXPECT_EQ(built.rows[1].icon, TypeIcon::Colour);
    // A "|" list shows only its first entry.
    EXPECT_EQ(built.rows[2].value, u"a");
    options.autoDetectRowTypes = false;
    built = build(u"N=42\nL=a|b\n", options);
    EXPECT_EQ(built.rows[0].type, RowType::Plain);
    // With detection off, the raw value stays as it is.
    EXPECT_EQ(built.rows[1].value, u"a|b");
}

} // namespace
} // namespace qvx
