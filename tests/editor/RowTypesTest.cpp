/*
 * Tests DescribeRow, which reads a template description and a stored value into a ListRow. The
 * description is a keyword followed by fields split by a separator. valueToWrite gives the text to
 * store, or nothing when the stored value must stay as it is. Further tests cover password limits
 * and digests, hex-encoded text, committing numbers, colour parsing and DetectRowType guesses.
 */
#include "editor/RowTypes.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

// Every row is described as key "Some_key" in section "S".
ListRow describe(std::u16string_view description, std::u16string_view value, RowContext context = {})
{
    ListRow row;
    DescribeRow(u"S", u"Some_key", value, description, row, context);
    return row;
}

std::u16string written(const ListRow& row, char16_t separator = u'|')
{
    const auto text = valueToWrite(row, separator);
    return text ? *text : u"<none>";
}

TEST(DescribeRow, SelectIndexShowsTheChoiceAtTheValuesPosition)
{
    // Field 4 is the first choice. The value "1" picks the second choice, so "Safe" is shown and
    // "1" is written back.
    ListRow row = describe(u"SELECTINDEX|Mode|Pick one|0|Fast|Safe", u"1");
    EXPECT_EQ(row.type, RowType::SelectIndex);
    EXPECT_EQ(row.name, u"Mode");
    EXPECT_EQ(row.tip, u"Pick one");
    EXPECT_EQ(row.value, u"Safe");
    EXPECT_EQ(row.editor.kind, EditorKind::Choice);
    EXPECT_EQ(written(row), u"1");
    row.value = u"Fast";
    EXPECT_EQ(written(row), u"0");

    // Out of range: nothing is shown and the stored value stays.
    EXPECT_EQ(written(describe(u"SELECTINDEX|Mode|Pick one|0|Fast|Safe", u"7")), u"<none>");
}

TEST(DescribeRow, ToggleIndexReadsTheValueAsABoolean)
{
    const struct {
        const char16_t* value;
        const char16_t* shown;
    } cases[] = {{u"yes", u"On"}, {u"1", u"On"}, {u"no", u"Off"}, {u"false", u"Off"}, {u"0", u"Off"}, {u"", u"Off"}};
    for (const auto& c : cases) {
        ListRow row = describe(u"TOGGLEINDEX|Enabled||Off|On", c.value);
        EXPECT_EQ(row.value, c.shown);
        // Only "yes" and "1" show the second label. The row writes 1 or 0 depending on which label
        // it shows.
        EXPECT_EQ(written(row), row.value == u"On" ? u"1" : u"0");
    }
}

TEST(DescribeRow, UnknownKeywordGivesAPlainTextRowNamedAfterItsKey)
{
    RowContext context;
    context.indents = 2;
    // An unknown keyword ignores the fields. The name comes from the key, with underscores turned
    // into spaces, two spaces of indent and a trailing colon.
    ListRow row = describe(u"SLIDER|||1|2", u"abc", context);
    EXPECT_EQ(row.type, RowType::Plain);
    EXPECT_EQ(row.editor.kind, EditorKind::Text);
    EXPECT_EQ(row.name, u"  Some key:");
    EXPECT_EQ(row.value, u"abc");
    EXPECT_EQ(written(row), u"abc");

    // A STRING row with a name field uses that name without a colon, and the tip's "\\n" becomes a
    // line break.
    ListRow labelled = describe(u"STRING|Work_days|Days\\nper week", u"5", context);
    EXPECT_EQ(labelled.name, u"  Work days");
    EXPECT_EQ(labelled.tip, u"Days\nper week");
}

TEST(DescribeRow, PasswordKeepsItsLengthLimits)
{
    // Fields 4 and 5 are the minimum and maximum lengths. The list shows a mask while the stored
    // text is kept in secret.
    ListRow row = describe(u"PASSWORD|Secret||6|12", u"hunter22");
    EXPECT_EQ(row.value, u"******");
    EXPECT_EQ(row.secret, u"hunter22");
    EXPECT_EQ(passwordLimitsText(row.editor), u"6 to 12 chars");
    EXPECT_EQ(passwordRefusal(row.editor, u"abcd"), std::optional<std::u16string>(u"6 chars minimum (Esc discards)"));
    EXPECT_EQ(passwordRefusal(row.editor, u"abcdef"), std::nullopt);
    // The stored password is written only once secretEntered is set.
    EXPECT_EQ(written(row), u"<none>"); // nothing entered: the stored password stays
    row.secret = u"abcdef";
    row.secretEntered = true;
    EXPECT_EQ(written(row), u"abcdef");
    // With limits of 0 and 0 there is no limit text.
    EXPECT_EQ(passwordLimitsText(describe(u"PASSWORD|Secret||0|0", u"").editor), u"");
}

TEST(DescribeRow, HashPasswordsWriteTheDigestNeverThePassword)
{
    const struct {
        const char16_t* keyword;
        const char16_t* digest;
    } cases[] = {
        {u"MD5PASSWORD", u"5eb65d433a752f20d1da4eb86c784c8a"},
        {u"SHA160PASSWORD", u"e53e230f35ee1f058832fec639bce320e95a6ebf"},
        {u"SHA256PASSWORD", u"2bb1b87d13acad6621975845e70f331de99e587ba9d7a8235e210fccde5a0411"},
    };
    for (const auto& c : cases) {
        ListRow row = describe(std::u16string(c.keyword) + u"|Key||4|0", u"0123abcd");
        EXPECT_EQ(row.value, u"******");
        // The stored value is a digest, so it is not shown as a password.
        EXPECT_TRUE(row.secret.empty()); // the stored digest is not shown as a password
        EXPECT_EQ(written(row), u"<none>");
        row.secret = u"secret";
        row.secretEntered = true;
        // Once an entry is made, the digest of the entered text is written in lower-case hex.
        EXPECT_EQ(written(row), c.digest);
    }
    // Digests are hex strings of 96 and 128 characters, two per byte.
    EXPECT_EQ(passwordDigest(RowType::Sha384Password, u"").size(), 96u);
    EXPECT_EQ(passwordDigest(RowType::Sha512Password, u"").size(), 128u);
}

TEST(DescribeRow, HexadecimalTypesDecodeAndReencode)
{
    // The value is UTF-16LE bytes in hex, four digits per character: 4800 is "H" and AC20 is "€".
    // The "zz" at the end is dropped.
    ListRow row = describe(u"STRINGHEX|Name|", u"480069002000AC20zz");
    EXPECT_EQ(row.value, u"Hi \u20AC");
    EXPECT_EQ(written(row), u"<none>"); // unchanged: left exactly as stored
    row.value = u"Ok";
    // "Ok" is written as 4F00 for "O" and 6B00 for "k".
    EXPECT_EQ(written(row), u"4F006B00");

    ListRow password = describe(u"HEXPASSWORD|Pin||0|0", u"310032003300");
    EXPECT_EQ(password.secret, u"123");
    password.secret = u"9";
    password.secretEntered = true;
    EXPECT_EQ(written(password), u"3900");
    // With an odd count of digits, "1" is read alone as byte 01 and "41" as byte 41. The
    // little-endian pair gives U+4101.
    EXPECT_EQ(decodeHexText(u"141"), u"\u4101"); // a lone first digit is a byte alone
}

TEST(DescribeRow, ValuesShownAndWrittenByType)
{
    const struct {
        const char16_t* description;
        const char16_t* value;
        const char16_t* shown;
        const char16_t* written;
    } cases[] = {
        {u"READONLY|Build||", u"1234", u"1234", u"<none>"},
        {u"EMAIL|Mail||", u"a@b.c", u"a@b.c", u"a@b.c"},
        {u"INTEGER|Count||1|10|300", u"7", u"7", u"7"},
        {u"COLOR|Back||", u"0x102030", u"#102030", u"#102030"},
        {u"FONT|Face||1|2", u"Sans|10|1|0|0|1", u"Sans, 10", u"Sans|10|1|0|0|1"},
        {u"FONT|Face||", u"Mono", u"Mono, 12", u"Mono|12|0|0|0|0"},
        {u"MULTILINE|Text||", u"one\\ntwo", u"one\u00ABtwo", u"one\\ntwo"},
        {u"SELECTSTRING|Pick||1|b|a", u"a", u"a", u"a"},
        {u"SELECTINDEXSTRING|Pick||0|x|y|z", u"2|old", u"z", u"2|z"},
        {u"SELECTFIRST|Pick||0", u"b|a|c", u"b", u"b|a|c"},
        {u"DATE|Day||2000-01-01|2030-12-31", u"2024-5-7", u"2024-05-07", u"<none>"},
        {u"TIME|At||", u"7:05:00", u"07:05:00", u"<none>"},
        {u"IMAGEFILE|Logo||*.png", u"/a.png", u"/a.png", u"<none>"},
        {u"FILE|Tool||*.exe|*.com", u"/bin/x", u"/bin/x", u"/bin/x"},
        {u"WINDOW|Target||1", u"w", u"w", u"w"},
        {u"TITLE|ignored|tip", u"Heading", u"Heading", u"<none>"},
    };
    for (const auto& c : cases) {
        const ListRow row = describe(c.description, c.value);
        EXPECT_EQ(row.value, c.shown) << std::string(c.description, c.description + 6);
        EXPECT_EQ(written(row), c.written) << std::string(c.description, c.description + 6);
    }
    ListRow file = describe(u"FILE|Tool||*.exe|*.com", u"");
    EXPECT_EQ(file.editor.filter, u"*.exe|*.com");
    ListRow date = describe(u"DATE|Day||", u"2024-05-07");
    date.value = u"2025-01-02";
    EXPECT_EQ(written(date), u"2025-01-02");
    ListRow first = describe(u"SELECTFIRST|Pick||0", u"b|a|c");
    first.value = u"c";
    // The chosen entry moves to the front and the rest keep their order.
    EXPECT_EQ(written(first), u"c|b|a");
}

TEST(DescribeRow, SeparatorComesFromTheOptions)
{
    RowContext context;
    context.separator = u';';
    // With ";" as the separator, the "|" stays inside the choice text.
    const ListRow row = describe(u"SELECTINDEX;Mode;;0;Fast;Safe|Sure", u"1", context);
    EXPECT_EQ(row.value, u"Safe|Sure");
}

TEST(DescribeRow, NumberEditorsKeepTheirRange)
{
    const ListRow integer = describe(u"INTEGER|N||10|20|0", u"15");
    // Above the maximum of 20, the value is clamped. Leading blanks and trailing letters are
    // dropped.
    EXPECT_EQ(commitInteger(integer.editor, u"25"), u"20");
    EXPECT_EQ(commitInteger(integer.editor, u" 12abc"), u"12");
    // With no range given, any integer passes.
    EXPECT_EQ(commitInteger(describe(u"INTEGER|N||", u"").editor, u"-99"), u"-99");

    const ListRow real = describe(u"REAL|Days||0.5|7|0|1", u"5.0");
    EXPECT_EQ(real.editor.decimals, 1);
    // The last field gives one decimal.
    EXPECT_EQ(commitReal(real.editor, u"5.55"), u"5.5"); // 5.55 is just below in binary
    // 9 is clamped to the maximum of 7 and shown with one decimal.
    EXPECT_EQ(commitReal(real.editor, u"9"), u"7.0");
    // With no decimals given, four are used.
    EXPECT_EQ(commitReal(describe(u"REAL|Days||", u"").editor, u"2.5"), u"2.5000");
}

TEST(DescribeRow, ColourTextIsWhiteOnDarkColours)
{
    std::uint32_t rgb = 0;
    ASSERT_TRUE(parseColour(u"#7F7F7F", rgb));
    // These two colours differ by one step in red only, so they fall on either side of the cut-off
    // that the test pins down.
    EXPECT_TRUE(colourWantsWhiteText(rgb)); // 381
    ASSERT_TRUE(parseColour(u"807F7F", rgb));
    EXPECT_FALSE(colourWantsWhiteText(rgb)); // 382
    EXPECT_FALSE(parseColour(u"#zz", rgb));
}

TEST(DetectRowType, GuessesFromTheValue)
{
    const struct {
        const char16_t* value;
        RowType type;
        const char16_t* shown;
    } cases[] = {
        {u"42", RowType::Integer, u"42"},
        {u"-7", RowType::Integer, u"-7"},
        {u"1a", RowType::Integer, u"1a"}, // two characters: only the first is looked at
        {u"3.25", RowType::Real, u"3.25"},
        {u"+5", RowType::Real, u"+5"},
        {u"1.2.3", RowType::Plain, u"1.2.3"},
        {u"-", RowType::Plain, u"-"},
        {u"#a0b1C2", RowType::Color, u"#A0B1C2"},
        {u"2024-05-01", RowType::Date, u"2024-05-01"},
        {u"12:30:00", RowType::Time, u"12:30:00"},
        {u"x", RowType::Plain, u"x"},
        {u"red|green", RowType::SelectFirst, u"red"},
        {u"hello world", RowType::Plain, u"hello world"},
        {u"", RowType::Plain, u""},
    };
    for (const auto& c : cases) {
        ListRow row;
        EXPECT_EQ(DetectRowType(row, c.value, RowContext{}), c.type) << std::string(c.value, c.value + 3);
        EXPECT_EQ(row.value, c.shown);
    }
    ListRow real;
    DetectRowType(real, u"3.250", RowContext{});
    // The decimals are taken from the digits after the point: "3.250" gives 3.
    EXPECT_EQ(real.editor.decimals, 3);
    ListRow date;
    DetectRowType(date, u"2024-05-01", RowContext{});
    // A detected date gets a plain text editor and is written back exactly as given.
    EXPECT_EQ(date.editor.kind, EditorKind::Text); // shown and edited as plain text
    EXPECT_EQ(written(date), u"2024-05-01");
}

} // namespace
} // namespace qvx
